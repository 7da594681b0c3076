#include "objects/mercury_poison.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Keeps a motionless ring bullet alive until the body moves it.
void holdStill(CTama&) {}

double signOf(double v) { return v > 0 ? 1 : -1; }

}  // namespace

void MercuryBehavior(CTama& body) {
    if (body.m_vx != 0) return;
    // The sideways motion has died out under the zero minimum: swing back.
    body.m_vx = body.m_param / 10000;
    body.m_maxVx = std::fabs(body.m_param);
    body.m_maxVy = std::fabs(body.m_vy);
    body.m_ax = (body.m_maxVx * signOf(body.m_vx) - body.m_vx) / CMercuryPoison::kSwingFrames;
    body.m_ay = (body.m_maxVy * signOf(body.m_vy) - body.m_vy) / CMercuryPoison::kSwingFrames;
    body.m_minVx = -1;
    body.m_behavior = nullptr;
}

CMercuryPoison::CMercuryPoison(double x, double y, double angle, int count, bool purple, double speed)
    : CTama(x, y, 0, 0, MercuryBehavior, TamaSmall) {
    m_spawnX = m_x = x;
    m_spawnY = m_y = y;
    const double vx0 = std::cos(angle) * speed, vy0 = std::sin(angle) * speed;
    m_vx = vx0;
    m_vy = vy0;
    m_ax = vx0 / -kSlowFrames;
    m_ay = vy0 / -kSlowFrames;
    m_minVx = 0;
    m_minVy = 0.9 * vy0;  // negative when fired upward: no minimum then
    m_maxVx = m_maxVy = 1024;
    m_param = -vx0;
    m_canHit = false;
    m_count = count;
    for (int i = 0; i < count; ++i) {
        auto bullet = std::make_unique<CTama>(x, y, 0, 0, holdStill, TamaSmall);
        bullet->SetAnim(purple ? "purple" : "aqua", false);
        m_ring.push_back(std::move(bullet));
    }
}

CMercuryPoison::~CMercuryPoison() = default;

void CMercuryPoison::Update() {
    if (m_behavior) m_behavior(*this);
    StepVelocity();
    Move(m_vx, m_vy);
    if (m_count > 0 && m_state == 0) DragRing();
    // mended: a body whose ring bullets are all gone ends, instead of holding
    // its bullet-table slot (and being updated) until the stage ends.
    const bool ringGone = std::all_of(m_ring.begin(), m_ring.end(), [](const auto& b) { return b->m_state == 1; });
    if (m_count <= 0 || ringGone) m_state = 1;
}

void CMercuryPoison::DragRing() {
    const double dx = m_x - m_spawnX, dy = CentreY() - m_spawnY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    double phi = std::atan2(dy, dx);
    for (auto& bullet : m_ring) {
        phi += 2 * std::numbers::pi / m_count;
        // Aim the bullet's move so that its centre lands on the ring.
        bullet->m_vx = m_spawnX + std::cos(phi) * distance - bullet->m_x;
        bullet->m_vy = m_spawnY + std::sin(phi) * distance - bullet->CentreY();
        bullet->Update();
    }
}

void CMercuryPoison::Draw() {
    for (auto& bullet : m_ring) bullet->Draw();
}

void CMercuryPoison::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    const double spawn[] = {m_spawnX, m_spawnY};
    sink(&m_count, sizeof m_count);
    sink(spawn, sizeof spawn);
    for (const auto& bullet : m_ring) bullet->HashState(sink);
}
