// The swordswoman's sword attacks, shared by her and her double: the
// advancing green beam, the sword fan, the seed line and the rings from afar;
// and the behaviours of her seeds and of her cutting line.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/zenkira.h"
#include "objects/collision.h"
#include "objects/hansya.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The advancing beam.
constexpr int kBeamAt = 30;
constexpr int kBeamEnd = 120;
constexpr int kBeamWidth = 80, kBeamLength = 20, kBeamGrow = 10, kBeamFull = 60;

// The sword fan and the seed line.
constexpr int kSwingLastPose = 31;  // the frame the swing shows its last pose
constexpr int kFanEnd = 60;
constexpr int kFanEvery = 3;
constexpr double kFanReach = 25;    // bullets leave the blade this far from her centre
constexpr double kFanSpeed = 3.5;
constexpr int kSeedEnd = 30;
constexpr int kSeedEvery = 2;
constexpr double kSeedSpacing = 10;
constexpr double kSeedOffset = 5;

// The rings from afar.
constexpr int kRingStart = 10;
constexpr int kRingEvery = 12;
constexpr double kRingCentreDistance = 360;  // the pattern's centre, behind her as seen from the player
constexpr double kRingRadius = 144;
constexpr double kRingSpeed = 1.1;

// The seeds' burst.
constexpr int kSeedRipe = 40;
constexpr int kSeedScatter = 4;
constexpr double kSeedShardSpeed = 3;

double angleToPlayer(CGameObject& self) { return player ? self.AngleTo(*player) : 0; }

CHansya* wedge(double x, double yc, double angle, double speed, const char* look) {
    auto* bullet = new CHansya(x, yc, speed * std::cos(angle), speed * std::sin(angle), nullptr, TamaWedge);
    bullet->SetAnimFull(look, angle, 1, false);
    return bullet;
}

}  // namespace

// --- State 8: the advancing beam ---

int CZenkiraBase::advancingBeam() {
    m_vx = m_vy = 0;
    const int t = ++m_stateTimer;
    if (t == 1) {
        m_swingAngle = angleToPlayer(*this);
        FacePlayer();
        AnimWithDir("Slash");
    } else if (t == kBeamAt) {
        auto* beam = new CLaser(nullptr, m_x, CentreY(), kBeamWidth, kBeamLength, m_swingAngle, kBeamGrow, kBeamFull,
                                false, 0, 255, 0, AdvanceLaser, 0);
        FacePlayer();
        if (AddBullet(beam) != -1) m_slashLaser = beam;
        AnimWithDir("SlashLast");
    } else if (t >= kBeamEnd) {
        m_stateTimer = 0;
        m_state = ZenkiraWander;
        m_slashRadius = 0;
    }
    return kMoveOn;
}

// --- State 9: the sword fan ---

int CZenkiraBase::swordFan() {
    const int t = ++m_stateTimer;
    if (t == kSwingLastPose) AnimWithDir("SlashLast");
    if (t == 1) {
        // The blade swings across the line to the player; bullets fly off both ends of it.
        m_swingAngle = angleToPlayer(*this) + kPi / 2;
        FacePlayer();
        AnimWithDir("Slash");
    } else if (t >= kFanEnd) {
        m_state = ZenkiraWander;
        m_stateTimer = 0;
    } else if (t % kFanEvery == 0 && (t / kFanEvery) % game->byDifficulty4(4, 2, 2, 1) == 0) {
        for (int k = 0; k < 2; ++k) {
            const double a = m_swingAngle + k * kPi;
            const double px = m_x + kFanReach * std::cos(a);
            const double py = CentreY() + kFanReach * std::sin(a);
            // The wedge points toward the player while it flies sideways.
            const double d = (player ? player->AngleToPoint(px, py) : 0) + kPi + 0.1 * k;
            auto* bullet = new CHansya(px, py, kFanSpeed * std::cos(a), kFanSpeed * std::sin(a), nullptr, TamaWedge);
            bullet->m_offMargin = 100;
            bullet->SetAnimFull(k == 0 ? "orange" : "blue", d, 1, false);
            AddBullet(bullet);
            requestSound(SeSpecialShot);
        }
    }
    return kMoveOn;
}

// --- State 10: the seed line ---

int CZenkiraBase::seedLine() {
    m_vx = m_vy = 0;
    const int t = ++m_stateTimer;
    // (The line is over at frame 30, before the swing's last pose would come.)
    if (t == 1) {
        m_swingAngle = angleToPlayer(*this) + kPi / 2;
        // The line is laid a quarter of the way from her to the player, across that way.
        m_pointX = (3 * m_x + (player ? player->m_x : m_x)) / 4;
        m_pointY = (3 * CentreY() + (player ? player->CentreY() : CentreY())) / 4;
        FacePlayer();
        AnimWithDir("Slash");
    } else if (t >= kSeedEnd) {
        m_stateTimer = 0;
        m_state = ZenkiraWander;
    } else if (t % kSeedEvery == 0 && (t / kSeedEvery) % game->byDifficulty4(4, 2, 2, 1) == 0) {
        const int j = t / kSeedEvery;
        const double s = m_swingAngle;
        const double x = m_pointX + kSeedSpacing * j * std::cos(s) + kSeedOffset * std::sin(s);
        const double y = m_pointY + kSeedSpacing * j * std::sin(s) + kSeedOffset * std::cos(s);
        AddBullet(new CHansya(x, y, 0, 0, zenkira::SeedBurst, TamaSmall));
        requestSound(SeSpecialShot);
    }
    return kMoveOn;
}

// --- State 11: the rings from afar ---

int CZenkiraBase::ringsFromAfar() {
    const int n = game->byDifficulty(4, 6, 8, 10, 12);
    const int t = ++m_stateTimer;
    if (t == 1) {
        const double s = player ? player->AngleTo(*this) : 0;
        m_swingAngle = s;
        m_pointX = (player ? player->m_x : m_x) + kRingCentreDistance * std::cos(s);
        m_pointY = (player ? player->CentreY() : CentreY()) + kRingCentreDistance * std::sin(s);
        m_vx = m_vy = 0;
        FacePlayer();
    } else if (t >= kRingEvery * n + kRingStart) {
        m_stateTimer = 0;
        m_state = ZenkiraWander;
    } else if ((t - kRingStart) % kRingEvery == 0 && !AnySweptThisFrame()) {
        // Each volley starts from two points of a circle that close in on the player's side.
        const int k = (t - kRingStart) / kRingEvery + 2;
        const double d = kPi - k * kPi / 14;
        for (int side = 0; side < 2; ++side) {
            const int m = game->byDifficulty4(1, 3, 5, 8);
            const double g = m_swingAngle + (side == 0 ? d : -d);
            for (int j = -2 * m; j <= 2 * m - 2; j += 2) {
                const double e = kPi + j * kPi / 16 + m_swingAngle + side * kPi / 10;
                auto* bullet = new CHansya(m_pointX + kRingRadius * std::cos(g), m_pointY + kRingRadius * std::sin(g),
                                           kRingSpeed * std::cos(e), kRingSpeed * std::sin(e), nullptr, TamaSmall);
                bullet->SetAnim(side == 0 ? "aqua" : "yellow", false);
                bullet->m_offMargin = 100;
                AddBullet(bullet);
            }
        }
        requestSound(SeShot);
    }
    return kMoveOn;
}

// --- Behaviours ---

void zenkira::SeedBurst(CTama& seed) {
    if (seed.m_age <= kSeedRipe) return;
    double a = player ? seed.AngleTo(*player) : 0;
    if (game->difficulty > 1) a += RandSym(10 * game->difficulty - 10) / 300.0 * kPi;
    AddBullet(wedge(seed.m_x, seed.CentreY(), a, kSeedShardSpeed, "aqua"));
    for (int i = 0; i < kSeedScatter; ++i) {
        const double r = RandRealTo(2 * kPi);
        AddBullet(wedge(seed.m_x, seed.CentreY(), r, kSeedShardSpeed, "green"));
    }
    seed.m_state = 1;
}

void zenkira::GrowToDashLength(CLaser& laser) {
    const int grow = laser.GetGrowFrames();
    // Whole numbers on purpose: the line has its full length from its first update.
    const int q = grow > 0 ? (grow - laser.m_age) / grow : 1;
    if (q >= 1) {
        laser.m_height = int(laser.m_value);
        laser.m_laserBehavior = nullptr;
    } else {
        laser.m_height = int(q * laser.m_value);
    }
}
