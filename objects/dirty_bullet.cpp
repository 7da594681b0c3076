#include "objects/dirty_bullet.h"

#include "world/draw_queue.h"
#include "world/stage_map.h"

namespace {
constexpr int kFlightFrames = 20;
constexpr int kGroundFrames = 25;  // it dies once the timer is below -(kGroundFrames - 1)
}  // namespace

CDirtyTama::CDirtyTama(double x, double yc, double vx, double vy, TamaBehavior behavior)
    : CTama(x, yc, vx, vy, behavior, TamaSmall) {
    m_state = 0;
    m_flightTimer = kFlightFrames;
    m_width = 12;
    m_height = 12;
    m_anim.bind(TamaDirt, LayerBullets, 0);
    SetAnim("Dtama_normal", false);
}

void CDirtyTama::Update() {
    --m_flightTimer;
    if (m_flightTimer < 0) {
        // Landed: the ground under it gets dirty again, every frame it lies there.
        PaintFootprint(CellDirty);
        m_vx = 0;
        m_vy = 0;
        SetAnim("Dtama", false);
        if (m_flightTimer < -(kGroundFrames - 1)) {
            m_state = 1;
            return;
        }
    }
    UpdateTama();
}

void CDirtyTama::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    sink(&m_flightTimer, sizeof m_flightTimer);
}
