// The witch's two attacks that her Extra and last forms reuse: the magic
// bullets with their lasers from the field's edges, and the large laser.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kasrin.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kField = 480;

// Magic bullets.
constexpr int kVolleyEvery = 180;   // one volley every 180 frames, 60 frames into each
constexpr int kVolleyOffset = 60;
constexpr int kMagicLastVolleyEnd = 720;  // no volley from here on
constexpr int kMagicLength = 800;         // finished after this frame
constexpr int kFlightFrames = 45;         // a magic bullet reaches its edge in 45 frames
constexpr double kTiltUnit = 0.002;       // radians per step of the laser's random tilt
constexpr int kAimedStarsEvery = 25;
constexpr double kAimedStarSpeed = 1.5;
constexpr double kAimedStarSpread = 0.1;

// Large laser.
constexpr int kLaserFireEnd = 600;  // stars rain until this frame
constexpr int kLaserLength = 800;   // finished from this frame on
constexpr int kLaserGrow = 90;
constexpr int kLaserFull = 400;
constexpr int kLaserLengthPixels = 1024;
constexpr double kLaserTurn = 0.002;  // radians a frame the aimed beam turns after its middle
constexpr double kRainSpeed = 0.7;

double thetaToPlayer(CGameObject& shooter) { return player ? shooter.AngleTo(*player) : 0; }

struct EdgeTarget {
    double x, y;     // the point on the edge the bullet flies to
    double laser;    // the direction its laser fires, into the field
};

// Where magic bullet i of a volley goes. The draws: RandInt(480) for every bullet first,
// then, in the later volleys, the edge and the coordinate along it.
EdgeTarget edgeTarget(int volley, int i, int n) {
    const int r = RandInt(480);
    if (volley == 0) return {double(480 * (i + 1) / (n + 1)), kField, -kPi / 2};
    if (volley == 1) return {double(r), kField, -kPi / 2};
    const int edge = volley == 2 ? i % 4 : RandInt(4);
    switch (edge) {
        case 0: return {double(r), kField, -kPi / 2};
        case 1: return {kField, double(RandInt(480)), -kPi};
        case 2: return {double(RandInt(480)), 0, kPi / 2};
        default: return {0, double(RandInt(480)), 0};
    }
}

void fireMagicVolley(CKasrin& boss, int volley, bool last) {
    const int n = game->byDifficulty(3, 5, 6, 7, 6) + (last ? 2 : 0);
    for (int i = 0; i < n; ++i) {
        const EdgeTarget target = edgeTarget(volley, i, n);
        const double cx = boss.m_x, cy = boss.CentreY();
        CTama* bullet = new CTama(cx, cy, (target.x - cx) / kFlightFrames, (target.y - cy) / kFlightFrames,
                                  kasrin::MagicBulletBehavior, TamaCircle);
        bullet->SetAnim("magic", false);
        bullet->m_param = RandSym(game->byDifficulty(15, 30, 45, 60, 45)) * kTiltUnit + target.laser;
        if (game->difficulty == 4 || last) {
            // Ever more of the lasers turn as the ground gets cleaner.
            const int k = boss.m_magicCount;
            boss.m_magicCount += 1;
            if (k % 7 + 3 < game->cleaningRate() / 10) bullet->m_value = boss.m_magicCount % 2 == 1 ? 1 : -1;
        }
        bullet->SetCanHit(false);
        bullet->m_sweepable = false;
        bullet->SetAnimBlend(int(AnimBlend::Add), 255);
        AddBullet(bullet);
        requestSound(SeShot);
    }
}

void fireAimedStars(CKasrin& boss) {
    const int m = game->byDifficulty(0, 1, 1, 2, 1);
    const double theta = thetaToPlayer(boss);
    for (int i = -m; i <= m; ++i) {
        const double a = theta + kAimedStarSpread * i;
        CTama* star = new CTama(boss.m_x, boss.CentreY(), kAimedStarSpeed * std::cos(a),
                                kAimedStarSpeed * std::sin(a), nullptr, TamaLittleStar);
        star->SetAnimBlend(int(AnimBlend::Add), 255);
        AddBullet(star);
    }
    requestSound(SeShot);
}

// The aim snapped to the nearest axis.
double snapToAxis(double d) {
    if (std::fabs(std::sin(d)) < std::fabs(std::cos(d))) return std::cos(d) > 0 ? 0 : kPi;
    return std::sin(d) > 0 ? kPi / 2 : -kPi / 2;
}

void fireBigLaser(CKasrin& boss, double angle, int* fullTime, bool strong) {
    const double d = snapToAxis(angle != 0 ? angle : thetaToPlayer(boss));
    // A real quotient: the beam widens smoothly from 60 % to 72 % of clean ground.
    const double r = std::clamp(game->cleaningRate() / 60.0, 1.0, 1.2);
    const double k = strong ? 1.2 : 1;
    const int width = int(game->byDifficulty(150, 200, 250, 300, 370) * r * k);
    auto* laser = new CLaser(&boss, boss.m_x, boss.CentreY(), width, kLaserLengthPixels, d, kLaserGrow, kLaserFull,
                             true, 255, 255, 255, kasrin::BigLaserBehavior, 0);
    if (strong) {
        laser->SetColor(255, 255, 128);
        laser->m_sweepable = false;
    }
    laser->m_param = angle == 0 ? kLaserTurn : 0;
    AddBullet(laser);
    boss.SetFacingAnim(std::cos(d), std::sin(d), "K3");
    if (fullTime && player) *fullTime = player->m_age + kLaserGrow;
}

// Stars while the beam burns: a ring around her aimed at the player, or, for the strong
// beam, four stars entering from the left, bottom, right and top edges.
void rainStars(CKasrin& boss, bool strong) {
    requestSound(SeShot);
    if (strong) {
        // The common tilt is drawn first, then each star's place along its edge.
        double e = RandRealSym(kPi / 16);
        for (int edge = 0; edge < 4; ++edge) {
            const double along = RandInt(480);
            const double x = edge == 0 ? -20 : edge == 2 ? 500 : along;
            const double y = edge == 0 || edge == 2 ? along : edge == 1 ? 500 : -20;
            CTama* star = new CTama(x, y, kRainSpeed * std::cos(e), kRainSpeed * std::sin(e), nullptr, TamaStar);
            star->m_offMargin = 50;
            star->SetAnim("red", false);
            AddBullet(star);
            e -= kPi / 2;
        }
        return;
    }
    const int n = game->byDifficulty(4, 5, 6, 7, 9);
    // No colour is asked for: the stars keep the sheet's first one, blue.
    for (int i = 0; i < n; ++i) {
        const double a = thetaToPlayer(boss) + 2 * kPi * i / n;
        AddBullet(new CTama(boss.m_x, boss.CentreY(), kRainSpeed * std::cos(a), kRainSpeed * std::sin(a), nullptr,
                            TamaStar));
    }
}

double wrapAngle(double a) {
    while (a > kPi) a -= 2 * kPi;
    while (a <= -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

bool CKasrin::MagicBulletAttack(bool last) {
    const int t = ++m_stateTimer;
    if (t >= kMagicLastVolleyEnd) return t > kMagicLength;
    const int volley = t / kVolleyEvery;
    const int p = t % kVolleyEvery - kVolleyOffset;
    if (p == 0) fireMagicVolley(*this, volley, last);
    if (!last && p > 0 && p < 3 * game->byDifficulty(20, 25, 30, 40, 30) && t % kAimedStarsEvery == 0 && volley > 0)
        fireAimedStars(*this);
    return false;
}

bool CKasrin::LaserAttack(double angle, int* fullTime, bool rain, bool strong) {
    m_vx = m_vy = 0;
    const int aimFrames = game->byDifficulty(200, 140, 120, 100, 120);
    const int t = ++m_stateTimer;
    if (t < aimFrames - 1) {
        const double d = angle != 0 ? angle : thetaToPlayer(*this);
        SetFacingAnim(std::cos(d), std::sin(d), t < 2 ? "K1" : "K2");
        return false;
    }
    if (t == aimFrames - 1) {
        game->bossEntering = this;
        return false;
    }
    if (t == aimFrames) {
        fireBigLaser(*this, angle, fullTime, strong);
        return false;
    }
    if (t < kLaserFireEnd) {
        if (rain && !AnySweptThisFrame() && t % game->byDifficulty(30, 25, 20, 15, 12) == 0) rainStars(*this, strong);
        return false;
    }
    return t >= kLaserLength;
}

void kasrin::MagicBulletBehavior(CTama& bullet) {
    bullet.SetAnimAngle(bullet.m_age * 0.015);
    // Stop at the field's edge.
    double yc = bullet.CentreY();
    bool stopped = true;
    if (yc >= kField) yc = kField;
    else if (yc <= 0) yc = 0;
    else if (bullet.m_x >= kField) bullet.m_x = kField;
    else if (bullet.m_x <= 0) bullet.m_x = 0;
    else stopped = false;
    if (stopped) {
        bullet.m_y = yc + bullet.m_height / 2;
        bullet.m_vx = bullet.m_vy = 0;
    }
    if (bullet.m_vx != 0 || bullet.m_vy != 0) return;

    const int b = game->byDifficulty(50, 40, 35, 30, 35) * 3 / 2;
    const int c = game->byDifficulty(130, 150, 160, 180, 160);
    if (bullet.m_age == 80) {
        const int colour = int(bullet.m_value);
        const int red = colour == -1 ? 0 : 255, green = colour == 0 ? 255 : 0, blue = colour == -1 ? 255 : 0;
        auto* laser = new CLaser(&bullet, bullet.m_x, bullet.CentreY(), 40, 2048, bullet.m_param, b, c - 80, true, red,
                                 green, blue, colour != 0 ? TurningLaserBehavior : nullptr, 0);
        laser->m_param = double(bullet.m_value) * game->byDifficulty(10, 12, 13, 16, 13) * 0.0001;
        AddBullet(laser);
    }
    if (bullet.m_age > b + c) {
        const double scale = 1 - 2.0 * (bullet.m_age - b - c) / b;
        bullet.SetAnimScale(scale);
        if (scale <= 0) bullet.m_state = 1;
    }
}

void kasrin::TurningLaserBehavior(CLaser& laser) {
    if (laser.FramesSinceFull() > laser.FramesLeftFull()) laser.RotateBy(laser.m_param);
}

void kasrin::BigLaserBehavior(CLaser& laser) {
    CGameObject* owner = laser.GetAnchor();
    if (laser.FramesSinceFull() == laser.FramesLeftFull() && owner && player) {
        // Half-way through, the beam turns toward the player.
        const double e = wrapAngle(laser.GetAngle() - owner->AngleTo(*player));
        if (e > 0) laser.m_param = -laser.m_param;
    }
    if (laser.FramesSinceFull() > laser.FramesLeftFull()) laser.RotateBy(laser.m_param);
    if (!owner) return;
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "K%d", (laser.m_age / 6) % 4 + 3);
    std::string pose = suffix;
    if (laser.FramesLeftFull() < 0) {
        // The fading beam: "K7" for a few frames, then she stands.
        if (laser.m_value >= 6) {
            pose = "Stop";
        } else if (laser.m_value != 0) {
            pose = "K7";
            laser.m_value += 1;
        } else if (pose == "K3") {
            pose = "K7";
            laser.m_value = 1;
        }
    }
    owner->SetFacingAnim(std::cos(laser.GetAngle()), std::sin(laser.GetAngle()), pose);
}
