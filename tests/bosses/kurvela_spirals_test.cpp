// Kurvela's wedge spirals and the delayed bullets (seeds) her wedges and
// purple rings leave behind: the spirals' schedule and difficulty table, the
// wedge leaving its spiral, a seed's life from its fade-in to its release,
// and the seeds of one carrier all leaving together.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "kurvela_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Follows a seed from the carrier that lays it to the frame it flies off. The spiral test updates
// the boss alone and checks the wedges at birth; the other tests build a wedge, purple bullet or
// seed by hand and need no boss. What ties them together is m_value, the release age: a carrier
// passes on what is left of its own, so seeds laid at different ages come due together. That last
// point is tested with whole table passes, because it depends on the order in which bullets are
// updated.
class KurvelaSpirals : public KurvelaTest {};

struct SpiralCase {
    int difficulty;
    int wedges;
};
std::ostream& operator<<(std::ostream& out, const SpiralCase& c) { return out << "difficulty " << c.difficulty; }

class WedgeSpirals : public KurvelaSpirals, public ::testing::WithParamInterface<SpiralCase> {};

TEST_P(WedgeSpirals, ThreeSpiralsTurningInAlternateWaysThenARest) {
    const SpiralCase& c = GetParam();
    state_.difficulty = c.difficulty;
    platform::seedRand(17);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 2);
    begin(*kurvela, KurvelaWedgeSpirals);
    std::vector<int> when;  // k of each spiral
    int updates = 0;
    while (kurvela->m_state == KurvelaWedgeSpirals) {
        clearBullets();
        // Her position is taken before the update and compared after it, so even one step of drift
        // is caught in the frame it happens.
        const double x = kurvela->m_x, y = kurvela->m_y;
        run(*kurvela, 1);
        const int k = updates++ - 90;
        ASSERT_LT(updates, 3000);
        // Still for her first 90 frames, while each spiral unwinds and through the rest.
        if (k < 0 || k % 400 >= 200 || k >= 1200) {
            EXPECT_EQ(kurvela->m_x, x) << k;
            EXPECT_EQ(kurvela->m_y, y) << k;
        }
        const auto shots = allOf<CTurnShot>();
        if (shots.empty()) continue;
        when.push_back(k);
        const double spin = k == 600 ? -0.015 : 0.015;
        ASSERT_EQ(int(shots.size()), c.wedges) << k;
        for (int i = 0; i < c.wedges; ++i) {
            const CTurnShot& shot = *shots[std::size_t(i)];
            // The spiral starts at angle 0 and is not aimed at the player; 6 wedges lie 60 degrees
            // apart.
            const double a = 2 * kPi * i / c.wedges;
            EXPECT_DOUBLE_EQ(shot.m_theta, a) << i;
            EXPECT_DOUBLE_EQ(shot.m_spin, spin) << k;
            EXPECT_DOUBLE_EQ(shot.m_radialFactor, 100);
            EXPECT_DOUBLE_EQ(shot.m_originX, kurvela->m_x);
            EXPECT_DOUBLE_EQ(shot.m_originY, kurvela->CentreY());
            EXPECT_EQ(shot.m_preBehavior, kurvela::wedge);
            EXPECT_EQ(shot.m_value, 400);
            EXPECT_EQ(shot.GetAnim().set(), &animSet(TamaWedge));
            EXPECT_STREQ(shot.GetAnim().wanted(), "blue");
            EXPECT_DOUBLE_EQ(shot.GetAnim().angle(), a);
            EXPECT_TRUE(shot.m_faceMotion) << "a wedge points where it flies";
        }
    }
    // A spiral comes 200 frames into each round of 400, just as her drift stops. No new round
    // begins at 1200.
    EXPECT_EQ(when, (std::vector<int>{200, 600, 1000}));
    EXPECT_EQ(updates, 1490 + 1);  // and the update that ends it
    EXPECT_EQ(kurvela->m_stateTimer, 0);
}

// (6, 10, 12, 14, 15) wedges a spiral.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, WedgeSpirals,
                         ::testing::Values(SpiralCase{0, 6}, SpiralCase{1, 10}, SpiralCase{2, 12},
                                           SpiralCase{3, 14}, SpiralCase{4, 15}));

struct SeedingCase {
    int difficulty;
    bool purple;
    int seeds;
};
std::ostream& operator<<(std::ostream& out, const SeedingCase& c) {
    return out << (c.purple ? "purple" : "wedge") << " difficulty " << c.difficulty;
}

class Seeding : public KurvelaSpirals, public ::testing::WithParamInterface<SeedingCase> {};

TEST_P(Seeding, ACarrierSeedsAtItsIntervalUntilSixtyFramesBeforeTheRelease) {
    const SeedingCase& c = GetParam();
    state_.difficulty = c.difficulty;
    CTama* carrier = nullptr;
    if (c.purple) {
        carrier = new CTama(240, 240, 0.01, 0, kurvela::purple, TamaBig);
        carrier->m_value = 300;
    } else {
        carrier = new CTurnShot(240, 240, 0.5, 0, 0.001, kurvela::wedge, TamaWedge);  // a slow, small spiral
        carrier->m_value = 400;
    }
    AddBullet(carrier);
    platform::seedRand(90);
    // Only the carrier is updated, so the seeds stay as they were laid. The set makes each one
    // checked once, at the carrier age where it appears.
    std::set<const CTama*> counted;
    for (int age = 0; age < 500; ++age) {
        // The next random direction is read ahead by drawing from the generator and then putting
        // its state back. The carrier draws the same number, so a seed laid in this update must
        // hold it. This works only while the direction is the carrier's first draw of the update.
        const auto saved = platform::gameRandom();
        const double nextDirection = RandRealTo(2 * kPi);
        platform::gameRandom() = saved;
        carrier->Update();
        drawQueue.discard();
        for (auto& slot : bulletTable) {
            if (!slot || slot.get() == carrier || counted.count(slot.get())) continue;
            counted.insert(slot.get());
            EXPECT_EQ(slot->m_behavior, kurvela::seed);
            // The later a seed is laid, the shorter its wait: a wedge with 400 gives its seed 380
            // at age 20 but 80 at age 320.
            EXPECT_EQ(slot->m_value, carrier->m_value - age) << age;
            EXPECT_DOUBLE_EQ(slot->m_param, nextDirection) << age;
            EXPECT_DOUBLE_EQ(slot->m_x, carrier->m_x - carrier->m_vx) << "where the carrier was, age " << age;
            EXPECT_EQ(slot->GetAnim().set(), &animSet(TamaSmall));
            EXPECT_EQ(slot->m_vx, 0);
            EXPECT_EQ(slot->m_vy, 0);
        }
    }
    // Age 0 lays nothing. A wedge with an interval of 20 therefore seeds at 20, 40 and so on to
    // 320, which makes 16, and a purple bullet with an interval of 40 seeds from 40 to 200, which
    // makes 5.
    EXPECT_EQ(int(counted.size()), c.seeds);
}

// Wedges every (20, 10, 10, 10, 10) frames below age 340, purple bullets every
// (40, 20, 20, 20, 20) below age 240.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, Seeding,
                         ::testing::Values(SeedingCase{0, false, 16}, SeedingCase{1, false, 33},
                                           SeedingCase{3, false, 33}, SeedingCase{4, false, 33},
                                           SeedingCase{0, true, 5}, SeedingCase{2, true, 11},
                                           SeedingCase{4, true, 11}));

TEST_F(KurvelaSpirals, ASeedShrinksIntoPlaceFadesInWaitsAndSpeedsOff) {
    const double p = 2.0;
    auto* seed = new CTama(100, 100, 0, 0, kurvela::seed, TamaSmall);
    seed->m_value = 250;
    seed->m_param = p;
    AddBullet(seed);
    ASSERT_EQ(seed->m_state, 0) << "a seed with no velocity lives by its behaviour";
    seed->Update();
    EXPECT_FALSE(seed->m_canHit);
    EXPECT_STREQ(seed->GetAnim().wanted(), "red");
    EXPECT_EQ(seed->GetAnim().scale(), 0);
    for (int age = 1; age < 60; ++age) {
        seed->Update();
        // The seed is about 4.93 times its size at age 1, 3 times at age 30 and 1.07 times at age
        // 59, so the step to exactly 1 at age 60 is hardly seen.
        ASSERT_DOUBLE_EQ(seed->GetAnim().scale(), 5 - 4.0 * age / 60) << age;
        ASSERT_EQ(seed->GetAnim().blendMode(), int(AnimBlend::Alpha));
        // This is integer division: age 30 gives 64 and age 59 gives 125.
        ASSERT_EQ(seed->GetAnim().blendParam(), age * 128 / 60) << age;
        ASSERT_FALSE(seed->m_canHit);
    }
    seed->Update();  // age 60
    EXPECT_TRUE(seed->m_canHit);
    EXPECT_EQ(seed->GetAnim().scale(), 1);
    EXPECT_EQ(seed->GetAnim().blendMode(), int(AnimBlend::None));
    for (int age = 61; age < 250; ++age) {
        seed->Update();
        ASSERT_EQ(seed->m_x, 100) << age;
        ASSERT_EQ(seed->CentreY(), 100) << age;
    }
    seed->Update();  // age 250: released
    EXPECT_EQ(seed->m_behavior, nullptr);
    // The limits are magnitudes, hence the fabs: cos(2) is about -0.42, so m_maxVx is about 0.83
    // while m_vx ends near -0.83.
    EXPECT_DOUBLE_EQ(seed->m_maxVx, std::fabs(2 * std::cos(p)));
    EXPECT_DOUBLE_EQ(seed->m_maxVy, std::fabs(2 * std::sin(p)));
    for (int i = 0; i < 160; ++i) seed->Update();
    EXPECT_NEAR(seed->m_vx, 2 * std::cos(p), 1e-9);
    EXPECT_NEAR(seed->m_vy, 2 * std::sin(p), 1e-9);
    EXPECT_LT(seed->m_x, 100) << "it left toward its direction";
    EXPECT_GT(seed->CentreY(), 100);
    drawQueue.discard();
}

TEST_F(KurvelaSpirals, AnEarlyReleaseStillWaitsForTheFadeIn) {
    auto* seed = new CTama(100, 100, 0, 0, kurvela::seed, TamaSmall);
    seed->m_value = 10;  // no carrier makes one this short, but a seed must still settle first
    seed->m_param = 0;
    AddBullet(seed);
    // Ages 0 to 60 take 61 updates. The release age of 10 is long past by then, yet the seed is
    // held: it leaves at its m_value or at age 61, whichever is later.
    for (int age = 0; age <= 60; ++age) seed->Update();
    EXPECT_EQ(seed->m_behavior, kurvela::seed);
    seed->Update();  // 61: the first frame it may leave
    EXPECT_EQ(seed->m_behavior, nullptr);
    drawQueue.discard();
}

TEST_F(KurvelaSpirals, AllSeedsOfACarrierLeaveInTheFrameItsAgeReachesItsRelease) {
    state_.difficulty = 2;
    platform::seedRand(4);
    auto* carrier = new CTama(240, 240, 0.2, 0.1, kurvela::purple, TamaBig);  // slow: it stays on the field
    carrier->m_value = 300;
    AddBullet(carrier);  // slot 0: its seeds come after it in the table
    std::map<CTama*, int> released;  // seed -> carrier age in the pass it started moving
    for (int pass = 0; pass < 320; ++pass) {
        // Read before the pass, because the carrier's own update advances its age.
        const int carrierAge = carrier->m_age;
        // A new seed sits behind the carrier in the table, so it gets its first update in the pass
        // that laid it. One laid at carrier age 220 has m_value 80 and reaches age 80 just as the
        // carrier reaches 300. If its first update waited for the next pass, it would leave one
        // frame late.
        UpdateBulletTable();
        drawQueue.discard();
        for (auto& slot : bulletTable) {
            if (!slot || slot.get() == carrier || released.count(slot.get())) continue;
            if (slot->m_behavior == nullptr) released[slot.get()] = carrierAge;
        }
    }
    EXPECT_EQ(released.size(), 11u);  // every 20 frames from 20 to 220
    for (const auto& [seed, age] : released) EXPECT_EQ(age, 300);
}

TEST_F(KurvelaSpirals, AWedgeLeavesItsSpiral240PixelsOutAndFliesStraightOn) {
    auto* shot = new CTurnShot(240, 240, 100, 0.3, 0.015, kurvela::wedge, TamaWedge);
    shot->m_value = 400;
    AddBullet(shot);
    int frames = 0;
    while (shot->m_orbit) {
        // The spiral may overshoot 240 by less than one step, so 2 pixels of slack are allowed
        // while it is still turning.
        ASSERT_LE(shot->m_radius, 240 + 2) << frames;
        shot->Update();
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_GT(shot->m_radius, 240);
    EXPECT_EQ(shot->m_offMargin, shot->m_width);
    // The velocity held when the spiral ends becomes the straight flight, so twenty more updates
    // must leave it unchanged.
    const double vx = shot->m_vx, vy = shot->m_vy;
    const double radius = shot->m_radius;
    for (int i = 0; i < 20; ++i) {
        shot->Update();
        ASSERT_DOUBLE_EQ(shot->m_vx, vx);
        ASSERT_DOUBLE_EQ(shot->m_vy, vy);
    }
    EXPECT_EQ(shot->m_radius, radius) << "no more spiral steps";
    drawQueue.discard();
}

}  // namespace
}  // namespace bosstest
