/*
 * Carries one circle around its owner and fires two kinds of little stars from it. Attach derives
 * the orbit from the index; each Update shoots from the place reached the frame before, then moves
 * the circle and advances its angle. Spiral stars take their start angle and curl along in m_param
 * and m_value, which SpiralBehavior reads later. Growth, shrinking and firing all count from
 * m_age, so a change of m_state runs smoothly only if m_age restarts with it.
 */
#include "bosses/kasrin_circle.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kasrin.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/draw_queue.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kGrowFrames = 60;         // from nothing to the full orbit, and back into her
constexpr int kStraightEvery = 20;      // frames between the stars fired along the orbit
constexpr double kStarSpeed = 0.5;
constexpr double kSpiralTopSpeed = 2;
constexpr int kSpiralSteerFrames = 240; // a spiral star steers this long, then keeps its last push
constexpr double kSpiralPush = 0.02;
constexpr int kSpiralMargin = 10;       // spiral stars die 10 pixels outside the field

CTama* littleStar(double x, double centreY, double angle, TamaBehavior behavior) {
    CTama* star = new CTama(x, centreY, kStarSpeed * std::cos(angle), kStarSpeed * std::sin(angle), behavior,
                            TamaLittleStar);
    star->SetAnimBlend(int(AnimBlend::Add), 255);
    return star;
}

}  // namespace

CMagicCircle::CMagicCircle() {
    m_width = 24;
    m_height = 24;
    m_shadowIndex = 0;
}

void CMagicCircle::Attach(int x, int y, CKasrin* owner, int index, const std::string& extra) {
    CEnemy::Place(x, y, extra);
    m_anim.bind(kMagicCircleSheet, LayerCharacters, 0);
    m_owner = owner;
    m_orbitRadius = (index + 3) * 15;
    const double speed = (8 - index) / 100.0;
    m_orbitSpeed = index % 2 == 1 ? speed : -speed;
    m_curRadius = 0;
    m_orbitAngle = 0;
    SetAnimAngle(0);
    SetAnim("magic", false);
}

void CMagicCircle::Update() {
    // A real quotient: the circle grows (and shrinks) smoothly over the 60 frames.
    const double grown = std::min(m_age / double(kGrowFrames), 1.0);
    // A sweep drops the shots due in that frame instead of delaying them, since m_age advances
    // regardless.
    if (m_state == CircleAttacking && !AnySweptThisFrame()) {
        const double cy = CentreY();
        if (m_age % kStraightEvery == 0) {
            AddBullet(littleStar(m_x, cy, m_orbitAngle, nullptr));
            requestSound(SeShot);
        }
        const int every = 2 * game->byDifficulty(10, 8, 5, 4, 5);
        const int turns = game->byDifficulty(10, 10, 12, 14, 12);
        if (m_age % every == 0) {
            const int f = m_age / every;
            const double aim = player ? AngleTo(*player) : 0;
            // Five successive shots go 36, 108, 180, 252 and 324 degrees off the aim, so none
            // starts straight at the player.
            const double a = aim + ((f % 5) + 0.5) / 5 * kTwoPi;
            CTama* star = littleStar(m_x, cy, a, kasrin::SpiralBehavior);
            star->m_maxVx = star->m_maxVy = kSpiralTopSpeed;
            star->m_param = a;
            // Rises by 2 after every five shots, from 5 up to 23 when turns is 10, then starts
            // over; it is never 0, which SpiralBehavior's division relies on.
            star->m_value = ((f / 5) % turns) * 2 + 5;
            AddBullet(star);
            requestSound(SeShot);
        }
    }
    const double factor = m_state == CircleShrinking ? 1 - grown : grown;
    m_curRadius = m_orbitRadius * factor;
    if (m_owner) {
        m_x = m_owner->m_x + m_curRadius * std::cos(m_orbitAngle);
        // m_y is the sprite's lower edge, so half the height is added to put its centre on the
        // orbit.
        m_y = m_owner->CentreY() + m_curRadius * std::sin(m_orbitAngle) + m_height / 2;
    }
    m_orbitAngle += m_orbitSpeed;
    SetAnimScale(factor);
    SetAnimAngle(m_orbitAngle);
    ++m_age;
}

void CMagicCircle::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const double reals[] = {m_orbitRadius, m_orbitSpeed, m_curRadius, m_orbitAngle, m_anim.scale()};
    sink(reals, sizeof reals);
}

void kasrin::SpiralBehavior(CTama& bullet) {
    if (bullet.m_age >= kSpiralSteerFrames) return;
    // The push turns 1 / m_value radians a frame: 5 gives a tight curl, 23 a wide one.
    const double a = bullet.m_age / double(bullet.m_value) + bullet.m_param;
    bullet.m_ax = kSpiralPush * std::cos(a);
    bullet.m_ay = kSpiralPush * std::sin(a);
    bullet.m_offMargin = kSpiralMargin;
}
