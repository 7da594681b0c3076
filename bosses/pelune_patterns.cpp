// Pelune's attacks: one frame of each, by her m_state, and the splitting
// wedges of the ring burst.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kasrin_ex.h"
#include "bosses/pelune.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/stage_loader.h"

namespace {

constexpr double kPi = 3.141592653589793;

constexpr int kChooseFrames = 80;     // frames of walking with the dolls before the next pick
constexpr int kSwarmEndsBelow = 100;  // dolls around the player: the aimed shots follow at once
constexpr int kAimedShotsFrames = 40;
constexpr int kStreamFrom = 20, kStreamTo = 40;  // her own stream fires while the timer is in here
constexpr double kStreamSpeed = 8;
constexpr int kStreamAccelFrames = 20;
constexpr int kRestAfterShots = 180;
constexpr int kRingDistanceSq = 10000;  // at least 100 pixels from the middle to cross the field

// The ring burst, by her timer counting down from 80.
constexpr int kRingEntranceAt = 0;
constexpr int kRingWedgesAt = -1;
constexpr int kRingReturnAt = -100;
constexpr double kWedgeSpeed = 1.5;
constexpr int kWedgeMargin = 500;
constexpr int kSplitAge = 60;
constexpr int kSplitGenerations = 2;  // wedges of this generation or later never split
constexpr double kSplitSpread = 0.3;

constexpr int kRestAfterBombing = 120;

// The witch's visit, by her timer counting up once Pelune stands.
constexpr int kVisitQuietFrames = 60;
constexpr int kVisitVolleyEvery = 10;
constexpr int kVisitVolleyBullets = 4;
constexpr int kRestAfterVisit = 120;
constexpr double kVisitWedgeSpeed = -5;
constexpr double kVisitWedgeTurn = 0.15;
constexpr double kVisitWedgeTopSpeed = 6;

// One bullet of her stream: it sets off slowly and reaches its top speed in 20 frames.
CTama* streamBullet(const CGameObject& shooter, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto* bullet = new CTama(shooter.m_x, shooter.CentreY(), c, s, nullptr, TamaMiddle);
    bullet->m_maxVx = kStreamSpeed * std::fabs(c);
    bullet->m_maxVy = kStreamSpeed * std::fabs(s);
    bullet->AccelerateToMax(kStreamAccelFrames);
    return bullet;
}

}  // namespace

// --- 0: walking with the dolls, then the choice ---

bool CPelune::intruderMayVisit() const {
    return IntruderBoss && IntruderBoss->m_state == 0 && IntruderBoss->IsOffScreen(0) &&
           game->cleaningRate() >= kPeluneIntruderRate;
}

void CPelune::choosePattern() {
    if (--m_stateTimer >= 0) return;
    m_stateTimer = kChooseFrames;
    const int rate = game->cleaningRate();
    m_picker.SetWeight(PeluneDollsToPlayer, 100);
    m_picker.SetWeight(PeluneAimedShots, 100);
    m_picker.SetWeight(PeluneOutwardFire, 100);
    m_picker.SetWeight(PeluneShrink, rate >= kPeluneBombRate ? 100 : 0);
    m_picker.SetForce(PeluneShrink, true);
    const bool roomToCross = DistSqToPoint(240, 240) >= kRingDistanceSq;
    m_picker.SetWeight(PeluneRingBurst, rate >= kPeluneRingRate && roomToCross ? 50 : 0);
    m_picker.SetForce(PeluneRingBurst, true);
    const bool visit = intruderMayVisit();
    m_picker.SetWeight(PeluneIntruderVisit, visit ? 50 : 0);
    if (visit) m_picker.SetForce(PeluneIntruderVisit, true);
    m_state = m_picker.Pick();
    if (m_state == PeluneRingBurst) m_walkTimer = -100;
    if (m_state == PeluneIntruderVisit) {
        IntruderBoss->CallIn(1, 1);  // down from the top of the field, beside the shrine
        m_walkTimer = -100;
    }
    CommandDolls(m_state);
}

// --- 1: the dolls fly to the player ---

void CPelune::dollsToPlayer() {
    if (!allDollsIn(DollOrbitPlayer)) return;
    if (--m_stateTimer < kSwarmEndsBelow) {
        m_state = PeluneAimedShots;
        CommandDolls(PeluneAimedShots);
        m_stateTimer = kAimedShotsFrames;
    }
}

// --- 3 and 4: the dolls shoot, and so does she ---

void CPelune::shootingStream() {
    if (--m_stateTimer < 0) {
        if (m_state == PeluneOutwardFire)
            for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].m_state = DollOrbitOwner;
        m_state = PeluneChoose;
        m_stateTimer = RandInt(40) - game->byDifficulty(0, 10, 15, 50, 15) + kRestAfterShots;
        return;
    }
    if (m_stateTimer >= kStreamFrom && m_stateTimer <= kStreamTo &&
        m_stateTimer % game->byDifficulty(5, 4, 3, 2, 3) == 0)
        fireStreamBullet();
}

void CPelune::fireStreamBullet() {
    const double aim = player ? AngleTo(*player) : 0;
    const double theta = aim + RandSym(game->byDifficulty(0, 40, 70, 200, 70)) / 1000.0;
    AddBullet(streamBullet(*this, theta));
    requestSound(SeShot);
}

// --- 6: the ring burst ---

void CPelune::ringBurst() {
    --m_stateTimer;
    if (m_stateTimer == kRingEntranceAt) {
        game->bossEntering = this;
    } else if (m_stateTimer == kRingWedgesAt) {
        fireRingWedges();
    } else if (m_stateTimer == kRingReturnAt) {
        for (int i = 0; i < m_dollCount; ++i) {
            CDoll& doll = m_dolls[std::size_t(i)];
            doll.RandomizeOrbit();
            doll.m_state = DollReturn;
        }
    } else if (m_stateTimer < kRingReturnAt - game->byDifficulty(250, 180, 130, 80, 130)) {
        m_state = PeluneChoose;
        m_stateTimer = RandInt(40);
    }
}

void CPelune::fireRingWedges() {
    // Each doll throws one red wedge along the ring, the way the ring turns.
    for (int i = 0; i < m_dollCount; ++i) {
        const CDoll& doll = m_dolls[std::size_t(i)];
        const double a = doll.m_orbitAngle + kPi / 2;
        auto* wedge = new CTama(doll.m_x, doll.CentreY(), kWedgeSpeed * std::cos(a), kWedgeSpeed * std::sin(a),
                                pelune::SplitBack, TamaWedge);
        wedge->m_param = a;
        wedge->m_value = 0;
        wedge->m_offMargin = kWedgeMargin;
        wedge->SetAnimFull("red", a, 1.0, false);
        AddBullet(wedge);
    }
    requestSound(SeShot);
}

void pelune::SplitBack(CTama& wedge) {
    const int generation = int(wedge.m_value);
    if (wedge.m_age != kSplitAge || generation >= kSplitGenerations) return;
    const int k = game->byDifficulty(2, 2, 3, 3, 3) - generation % 2;
    for (int i = -k; i <= k; ++i) {
        const double h = i * kSplitSpread + wedge.m_param + kPi;
        const double speed = 2 + 0.7 * (std::abs(i) % 2);
        auto* piece = new CTama(wedge.m_x, wedge.CentreY(), speed * std::cos(h), speed * std::sin(h),
                                pelune::SplitBack, TamaWedge);
        piece->m_param = h;
        piece->m_value = generation + 1;
        piece->SetAnimFull(generation == 0 ? "white" : "orange", h, 1.0, false);
        if (generation + 1 < kSplitGenerations) piece->m_offMargin = kWedgeMargin;
        AddBullet(piece);
    }
    requestSound(SeShot);
    wedge.m_state = 1;
}

// --- 8 and 10: the dolls shrink away, then bomb the field ---

void CPelune::shrinkAway() {
    if (!allDollsIn(DollVanished)) return;
    m_state = PeluneBombing;
    CommandDolls(PeluneBombing);
}

void CPelune::bombing() {
    if (!allDollsIn(DollFinished)) return;
    for (int i = 0; i < m_dollCount; ++i) m_dolls[std::size_t(i)].ResetToOwner();
    m_state = PeluneChoose;
    m_stateTimer = RandInt(40) + kRestAfterBombing;
}

// --- 12: the witch's visit ---

void CPelune::intruderVisit() {
    if (!IntruderBoss) {
        // Only ever chosen with the witch about; without her there is nothing to wait for.
        m_state = PeluneChoose;
        m_stateTimer = kRestAfterVisit;
        return;
    }
    ++m_stateTimer;
    if (m_walkTimer > 1) {
        m_stateTimer = 0;  // still on her way to the spot
        return;
    }
    m_walkTimer = 1;
    m_vx = m_vy = 0;
    // The witch watched through her vertical speed: 2 walking in, 0 standing, negative leaving.
    // Firing only while she stands is how the volleys read as meant: Pelune joins the beam.
    if (IntruderBoss->m_vy == 0) {
        // The witch fires her beam to the right; Pelune faces the same way and adds her wedges.
        SetAnim("RightStop", false);
        if (m_stateTimer > kVisitQuietFrames && m_stateTimer % kVisitVolleyEvery == 0 && !AnySweptThisFrame())
            fireVisitWedges();
    } else if (IntruderBoss->m_vy < 0) {
        m_state = PeluneChoose;
        m_stateTimer = kRestAfterVisit;
    }
}

void CPelune::fireVisitWedges() {
    // Thrown to the left, they turn round and sweep back across the field at up to 6.
    for (int i = 0; i < kVisitVolleyBullets; ++i) {
        const double vy = RandSym(30) * 0.1;
        auto* wedge = new CTama(m_x, CentreY(), kVisitWedgeSpeed, vy, nullptr, TamaWedge);
        wedge->m_ax = kVisitWedgeTurn;
        wedge->m_maxVx = kVisitWedgeTopSpeed;
        wedge->SetAnim("green", false);
        AddBullet(wedge);
    }
}
