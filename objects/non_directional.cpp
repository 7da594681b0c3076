/*
 * Runs a turning magic circle and its beam as one object: the controller shows nothing of itself
 * and passes updating, drawing and hashing on to the two parts it owns. A live frame updates both
 * parts, turns the circle about the owner, points the beam along the same angle and sizes the
 * circle by the beam's width. A frame counter releases the burst, and the controller ends once the
 * laser reports m_state 1. The owner is held by plain pointer and read every live frame, so it
 * must outlive the controller.
 */
#include "objects/non_directional.h"

#include <cmath>
#include <numbers>

#include "app/game.h"
#include "app/sound.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"

namespace {

constexpr int kCircleBlend = 196;     // additive strength of the circle
constexpr int kCircleOffMargin = 480;
constexpr int kBeamWidth = 40;
constexpr int kBeamLength = 600;
constexpr double kBurstSpeed = 3;     // full speed of the burst bullets
constexpr int kBurstStagger = 30;     // each later bullet of a ray takes this many frames more to full speed

// Keeps a motionless part alive.
void holdStill(CTama&) {}

}  // namespace

CNon_Directional::CNon_Directional(CGameObject& owner, int growFrames, int fullFrames, double angle,
                                   double angleSpeed)
    : CTama(owner.m_x, owner.CentreY(), 0, 0, holdStill, TamaSmall) {
    m_owner = &owner;
    m_growFrames = growFrames;
    m_fullFrames = fullFrames;
    m_angle = angle;
    m_angleSpeed = angleSpeed;

    m_circle = std::make_unique<CTama>(m_x, CentreY(), 0, 0, holdStill, TamaCircle);
    m_circle->SetAnim("magic", false);
    // The circle starts on the owner's centre at scale 0; the first FollowOwner moves it out to
    // its distance and gives it the beam's width factor.
    m_circle->SetAnimScale(0);
    m_circle->SetAnimBlend(int(AnimBlend::Add), kCircleBlend);
    m_circle->SetCanHit(false);
    m_circle->m_sweepable = false;
    m_circle->m_offMargin = kCircleOffMargin;

    // Red one way round, blue the other, dark when it stands still.
    const int red = angleSpeed > 0 ? 255 : 0;
    const int blue = angleSpeed < 0 ? 255 : 0;
    m_laser = std::make_unique<CLaser>(m_circle.get(), m_circle->m_x, m_circle->CentreY(), kBeamWidth, kBeamLength,
                                       m_angle, m_growFrames, m_fullFrames, true, red, 0, blue, nullptr, 0);
    m_laser->m_value = m_circle->m_value;
}

CNon_Directional::~CNon_Directional() = default;

void CNon_Directional::Update() {
    if (!m_circle || !m_laser || m_state == 1) {
        m_state = 1;
        return;
    }
    // Both parts run before FollowOwner, so the width factor that scales the circle is read after
    // the laser's update of the same frame.
    m_circle->Update();
    m_laser->Update();
    FollowOwner();
    // m_age rises by one per live update, so the equality holds for a single frame: with
    // m_growFrames 60 the burst comes at m_age 80.
    if (m_age - m_growFrames == kBurstDelay && m_state != 1) Burst();
    if (m_laser->m_state == 1) m_state = 1;
    ++m_age;
}

void CNon_Directional::FollowOwner() {
    m_angle += m_angleSpeed;
    m_circle->m_x = m_owner->m_x + std::cos(m_angle) * kCircleDistance;
    // m_y is the feet, so half the circle's height is added to put its centre, not its feet, on
    // the orbit.
    m_circle->m_y = std::sin(m_angle) * kCircleDistance + m_owner->CentreY() + m_circle->m_height / 2;
    m_circle->SetAnimAngle(m_angle);
    m_laser->SetAngle(m_angle);
    // The circle swells and shrinks with its beam.
    m_circle->SetAnimScale(m_laser->GetWidthFactor());
}

void CNon_Directional::Burst() {
    double theta = m_circle->AngleTo(*player);
    const int rays = game->byDifficulty(3, 4, 5, 6, 7);
    const int perRay = game->byDifficulty(1, 2, 3, 4, 3);
    const double spreadSteps = game->byDifficulty(0, 2, 3, 4, 3);
    const char* colour = m_angleSpeed < 0 ? "aqua" : "red";
    for (int ray = 0; ray < rays; ++ray) {
        for (int j = 0; j < perRay; ++j) {
            // The largest deviation is spreadSteps times 3 degrees: 3 steps give up to 9 degrees
            // either way. With 0 steps the result is 0, yet a random number is still drawn, which
            // keeps the draw order.
            const double spread = RandRealSym(spreadSteps * std::numbers::pi / 5 / 12);
            const double u = theta + spread;
            auto* bullet = new CTama(m_circle->m_x, m_circle->CentreY(), std::cos(u), std::sin(u), nullptr, TamaSmall);
            // The limits are magnitudes per axis, hence fabs. Together they keep the direction u
            // and amount to kBurstSpeed along it.
            bullet->m_maxVx = std::fabs(kBurstSpeed * std::cos(u));
            bullet->m_maxVy = std::fabs(kBurstSpeed * std::sin(u));
            // The first bullet of a ray is at full speed at once, the later ones take longer.
            bullet->AccelerateToMax(1 + kBurstStagger * j);
            bullet->SetAnim(colour, false);
            AddBullet(bullet);
        }
        theta += 2 * std::numbers::pi / rays;
    }
    requestSound(SeSpecialShot);
}

void CNon_Directional::Draw() {
    if (!m_circle || !m_laser || m_state == 1) return;
    m_circle->Draw();
    m_laser->Draw();
}

void CNon_Directional::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    const int ints[] = {m_growFrames, m_fullFrames};
    const double reals[] = {m_angle, m_angleSpeed};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
    if (m_circle) m_circle->HashState(sink);
    if (m_laser) m_laser->HashState(sink);
}
