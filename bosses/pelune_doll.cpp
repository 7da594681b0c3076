/*
 * Runs one doll as a state machine: SetPattern stores the owner's command in m_state, and each
 * Update then carries out one frame of that state. Orbit radius, angle and age are shared by the
 * movement and firing code, so changing one of them alters both. Flights, the aimed shot and the
 * shrinking move on to their next state by themselves, and CPelune waits for some of those states
 * before she continues. Setup must come first, because most states read m_owner without a null
 * check.
 */
#include "bosses/pelune_doll.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/pelune.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;

constexpr int kFlightStep = 10;     // pixels per frame on the way to an orbit point
constexpr int kRingRadius = 80;
constexpr double kRingSpeed = 0.05;
constexpr int kShrinkFrames = 50;
constexpr double kAimedShotSpeed = 8;
constexpr double kOutwardTopSpeed = 8;
constexpr int kOutwardAccelFrames = 60;
constexpr int kGuardShotEvery = 45;
constexpr double kGuardShotSpeed = 1;

// The sight doll wanders in this box, behind the shrine's window.
constexpr double kSightMinX = 170, kSightMaxX = 230;
constexpr double kSightMinY = 120, kSightMaxY = 140;
constexpr double kSightSpeed = 0.5;
constexpr int kSightAlpha = 128;

constexpr int kMarkerBlink = 20;  // the landing marker shows 10 frames out of 20
constexpr int kMarkerSize = 30;

// The bullet returned is not yet in play; callers finish setting it up and then hand it to
// AddBullet.
CTama* smallBullet(const CGameObject& shooter, double vx, double vy) {
    return new CTama(shooter.m_x, shooter.CentreY(), vx, vy, nullptr, TamaSmall);
}

}  // namespace

CDoll::CDoll() {
    m_width = 32;
    m_height = 32;
}

void CDoll::Setup(int index, CPelune* owner) {
    m_owner = owner;
    CEnemy::Place(int(owner->m_x), int(owner->CentreY()), "");
    m_dollIndex = index;
    m_state = DollOrbitOwner;
    const bool sight = index == kSightDollIndex;
    m_anim.bind(kDollSheet, sight ? LayerGround : LayerCharacters, 0);
    m_width = m_height = kDollCellSize;
    if (const AnimSet* sheet = m_anim.set(); sheet && sheet->frameWidth() > 0) {
        m_width = sheet->frameWidth();
        m_height = sheet->frameHeight();
    }
    m_clampToField = false;
    m_mapCollision = false;
    m_canHit = false;  // a doll never touches the player; its shots and blasts do
    m_showMarker = false;
    RandomizeOrbit();
    ResetToOwner();
    // Must follow ResetToOwner, which sets the shadow, depth and blend of an ordinary doll and
    // would overwrite these values.
    if (sight) {
        m_anim.setDepth(0);
        m_shadowIndex = 0;
        SetAnimBlend(int(AnimBlend::Alpha), kSightAlpha);
    }
    // Zero makes the sight doll's first update count down to -1 and pick a movement at once.
    m_stateTimer = 0;
}

void CDoll::RandomizeOrbit() {
    m_orbitRadius = RandInt(16) + 60;
    m_orbitAngle = RandInt(100);
    const int a = RandInt(10);
    const double sense = RandInt(2) != 0 ? 1 : -1;
    // With a from 0 to 9 the speed is 0.05 to 0.0725 radians per frame, in either sense.
    m_orbitSpeed = sense * (a / 400.0 + 0.05);
}

void CDoll::ResetToOwner() {
    m_x = m_owner->m_x;
    m_y = m_owner->CentreY() - m_owner->m_height / 3 + m_height / 2;
    m_state = DollOrbitOwner;
    m_shadowIndex = 2;
    // Restarts the outward spiral, since the orbit states use the smaller of age and radius: with
    // radius 70, age 30 gives 30 pixels, and from age 70 on the circle is full.
    m_age = 0;
    m_anim.setDepth(m_owner->m_height / 2);
    m_anim.setLift(0);
    SetAnimBlend(int(AnimBlend::None), 0);
    SetAnimFull("Right", 0, 1.0, false);
}

// The meaning of value depends on the type: a delay for the aimed shot, the divisor of the circle
// for the ring. Age is left alone, so a doll that has been out for a while does not spiral out
// again.
void CDoll::SetPattern(int type, int value) {
    m_state = type;
    switch (type) {
        case DollFlyToPlayer: RandomizeOrbit(); break;
        case DollAimedShot: m_stateTimer = value + 50; break;
        case DollToRing:
            m_orbitRadius = kRingRadius;
            m_orbitSpeed = kRingSpeed;
            // Spaces the dolls evenly: with value 8, doll 2 gets 2 * 2 * pi / 8, a quarter turn.
            // The value must not be 0. All ring dolls turn at the same speed, even in flight, so
            // the spacing holds whenever each one arrives.
            m_orbitAngle = m_dollIndex * 2 * kPi / value;
            break;
        case DollShrink: m_stateTimer = kShrinkFrames; break;
        case DollBombing: m_stateTimer = -1 - value; break;
        default: break;
    }
}

// The point moves on each frame with the angle, so this is a chase. Around a still centre a random
// orbit point moves at most about 75 * 0.0725 = 5.4 pixels per frame, slower than the step of 10,
// so the doll catches up.
bool CDoll::MoveToOrbitPoint(const CGameObject& centre) {
    const double targetX = centre.m_x + m_orbitRadius * std::cos(m_orbitAngle);
    const double targetY = centre.CentreY() + m_orbitRadius * std::sin(m_orbitAngle);
    const double a = std::atan2(targetY - m_y, targetX - m_x);
    const double oldX = m_x, oldY = m_y;
    m_x += kFlightStep * std::cos(a);
    m_y += kFlightStep * std::sin(a);
    // An axis whose step reached or passed the point snaps onto it.
    if ((targetX - m_x) * (targetX - oldX) <= 0) m_x = targetX;
    if ((targetY - m_y) * (targetY - oldY) <= 0) m_y = targetY;
    // Exact comparison works here because snapping assigns the target value itself. With the point
    // 6 pixels to the right, the step of 10 overshoots, (6 - 10) * 6 is negative, and x snaps.
    return m_x == targetX && m_y == targetY;
}

void CDoll::orbit(const CGameObject& centre, double radius) {
    m_x = centre.m_x + radius * std::cos(m_orbitAngle);
    m_y = centre.CentreY() + radius * std::sin(m_orbitAngle);
}

void CDoll::Update() {
    m_showMarker = false;
    if (m_dollIndex == kSightDollIndex) {
        idleBehindWindow();
        return;
    }
    // A doll faces her: on her right it looks left.
    SetAnim(std::cos(m_orbitAngle) > 0 ? "Left" : "Right", false);
    // Kept from before the switch, as a handler may change m_state; the angle test below must see
    // the state that ran this frame.
    const int state = m_state;
    const CPelune& owner = *m_owner;
    switch (state) {
        case DollOrbitOwner: orbit(owner, std::min<double>(m_age, m_orbitRadius)); break;
        case DollFlyToPlayer:
            // Without a player the doll stays in this state, and CPelune::dollsToPlayer keeps
            // waiting for it.
            if (player && MoveToOrbitPoint(*player)) m_state = DollOrbitPlayer;
            break;
        case DollOrbitPlayer:
            if (player) orbit(*player, m_orbitRadius);
            break;
        case DollAimedShot: fireAimedShot(); break;
        case DollOutwardFire:
            fireOutward();
            guardShot();
            orbit(owner, std::min<double>(m_age, m_orbitRadius));
            break;
        case DollGuard:
            guardShot();
            orbit(owner, std::min<double>(m_age, m_orbitRadius));
            break;
        case DollReturn:
            if (MoveToOrbitPoint(owner)) m_state = DollOrbitOwner;
            break;
        case DollToRing:
            if (MoveToOrbitPoint(owner)) m_state = DollRing;
            break;
        case DollRing: orbit(owner, m_orbitRadius); break;
        case DollShrink:
        case DollVanished: shrink(); break;
        case DollBombing: bombingJump(); break;
        default: break;  // finished (11) and unknown states rest
    }
    ++m_age;
    if (state != DollAimedShot) m_orbitAngle += m_orbitSpeed;  // it holds its aim while it shoots
}

// --- The sight doll ---

void CDoll::idleBehindWindow() {
    if (--m_stateTimer < 0) {
        // Clears the old velocity so that the pick below moves the doll along one axis at most.
        SetMotion(0, 0, 0, 0, -1, -1, 1024, 1024);
        switch (RandInt(5)) {
            case 0: m_vx = kSightSpeed; break;
            case 1: m_vx = -kSightSpeed; break;
            case 2: m_vy = kSightSpeed; break;
            case 3: m_vy = -kSightSpeed; break;
            default: break;  // stands
        }
        if (m_vx != 0) SetAnim(m_vx < 0 ? "Left" : "Right", false);
        m_stateTimer = RandInt(90) + 30;
    } else {
        Move(m_vx, m_vy);
    }
    // mended: kept inside its box from its very first frame, so it never shows for a frame beside her.
    m_x = std::clamp(m_x, kSightMinX, kSightMaxX);
    // The velocity is not reversed at an edge; the doll rests against it until the next pick.
    m_y = std::clamp(m_y, kSightMinY, kSightMaxY);
}

// --- Shots ---

void CDoll::fireAimedShot() {
    --m_stateTimer;
    // Equality gives one shot per command. Starting from 50, a threshold of 20 fires on the 30th
    // update; if there is no player on that frame, the shot is lost.
    if (m_stateTimer == game->byDifficulty(12, 20, 26, 30, 26) && player) {
        const double aim = AngleTo(*player);
        AddBullet(smallBullet(*this, kAimedShotSpeed * std::cos(aim), kAimedShotSpeed * std::sin(aim)));
        requestSound(SeShot);
    }
    if (m_stateTimer < 0) m_state = DollReturn;
}

void CDoll::fireOutward() {
    if (m_age % game->byDifficulty(10, 8, 6, 4, 6) != 0) return;
    const double c = std::cos(m_orbitAngle), s = std::sin(m_orbitAngle);
    CTama* bullet = smallBullet(*this, c, s);
    // Splitting the top speed by direction keeps the total at 8: for c = 0.6 and s = -0.8 the
    // limits are 4.8 and 6.4.
    bullet->m_maxVx = kOutwardTopSpeed * std::fabs(c);
    bullet->m_maxVy = kOutwardTopSpeed * std::fabs(s);
    bullet->AccelerateToMax(kOutwardAccelFrames);
    AddBullet(bullet);
    requestSound(SeShot);
}

// A slow shot now and then while she stands still and nothing is being swept.
void CDoll::guardShot() {
    if (AnySweptThisFrame() || m_age % kGuardShotEvery != 0) return;
    if (m_owner->m_vx != 0 || m_owner->m_vy != 0) return;
    // Doll 0 aims at the player; the others, or doll 0 without a player, fire outward along their
    // orbit angle.
    const double a = (m_dollIndex == 0 && player) ? AngleTo(*player) : m_orbitAngle;
    AddBullet(smallBullet(*this, kGuardShotSpeed * std::cos(a), kGuardShotSpeed * std::sin(a)));
}

void CDoll::shrink() {
    --m_stateTimer;
    // Multiplying before the integer division keeps the steps fine: with radius 70, timer 49 gives
    // 68, 25 gives 35 and 0 gives 0.
    const int radius = m_stateTimer * m_orbitRadius / kShrinkFrames;
    if (radius <= 0) {
        m_state = DollVanished;
        // The doll is only hidden; ResetToOwner brings back its scale and shadow.
        SetAnimScale(0);
        m_shadowIndex = 0;
    } else {
        orbit(*m_owner, radius);
    }
}

void CDoll::Draw() {
    if (m_showMarker && m_age % kMarkerBlink < kMarkerBlink / 2) {
        AnimPlayer& marker = drawQueue.pushImage(int(m_targetX), int(m_targetY), LayerGround, game->images.aimImage,
                                                 true, kMarkerSize);
        marker.setSourceRect(0, 0, kMarkerSize, kMarkerSize);
    }
    CEnemy::Draw();
}

void CDoll::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    // Arrays of a single type hand the sink bytes without padding, so equal states give equal
    // input. Reordering the entries changes the result.
    const int ints[] = {m_orbitRadius, m_dollIndex, m_showMarker, m_anim.blendMode(), m_anim.blendParam()};
    const double reals[] = {m_orbitAngle, m_orbitSpeed, m_targetX, m_targetY, m_anim.lift(), m_anim.scale(),
                            m_anim.angle(),  m_anim.depth()};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
}
