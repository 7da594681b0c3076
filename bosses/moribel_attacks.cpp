// The magician's first attacks: spiral shots, laser rings with dashes, rain
// from the edges and mercury, with the behaviours of their bullets.
#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/moribel.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/laser.h"
#include "objects/mercury_poison.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "objects/turn_shot.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kField = 480;

// Spiral shots.
constexpr int kSpiralsFireUntil = 239;
constexpr int kSpiralsLength = 480;
constexpr int kSpiralsCycle = 60;        // bursts in the first 30 frames of every 60
constexpr int kSpiralsBurst = 30;
constexpr double kSpiralFactor = 160;
constexpr double kSpiralSpin = 0.01;
constexpr double kHoldStep = 80;         // hold radii are multiples of this, from 160
constexpr int kHoldMin = 120;            // frames a shot circles: 120 + RandInt(120)
constexpr double kSpiralsDrift = 0.5;

// Laser rings.
constexpr int kRingsLength = 672;
constexpr int kRingsStep = 6;            // something happens every 6 frames
constexpr int kRingsCycle = 28;          // phases of 6 frames: 168 frames a cycle
constexpr int kRingsFansUntil = 504;     // no fans from the fourth cycle's on
constexpr int kSlideLaserWidth = 5;
constexpr int kSlideLaserLength = 60;
constexpr int kSlideLaserFull = 999;
constexpr double kSlideStep = 4;
constexpr double kRingSpeed = 3;
constexpr double kSmallRingSpeed = 1.5;
constexpr double kFanSpeed = 0.9;
constexpr int kMaxFanBonus = 6;

// Rain from the edges.
constexpr int kRainUntil = 599;
constexpr int kRainLength = 800;
constexpr int kRainQuiet = 120;          // the edges stay quiet this long
constexpr double kRainSpeed = 6, kRainSlowing = 0.1, kRainFloor = 1.5;
constexpr double kDriftRingSpeed = 2, kDriftRingPull = 0.012, kDriftRingCap = 1.5;
constexpr double kRainDriftSpeed = 0.5;

// Mercury.
constexpr int kMercuryUntil = 600;
constexpr int kMercuryEvery = 20;
constexpr int kMercuryLength = 782;

CTama* bulletAt(double x, double yc, double angle, double speed, int kind) {
    return new CTama(x, yc, speed * std::cos(angle), speed * std::sin(angle), nullptr, kind);
}

double angleToPlayer(CGameObject& from) { return player ? from.AngleTo(*player) : kPi / 2; }

}  // namespace

// --- Spiral shots ---

void CMoribel::spirals(int t) {
    if (t == 1) {
        const double a = PickDirection(true);
        m_vx = kSpiralsDrift * std::cos(a);
        m_vy = kSpiralsDrift * std::sin(a);
        return;
    }
    if (t <= kSpiralsFireUntil) {
        const int u = t % kSpiralsCycle;
        if (u < kSpiralsBurst) {
            const int n = game->byDifficulty(2, 3, 4, 6, 4);
            for (int i = 0; i < n; ++i) {
                const double a = RandRealTo(2 * kPi);
                auto* shot =
                    new CTurnShot(m_x, CentreY(), kSpiralFactor, a, kSpiralSpin, moribel::HoldOrbit, TamaWedge);
                const int k = game->difficulty < 3 ? u / 10 : u / 7;
                shot->m_param = kHoldStep * (k + 2);
                shot->m_value = RandInt(120) + kHoldMin;
                shot->SetAnimFull("red", a, 1, false);
                AddBullet(shot);
            }
            if (u % 3 == 0) requestSound(SeSpecialShot);
        }
        Move(m_vx, m_vy);
        return;
    }
    if (t >= kSpiralsLength) enter(MoribelRest);
}

void moribel::HoldOrbit(CTurnShot& shot) {
    if (shot.m_radius < shot.m_param) return;
    shot.m_orbit = false;
    if (shot.m_value > 0) {
        shot.m_theta += shot.m_spin;
        shot.m_vx = std::cos(shot.m_theta) * shot.m_radius + shot.m_originX - shot.m_x;
        shot.m_vy = std::sin(shot.m_theta) * shot.m_radius + shot.m_originY - shot.CentreY();
        shot.SetAnimAngle(std::atan2(shot.m_vy, shot.m_vx));
        shot.m_value -= 1;
    } else {
        // Its circling is over (read as the frame after its last step): it flies off along the
        // tangent and may leave the field.
        shot.m_preBehavior = nullptr;
        shot.m_offMargin = shot.m_width;
    }
}

// --- Laser rings, dashes, small rings and fans ---

void CMoribel::laserRings(int t) {
    if (t >= kRingsLength) {
        const int d = game->byDifficulty(3, 2, 1, 0, 1);
        m_fanBonus = std::clamp(m_fanBonus - d - 1, 0, kMaxFanBonus);
        enter(MoribelRest);
        return;  // read as the state's last frame, which does not move (like her other attacks' last frames)
    }
    // Every 12th frame of the small rings ends the frame before she moves.
    const int phase = (t / kRingsStep) % kRingsCycle;
    if (t % (2 * kRingsStep) == 0 && phase >= 8 && phase <= 22) return;
    if (t % kRingsStep == 0) laserRingsStep(t);
    Move(m_vx, m_vy);
}

void CMoribel::laserRingsStep(int t) {
    const double h = angleToPlayer(*this);
    const int phase = (t / kRingsStep) % kRingsCycle;
    if (phase <= 6) {
        m_vx = m_vy = 0;
        if (AnySweptThisFrame()) return;
        const int n = game->byDifficulty(20, 24, 30, 34, 30);
        for (int i = 0; i < n; ++i) {
            const double a = h + 2 * kPi * i / n;
            if (i == 0 || i == 1 || i == n - 1) {
                auto* laser = new CLaser(nullptr, m_x, CentreY(), kSlideLaserWidth, kSlideLaserLength, a, 1,
                                         kSlideLaserFull, true, 255, 255, 255, moribel::SlideLaser, 0);
                laser->m_param = kSlideStep;
                AddBullet(laser);
            } else {
                AddBullet(bulletAt(m_x, CentreY(), a, kRingSpeed, TamaSmall));
            }
        }
        requestSound(SeSpecialShot);
    } else if (phase == 7) {
        // A dash toward the point half a field across (wrapping round) at half her height.
        const double a = AngleToPoint((int(m_x) + 240) % 480, 0.5 * CentreY());
        m_vx = std::cos(a);
        m_vy = std::sin(a);
        SetFacingAnimByVelocity();
        m_fanBonus += 1;
    } else if (phase <= 22) {
        const int n = game->byDifficulty(16, 20, 24, 28, 24);
        for (int j = 1; j <= n; ++j) {
            AddBullet(bulletAt(m_x, CentreY(), h + 2 * kPi * j / n, kSmallRingSpeed, TamaMiddle));
        }
        requestSound(SeSpecialShot);
    } else if (phase <= 25 && t < kRingsFansUntil) {
        const int m = game->byDifficulty(0, 1, 2, 3, 2) + m_fanBonus - 1;
        for (int i = 0; i < m; ++i) {
            const double a = h + (0.2 * m + 3) * 0.12 * (i - 0.5 * m) / m;
            AddBullet(bulletAt(m_x, CentreY(), a, kFanSpeed, TamaSmall));
            requestSound(SeSpecialShot);
        }
    }
}

void moribel::SlideLaser(CLaser& laser) {
    laser.m_x += laser.m_param * std::cos(laser.GetAngle());
    laser.m_y += laser.m_param * std::sin(laser.GetAngle());
    // Kept as designed: only the bottom and the sides end it; one sliding up lives out its full time.
    if (laser.m_y > kField || laser.m_x < 0 || laser.m_x > kField) laser.m_state = 1;
}

// --- Rain from the edges ---

namespace {

// A slowing bullet from just outside the right or top edge, heading down and to the left.
void edgeRainBullet() {
    const double a = RandRealSym(kPi / 16) + 3 * kPi / 4;
    const int g = RandSym(480);
    const double x = g >= -90 ? 570 : g + 660;
    const double yc = g >= -90 ? g : -90;
    auto* bullet = new CTama(x, yc, 0, 0, moribel::FaceVelocity, TamaBullet6);
    const double c = std::cos(a), s = std::sin(a);
    bullet->SetMotion(kRainSpeed * c, kRainSpeed * s, -kRainSlowing * c, -kRainSlowing * s, std::fabs(kRainFloor * c),
                      std::fabs(kRainFloor * s), 1024, 1024);
    bullet->SetAnimFull("green", a, 1, false);
    AddBullet(bullet);
}

// A ring bullet whose speed is capped at once on each axis, so the ring drifts down and left.
void driftingRingBullet(const CGameObject& boss) {
    const double a = RandRealTo(2 * kPi);
    auto* bullet = new CTama(boss.m_x, boss.CentreY(), 0, 0, moribel::FaceVelocity, TamaBullet6);
    bullet->SetMotion(kDriftRingSpeed * std::cos(a), kDriftRingSpeed * std::sin(a), -kDriftRingPull, kDriftRingPull, -1,
                      -1, kDriftRingCap * std::cos(kPi / 4), kDriftRingCap * std::sin(kPi / 4));
    bullet->SetAnimFull("green", a, 1, false);
    AddBullet(bullet);
}

}  // namespace

void CMoribel::edgeRain(int t) {
    if (t <= kRainUntil) {
        if (t % 8 == 0 && t > kRainQuiet && !AnySweptThisFrame()) {
            const int n = game->byDifficulty(2, 4, 6, 8, 6);
            for (int i = 0; i < n; ++i) edgeRainBullet();
            if (t % 16 == 0) requestSound(SeSpecialShot);
        }
        if (t % 32 == 0) {
            const int n = game->byDifficulty(12, 16, 20, 24, 20);
            for (int i = 0; i < n; ++i) driftingRingBullet(*this);
            requestSound(SeSpecialShot);
        }
        if (t % 64 == 0) {
            const double a = PickDirection(true);
            m_vx = kRainDriftSpeed * std::cos(a);
            m_vy = kRainDriftSpeed * std::sin(a);
            SetFacingAnimByVelocity();
        }
        Move(m_vx, m_vy);  // until frame 64 with the drift she ended her rest with
    } else if (t >= kRainLength) {
        m_vx = m_vy = 0;
        SetFacingAnimByVelocity();
        enter(MoribelRest);
    }
}

void moribel::FaceVelocity(CTama& bullet) { bullet.SetAnimAngle(std::atan2(bullet.m_vy, bullet.m_vx)); }

// --- Mercury ---

void CMoribel::mercury(int t) {
    if (t <= kMercuryUntil && t % kMercuryEvery == 0 && !AnySweptThisFrame()) {
        const int k = t / kMercuryEvery;
        const bool odd = k % 2 == 1;
        // Down, tilted to alternate sides, the tilt shrinking from 29.3 to 9 degrees.
        const double h = kPi / 2 + (odd ? 1 : -1) * (1 - 0.7 * k / 30) * kPi / 6;
        const int n = game->byDifficulty(1, 2, 3, 4, 3);
        const int ring = game->byDifficulty(8, 8, 10, 14, 10);
        for (int i = 1; i <= n; ++i) AddBullet(new CMercuryPoison(m_x, CentreY(), h, ring, odd, 4.0 * i / (n + 1)));
        requestSound(SeSpecialShot);
    }
    if (t >= kMercuryLength) enter(MoribelRest);
}
