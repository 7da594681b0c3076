// The behaviours of Kurvela's bullets and lasers: the delayed seeds and the
// carriers that leave them behind, the wedges, the purple rings and the
// bursting joints of the laser star.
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
constexpr double kField = 480;

// Seeds.
constexpr int kSeedSettleFrames = 60;    // it shrinks into place and fades in over these
constexpr double kSeedStartScale = 5;
constexpr int kSeedFullAlpha = 128;
constexpr double kSeedSpeed = 2;         // per axis, reached over kSeedAccelFrames
constexpr int kSeedAccelFrames = 160;
constexpr double kSeedNudge = 100000;    // the first velocity is the direction divided by this
constexpr int kSeedingStopsBefore = 60;  // a carrier stops seeding this long before its seeds go

constexpr double kWedgeLeavesSpiral = 240;
constexpr int kPurpleEdgeMargin = 40;

// Star bursts.
constexpr int kBurstAfterFull = 10;
constexpr double kBurstSpeed = 1.2;
constexpr int kRingBullets = 16;
constexpr double kRingRadius = 27;
constexpr int kRingOffMargin = 50;

// Every `every` frames of a young carrier, a seed where it is now; all seeds
// of one carrier are due when the carrier's age reaches its m_value.
void leaveSeed(CTama& carrier, int every) {
    const int age = carrier.m_age;
    if (age <= 0 || age >= carrier.m_value - kSeedingStopsBefore || age % every != 0) return;
    auto* seed = new CTama(carrier.m_x, carrier.CentreY(), 0, 0, kurvela::seed, TamaSmall);
    seed->m_value = carrier.m_value - age;
    seed->m_param = RandRealTo(2 * kPi);
    AddBullet(seed);
}

void burstBullet(double x, double yc, double angle) {
    AddBullet(new CTama(x, yc, kBurstSpeed * std::cos(angle), kBurstSpeed * std::sin(angle), nullptr, TamaMiddle));
}

// Sixteen bullets round the centre node, flying together toward b.
void burstRing(double x, double yc, double b) {
    for (int j = 0; j < kRingBullets; ++j) {
        const double at = b + j * kPi / 8;
        auto* bullet = new CTama(x + kRingRadius * std::cos(at), yc + kRingRadius * std::sin(at),
                                 kBurstSpeed * std::cos(b), kBurstSpeed * std::sin(b), nullptr, TamaMiddle);
        bullet->SetAnimScale(j % 2 == 0 ? 1.01 : 1);
        bullet->m_offMargin = kRingOffMargin;
        AddBullet(bullet);
    }
    requestSound(SeSpecialShot);
}

}  // namespace

void kurvela::seed(CTama& bullet) {
    const int age = bullet.m_age;
    if (age == 0) {
        bullet.SetCanHit(false);
        bullet.SetAnim("red", false);
        bullet.SetAnimScale(0);
    } else if (age < kSeedSettleFrames) {
        // The scale shrinks smoothly; only the alpha is a whole number.
        bullet.SetAnimScale(kSeedStartScale - 4.0 * age / kSeedSettleFrames);
        bullet.SetAnimBlend(int(AnimBlend::Alpha), age * kSeedFullAlpha / kSeedSettleFrames);
    } else if (age == kSeedSettleFrames) {
        bullet.SetCanHit(true);
        bullet.SetAnimScale(1);
        bullet.SetAnimBlend(int(AnimBlend::None), 0);
    } else if (age >= bullet.m_value) {
        const double a = bullet.m_param;
        bullet.m_vx = std::cos(a) / kSeedNudge;
        bullet.m_vy = std::sin(a) / kSeedNudge;
        bullet.m_maxVx = std::fabs(kSeedSpeed * std::cos(a));
        bullet.m_maxVy = std::fabs(kSeedSpeed * std::sin(a));
        bullet.AccelerateToMax(kSeedAccelFrames);
        bullet.m_behavior = nullptr;
    }
}

void kurvela::wedge(CTurnShot& shot) {
    leaveSeed(shot, game->byDifficulty(20, 10, 10, 10, 10));
    if (shot.m_radius > kWedgeLeavesSpiral) {
        shot.m_offMargin = shot.m_width;
        shot.m_orbit = false;  // it keeps its last step and flies straight on
    }
}

void kurvela::purple(CTama& bullet) {
    leaveSeed(bullet, game->byDifficulty(40, 20, 20, 20, 20));
    if (!bullet.IsOffScreen(kPurpleEdgeMargin)) return;
    if (bullet.m_param != 0) {
        bullet.m_state = 1;
        return;
    }
    if (bullet.m_x < 0 || bullet.m_x > kField) bullet.m_vx = -bullet.m_vx;
    if (bullet.m_y < 0 || bullet.m_y > kField) bullet.m_vy = -bullet.m_vy;
    bullet.m_param = 1;
}

void kurvela::starNode(CLaser& node) {
    if (node.FramesSinceFull() != kBurstAfterFull) return;
    const bool scattered = node.m_value % 2 != 0;  // the middle star of three
    int count = game->byDifficulty(3, 5, 7, 9, 11);
    if (scattered) count = count / 2 + 1;
    double b = player ? node.AngleTo(*player) : 0;
    for (int i = 0; i < count; ++i) {
        if (scattered) b += RandRealTo(2 * kPi);
        else b += 2 * kPi / count;
        if (node.m_param == 0) burstBullet(node.m_x, node.m_y, b);
        else burstRing(node.m_x, node.m_y, b);
    }
}
