// Kurvela's attacks: the laser star, the wedge spirals, the chain of volley
// patterns, the red volleys and the final attack with its purple rings.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kurvela.h"
#include "objects/bullet.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "objects/turn_shot.h"
#include "world/anim.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFieldMiddle = 240;
constexpr int kWindUp = 90;  // frames she stands before the volleys, spirals and final attack begin

// The laser star: three stars 220 frames apart, each 50 frames into its period.
constexpr int kStarLength = 660;
constexpr int kStarPeriod = 220;
constexpr int kStarFireAt = 50;
constexpr int kStarArms = 16;
constexpr int kBeamGrowFrames = 60;
constexpr int kArmWidth = 25;
constexpr int kNodeSize = 35;
constexpr int kCentreNodeSize = 90;

// The wedge spirals: three, 400 frames apart, then a rest.
constexpr int kSpiralPeriod = 400;
constexpr int kSpiralFireAt = 200;
constexpr int kSpiralsEnd = 1200;
constexpr int kSpiralRestEnd = 1400;
constexpr double kSpiralRadialFactor = 100;
constexpr double kSpiralSpin = 0.015;
constexpr int kWedgeReleaseAge = 400;

// The volley chain.
constexpr int kChainVolleyFrames = 120;
constexpr int kChainVolleyEvery = 15;

// The red volleys.
constexpr int kRedVolleysLength = 1080;
constexpr int kRedVolleyEvery = 90;
constexpr int kRedVolleySkip = 22;

// The final attack.
constexpr int kFinalFireEnd = 900;
constexpr int kFinalLength = 1050;
constexpr int kPurpleReleaseAge = 300;
constexpr int kPurpleOffMargin = 50;

// A red beam of the star, born dead when it would end far outside the field.
void addStarLaser(double x, double y, int width, int length, double angle, bool fromOrigin, int fullFrames,
                  LaserBehavior behavior, int round) {
    auto* laser = new CLaser(nullptr, x, y, width, length, angle, kBeamGrowFrames, fullFrames, fromOrigin, 255, 0, 0,
                             behavior, 0);
    laser->m_value = round;
    laser->KeepOnScreen();
    AddBullet(laser);
}

CTama* purpleBullet(double x, double yc, double angle, double speed, bool diesAtEdge) {
    auto* bullet = new CTama(x, yc, speed * std::cos(angle), speed * std::sin(angle), kurvela::purple, TamaBig);
    bullet->SetAnim("purple", false);
    bullet->m_param = diesAtEdge ? 1 : 0;
    bullet->m_value = kPurpleReleaseAge;
    return bullet;
}

}  // namespace

// --- Red volleys, the shot most of her attacks are made of ---

void CKurvela::RedSpread(double a) {
    const int n = game->byDifficulty(4, 6, 7, 8, 9);
    const double cx = m_x, cy = CentreY();
    auto* big = new CTama(cx, cy, 6 * std::cos(a), 6 * std::sin(a), nullptr, TamaBig20);
    big->SetAnimBlend(int(AnimBlend::Add), 128);
    big->SetAnim("red", false);
    AddBullet(big);
    // The speeds are fractional: only the count of the last fan is an integer division.
    for (int i = 0; i < n; ++i) {
        const double d = RandRealSym(kPi / 8);
        const double s = (RandInt(300) + 100) * 6 / 500.0;
        auto* bullet = new CTama(cx, cy, s * std::cos(a + d), s * std::sin(a + d), nullptr, TamaMiddle);
        bullet->SetAnim("red", false);
        AddBullet(bullet);
    }
    for (int i = 0; i < n * 6 / 4; ++i) {
        const double d = RandRealSym(kPi / 4);
        const double s = (RandInt(600) + 100) * 6 / 900.0;
        auto* bullet = new CTama(cx, cy, s * std::cos(a + d), s * std::sin(a + d), nullptr, TamaSmall);
        bullet->SetAnim("red", false);
        AddBullet(bullet);
    }
    requestSound(SeShot);
}

// --- State 1: the laser star ---

void CKurvela::laserStar() {
    const int t = ++m_stateTimer;
    if (t >= kStarLength) {
        m_stateTimer = 0;
        m_state = KurvelaWalking;
        return;
    }
    const int r = t % kStarPeriod;
    if (r == 0) {
        Drift();
        Move(m_vx, m_vy);
    } else if (r == kStarFireAt) {
        fireStar(t);
        m_vx = m_vy = 0;
        FaceWay(false);
        Move(0, 0);
    } else {
        Move(m_vx, m_vy);
    }
}

void CKurvela::fireStar(int t) {
    const int fullFrames = 100 - t % kStarPeriod;
    const int round = t / kStarPeriod;  // 0, 1 or 2: the middle star bursts at random
    const double cx = m_x, cy = CentreY();
    for (int k = 0; k < kStarArms; ++k) fireStarArm(cx, cy, k, fullFrames, round);
    auto* centre = new CLaser(nullptr, cx, cy, kCentreNodeSize, kCentreNodeSize, 0, kBeamGrowFrames, fullFrames, false,
                              255, 0, 0, kurvela::starNode, 0);
    centre->m_param = 1;
    centre->m_value = round;
    AddBullet(centre);
}

// One arm: a path of four beams bending to one side (alternating from arm to
// arm), with a bursting node on each of its three joints.
void CKurvela::fireStarArm(double cx, double cy, int k, int fullFrames, int round) {
    const double m = k * kPi / 8;
    const double s = k % 2 == 0 ? 1 : -1;
    const double a2 = m + s * kPi / 4, a3 = m + 5 * s * kPi / 8, a4 = m + s * kPi / 2;
    const double p1x = cx + 180 * std::cos(m), p1y = cy + 180 * std::sin(m);
    const double p2x = p1x + 150 * std::cos(a2), p2y = p1y + 150 * std::sin(a2);
    const double p3x = p2x + 300 * std::cos(a3), p3y = p2y + 300 * std::sin(a3);
    addStarLaser(cx, cy, kArmWidth, 180, m, true, fullFrames, nullptr, 0);
    addStarLaser(p1x, p1y, kArmWidth, 150, a2, true, fullFrames, nullptr, 0);
    addStarLaser(p2x, p2y, kArmWidth, 300, a3, true, fullFrames, nullptr, 0);
    addStarLaser(p3x, p3y, kArmWidth, 300, a4, true, fullFrames, nullptr, 0);
    addStarLaser(p1x, p1y, kNodeSize, kNodeSize, 0, false, fullFrames, kurvela::starNode, round);
    addStarLaser(p2x, p2y, kNodeSize, kNodeSize, 0, false, fullFrames, kurvela::starNode, round);
    addStarLaser(p3x, p3y, kNodeSize, kNodeSize, 0, false, fullFrames, kurvela::starNode, round);
}

// --- State 2: the wedge spirals ---

void CKurvela::wedgeSpirals() {
    const int k = m_stateTimer - kWindUp;
    ++m_stateTimer;
    if (k < 0) {
        m_vx = m_vy = 0;
        FaceWay(false);
        return;
    }
    if (k >= kSpiralRestEnd) {
        m_stateTimer = 0;
        m_state = KurvelaWalking;
        return;
    }
    if (k >= kSpiralsEnd) return;  // she stands while the last seeds fly
    const int q = k / kSpiralPeriod, r = k % kSpiralPeriod;
    if (r == kSpiralFireAt) {
        const int n = game->byDifficulty(6, 10, 12, 14, 15);
        const double spin = q % 2 == 0 ? kSpiralSpin : -kSpiralSpin;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n;
            auto* shot = new CTurnShot(m_x, CentreY(), kSpiralRadialFactor, a, spin, kurvela::wedge, TamaWedge);
            shot->SetAnimFull("blue", a, 1, false);
            shot->m_value = kWedgeReleaseAge;
            AddBullet(shot);
        }
        m_vx = m_vy = 0;
        FaceWay(false);
        Move(0, 0);
    } else if (r == 0) {
        Drift();
        Move(m_vx, m_vy);
    } else {
        Move(m_vx, m_vy);
    }
}

// --- States 4 to 7: aimed volleys, a sweep one way, a sweep back, aimed volleys ---

void CKurvela::volleyChain() {
    const int t = m_stateTimer++;
    if (t == 0) {
        if (m_state == KurvelaAimedVolleys) {
            m_vx = m_vy = 0;
            FaceWay(false);
        } else {
            Drift();
            // The sweeps start along the edge she stands on and turn into the field.
            const double g = std::atan2(CentreY() - kFieldMiddle, m_x - kFieldMiddle);
            if (std::fabs(std::sin(g)) > std::fabs(std::cos(g))) m_baseAngle = std::sin(g) >= 0 ? kPi : 0;
            else m_baseAngle = std::cos(g) >= 0 ? kPi / 2 : -kPi / 2;
            FaceWay(true);
        }
    }
    if (m_stateTimer <= kWindUp) {
        Move(m_vx, m_vy);
        return;
    }
    const int k = t - kWindUp;
    if (k >= kChainVolleyFrames) {
        m_stateTimer = 0;
        m_state = m_state == KurvelaAimedAgain ? KurvelaWalking : m_state + 1;
        return;
    }
    FaceWay(false);
    if (k % kChainVolleyEvery != 0) return;
    const int q = k / kChainVolleyEvery;
    switch (m_state) {
        case KurvelaRisingSweep: RedSpread(m_baseAngle + q * kPi / 8); break;
        case KurvelaFallingSweep: RedSpread(m_baseAngle + kPi - q * kPi / 8); break;
        default: RedSpread(angleToPlayer()); break;
    }
}

// --- State 8: the red volleys ---

void CKurvela::redVolleys() {
    const int k = m_stateTimer - kWindUp;
    ++m_stateTimer;
    if (k < 0) {
        FaceWay(false);
        return;
    }
    if (k >= kRedVolleysLength) {
        m_stateTimer = 0;
        m_state = KurvelaWalking;
        return;
    }
    if (k % kRedVolleyEvery != 0) return;
    const int j = k / kRedVolleyEvery;
    const double theta = angleToPlayer();
    switch (j) {
        case 2:
        case 9:
            for (int i = -1; i <= 1; ++i) RedSpread(theta + i * kPi / 32);
            break;
        case 3:
        case 10:
            m_stateTimer += kRedVolleySkip;  // the next volley comes early
            for (int i = -2; i <= 2; ++i) RedSpread(theta + i * kPi / 8);
            break;
        case 5:
        case 6: break;
        default:
            for (int i = -2; i <= 2; ++i) RedSpread(theta + i * kPi / 8);
            break;
    }
}

// --- State 9: the final attack ---

void CKurvela::finalAttack() {
    const int k = m_stateTimer - kWindUp;
    ++m_stateTimer;
    if (k < 0) {
        FaceWay(false);
        changeScenery();
        return;
    }
    if (k >= kFinalLength) {
        m_stateTimer = 0;
        m_state = KurvelaWalking;
        return;
    }
    if (k < kFinalFireEnd) purpleRings(k);
}

// On her own stage the night falls: the second backdrop fades in and the
// markers on the last dirty cells light up and stay lit.
void CKurvela::changeScenery() {
    if (game->stage != kKurvelaStage || game->sceneryChangeTime != 0 || !player) return;
    game->markerStartFrame = player->m_age;
    game->sceneryChangeTime = player->m_age;
}

void CKurvela::purpleRings(int k) {
    const int n = game->byDifficulty(6, 7, 8, 9, 10);
    const double step = 2 * kPi / n;
    double b = angleToPlayer();
    if (k % 500 == 400) {
        for (int i = 0; i < n; ++i) {
            AddBullet(purpleBullet(m_x, CentreY(), b, 2.8, true));
            b -= step;
        }
        b += step / 2;  // the bouncing ring of this frame fills the gaps
    }
    if (k % 100 == 0) {
        for (int i = 0; i < n; ++i) {
            CTama* bullet = purpleBullet(m_x, CentreY(), b, 2, false);
            bullet->m_offMargin = kPurpleOffMargin;
            AddBullet(bullet);
            b += step;
        }
    }
}
