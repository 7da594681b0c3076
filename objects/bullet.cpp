/*
 * Takes a bullet from flight through being swept to death. A live bullet lists itself as sweepable
 * after its move; once SweepTest marks it, it stands still, cleans the ground once and from its
 * next update lists itself as a sweep source instead. That delay makes a chain spread one step per
 * frame. Nothing is deleted here: m_state 1 only marks the bullet as dead.
 */
#include "objects/bullet.h"

#include <algorithm>

#include "app/game.h"
#include "objects/player.h"
#include "world/draw_queue.h"

CTama::CTama(double x, double yc, double vx, double vy, TamaBehavior behavior, int kind) {
    m_anim.bind(kind, LayerBullets, 0);
    SetAnim("blue", false);
    const AnimSet* sheet = m_anim.set();
    m_width = sheet ? sheet->frameWidth() : 0;
    m_height = sheet ? sheet->frameHeight() : 0;
    m_x = x;
    m_y = yc + m_height / 2;
    m_vx = vx;
    m_vy = vy;
    // A bullet that neither moves nor behaves would sit forever: it is dead at once.
    m_state = vx == 0 && vy == 0 && behavior == nullptr ? 1 : 0;
    m_param = 0;
    m_clampToField = false;
    m_mapCollision = false;
    m_canHit = true;
    m_sweepable = true;
    m_swept = false;
    m_grazeStamp = 0;
    m_behavior = behavior;
    m_sweptFrames = 0;
    m_age = 0;
    m_value = 0;
    m_offMargin = behavior ? 100 : std::max(m_width, m_height);
    switch (kind) {
        case TamaLittleStar: m_hitRadius = 2; break;
        case TamaBig:
        case TamaMiddle: m_hitRadius = 8; break;
        case TamaStar:
            m_hitRadius = 6;
            SetAnimBlend(int(AnimBlend::Add), 255);
            break;
        default: break;
    }
}

void CTama::Update() { UpdateTama(); }

void CTama::UpdateTama() {
    // The count passes 45 on the 46th swept update, so the bullet is listed as a source for at
    // most 45 frames.
    if (m_swept) {
        // A swept bullet stands still, unseen, and sweeps its neighbours for a while.
        if (++m_sweptFrames > kSweptLifetime) m_state = 1;
        else sweeplist::addSwept(this);
    } else if (m_state == 0) {
        // The behaviour runs before the step, so velocity changes it makes apply in this same
        // frame.
        if (m_behavior) m_behavior(*this);
        StepVelocity();
        Move(m_vx, m_vy);
        if (m_sweepable) sweeplist::addSweepable(this);
    }
    if (IsOffScreen(m_offMargin)) m_state = 1;
    Draw();
    ++m_age;
}

void CTama::Draw() {
    if (m_swept || m_state == 1) return;
    CGameObject::Draw();
}

bool CTama::SweepTest(CGameObject& source, double radius, int level) {
    if (m_swept) return false;
    if (!SegmentPointHit(m_prevX, m_prevCy, m_x, CentreY(), source.m_x, source.CentreY(), radius)) return false;
    // The barrier passes 0 and gives level 1, while a source of level 6 gives 6 again, so the
    // count index below runs from 0 to 5.
    const int swept = std::min(level + 1, 6);
    m_sweepLevel = swept;
    m_swept = true;
    // The burst cleans around the feet, where the bullet touches the ground.
    if (SweepCleanAt(m_x, m_y, swept) && game) game->sweepHitCounts[swept - 1] += 1;
    return true;
}

void CTama::HashState(const StateSink& sink) const {
    CGameObject::HashState(sink);
    const int ints[] = {m_slot, m_offMargin, m_sweptFrames, m_swept, m_sweepable, m_sweepLevel};
    sink(ints, sizeof ints);
    sink(&m_value, sizeof m_value);
    sink(&m_param, sizeof m_param);
}
