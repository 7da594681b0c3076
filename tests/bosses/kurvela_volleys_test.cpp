// Kurvela's red volleys: one spread with its difficulty table and the order of
// its draws, the chain of four volley patterns, and the twelve-beat red
// volleys with their skipped and early beats.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "app/sound.h"
#include "kurvela_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Counts volleys by their big bullets: a spread holds exactly one of them, so one big bullet
// stands for one spread and its direction is the spread's direction.
class KurvelaVolleys : public KurvelaTest {
protected:
    // The directions of the spreads fired in one update (one big bullet per spread).
    static std::vector<double> spreadsFired(CKurvela& kurvela) {
        // Bullets from earlier updates go first, so what is found after the single update was
        // fired in it. An empty result means that frame had no beat.
        clearBullets();
        run(kurvela, 1);
        std::vector<double> directions;
        for (CTama* big : bulletsOfKind(TamaBig20)) directions.push_back(direction(*big));
        return directions;
    }
};

// The counts cover only the two random fans. The big bullet comes on top, so difficulty 2 puts 1 +
// 7 + 10 = 18 bullets in the table.
struct SpreadCase {
    int difficulty;
    int middle, small;
};
std::ostream& operator<<(std::ostream& out, const SpreadCase& c) { return out << "difficulty " << c.difficulty; }

class RedSpread : public KurvelaVolleys, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(RedSpread, ABigBulletAndTwoRandomFansInTheirDrawOrder) {
    const SpreadCase& c = GetParam();
    state_.difficulty = c.difficulty;
    CKurvela* kurvela = placeKurvela(200, 300);
    const double a = 0.7;
    struct Shot {
        double vx, vy;
    };
    // The fans are predicted by making the same draws from the same seed: for each bullet first
    // its deviation, then its speed, with the middle fan before the small one. Swapping any two
    // draws in RedSpread shifts all later values and fails the exact comparison below.
    std::vector<Shot> expected;
    platform::seedRand(2718);
    for (int i = 0; i < c.middle; ++i) {
        const double d = RandRealSym(kPi / 8);
        // Draws of 0 to 299 give speeds from 100 x 6 / 500 = 1.2 to 399 x 6 / 500 = 4.788.
        const double s = (RandInt(300) + 100) * 6 / 500.0;
        expected.push_back({s * std::cos(a + d), s * std::sin(a + d)});
    }
    for (int i = 0; i < c.small; ++i) {
        const double d = RandRealSym(kPi / 4);
        // The small fan reaches further down: 100 x 6 / 900 is about 0.67, and the top is 699 x 6
        // / 900 = 4.66.
        const double s = (RandInt(600) + 100) * 6 / 900.0;
        expected.push_back({s * std::cos(a + d), s * std::sin(a + d)});
    }
    // The prediction used up draws, so the generator is wound back before the real spread makes
    // its own.
    platform::seedRand(2718);
    soundStep();
    kurvela->RedSpread(a);
    EXPECT_TRUE(soundRequested(SeShot));

    // The checks go by slot: the big bullet in 0, then the middle fan, then the small one. On
    // difficulty 2 that is slots 1 to 7 and 8 to 17.
    ASSERT_TRUE(bulletTable[0]);
    const CTama& big = *bulletTable[0];
    EXPECT_EQ(big.GetAnim().set(), &animSet(TamaBig20));
    EXPECT_DOUBLE_EQ(big.m_vx, 6 * std::cos(a));
    EXPECT_DOUBLE_EQ(big.m_vy, 6 * std::sin(a));
    EXPECT_EQ(big.GetAnim().blendMode(), int(AnimBlend::Add));
    EXPECT_EQ(big.GetAnim().blendParam(), 128);
    EXPECT_EQ(LiveBulletCount(), 1 + c.middle + c.small);
    for (int i = 0; i < c.middle + c.small; ++i) {
        ASSERT_TRUE(bulletTable[std::size_t(i + 1)]) << i;
        const CTama& bullet = *bulletTable[std::size_t(i + 1)];
        EXPECT_EQ(bullet.GetAnim().set(), &animSet(i < c.middle ? TamaMiddle : TamaSmall)) << i;
        EXPECT_DOUBLE_EQ(bullet.m_vx, expected[std::size_t(i)].vx) << i;
        EXPECT_DOUBLE_EQ(bullet.m_vy, expected[std::size_t(i)].vy) << i;
    }
    for (auto& slot : bulletTable) {
        if (!slot) continue;
        EXPECT_STREQ(slot->GetAnim().wanted(), "red");
        EXPECT_EQ(slot->m_behavior, nullptr);
        EXPECT_DOUBLE_EQ(slot->m_x, 200);
        EXPECT_DOUBLE_EQ(slot->CentreY(), kurvela->CentreY());  // all from her centre
    }
}

// n middle bullets and n x 6 / 4 small ones, n = 4, 6, 7, 8, 9.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, RedSpread,
                         ::testing::Values(SpreadCase{0, 4, 6}, SpreadCase{1, 6, 9}, SpreadCase{2, 7, 10},
                                           SpreadCase{3, 8, 12}, SpreadCase{4, 9, 13}));

// Checks the limits alone, without replaying draws, over 60 volleys around one fixed direction.
// The slack of 1e-12 on the speeds covers rounding, as they are worked out again from the
// velocity.
TEST_F(KurvelaVolleys, FanSpeedsAndSpreadsStayInTheirRanges) {
    state_.difficulty = 3;
    CKurvela* kurvela = placeKurvela();
    platform::seedRand(5);
    for (int volley = 0; volley < 60; ++volley) {
        kurvela->RedSpread(-1.0);
        for (CTama* bullet : bulletsOfKind(TamaMiddle)) {
            EXPECT_GE(speed(*bullet), 1.2 - 1e-12);
            EXPECT_LE(speed(*bullet), 399 * 6 / 500.0 + 1e-12);
            EXPECT_LE(std::fabs(angleGap(direction(*bullet), -1.0)), kPi / 8);
        }
        for (CTama* bullet : bulletsOfKind(TamaSmall)) {
            EXPECT_GE(speed(*bullet), 100 * 6 / 900.0 - 1e-12);
            EXPECT_LE(speed(*bullet), 699 * 6 / 900.0 + 1e-12);
            EXPECT_LE(std::fabs(angleGap(direction(*bullet), -1.0)), kPi / 4);
        }
        // Emptied each round, so the next round looks only at its own volley.
        clearBullets();
    }
}

// The falling sweep uses the same angle from its other end: it starts at baseAngle + pi and turns
// back. For waypoint 0 the rising sweep runs from 0 to 7 pi / 8, the falling one from pi to pi /
// 8.
struct ChainCase {
    int waypoint;
    double baseAngle;  // the first direction of the rising sweep
};
std::ostream& operator<<(std::ostream& out, const ChainCase& c) { return out << "waypoint " << c.waypoint; }

class VolleyChain : public KurvelaVolleys, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(VolleyChain, FourPatternsOfEightVolleysEachThenHerWalk) {
    const ChainCase& c = GetParam();
    platform::seedRand(44);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, c.waypoint);
    begin(*kurvela, KurvelaAimedVolleys);
    // Counts through the state values, so the four patterns must stay consecutive and in playing
    // order in their enum.
    for (int state = KurvelaAimedVolleys; state <= KurvelaAimedAgain; ++state) {
        ASSERT_EQ(kurvela->m_state, state);
        ASSERT_EQ(kurvela->m_stateTimer, 0);
        const double startX = kurvela->m_x;
        std::vector<int> beats;
        // A pattern lasts 211 updates, t = 0 to 210. The last of them already switches the state
        // and clears the timer, which the asserts at the top of the next round rely on.
        for (int t = 0; t < 211; ++t) {
            const std::vector<double> fired = spreadsFired(*kurvela);
            // The first update of each later pattern sets both the drift and the base angle. The
            // opening pattern is left out because she stands still in it.
            if (t == 0 && state != KurvelaAimedVolleys) {
                EXPECT_NEAR(std::hypot(kurvela->m_vx, kurvela->m_vy), 0.5, 1e-12) << "she drifts";
                EXPECT_DOUBLE_EQ(kurvela->m_baseAngle, c.baseAngle) << state;
            }
            if (fired.empty()) continue;
            ASSERT_EQ(fired.size(), 1u) << t;
            beats.push_back(t);
            // Beats are 15 frames apart from frame 90, so t = 90 gives 0 and t = 195 gives 7.
            const int q = (t - 90) / 15;
            double expected = 0;
            if (state == KurvelaRisingSweep) expected = c.baseAngle + q * kPi / 8;
            else if (state == KurvelaFallingSweep) expected = c.baseAngle + kPi - q * kPi / 8;
            else expected = std::atan2(player->CentreY() - kurvela->CentreY(), player->m_x - kurvela->m_x);
            // Compared as a gap between angles, because a sweep can pass pi: from waypoint 3 the
            // rising one ends at pi + 7 pi / 8, which a direction taken from a velocity may report
            // a full turn lower.
            EXPECT_NEAR(angleGap(fired.front(), expected), 0, 1e-9) << "state " << state << " beat " << q;
        }
        EXPECT_EQ(beats, (std::vector<int>{90, 105, 120, 135, 150, 165, 180, 195})) << state;
        if (state == KurvelaAimedVolleys) {
            EXPECT_EQ(kurvela->m_x, startX) << "the aimed volleys open standing";
        } else {
            EXPECT_NE(kurvela->m_x, startX) << "the sweeps open with a drift";
        }
    }
    EXPECT_EQ(kurvela->m_state, KurvelaWalking);
    EXPECT_EQ(kurvela->m_stateTimer, 0);
}

// From the top the sweeps turn through the field below her, from the left
// through the field to her right, and so on.
INSTANTIATE_TEST_SUITE_P(Edges, VolleyChain,
                         ::testing::Values(ChainCase{0, 0}, ChainCase{1, -kPi / 2}, ChainCase{2, kPi / 2},
                                           ChainCase{3, kPi}));

TEST_F(KurvelaVolleys, RedVolleysBeatEveryNinetyFramesWithTwoRestsTwoNarrowAndTwoEarly) {
    platform::seedRand(12);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 0);
    begin(*kurvela, KurvelaRedVolleys);
    std::vector<int> frames, counts;
    int updates = 0;
    while (kurvela->m_state == KurvelaRedVolleys) {
        ASSERT_EQ(kurvela->m_x, kKurvelaWaypoints[0].x) << "she stands through the volleys";
        const std::vector<double> fired = spreadsFired(*kurvela);
        if (!fired.empty()) {
            // Recorded before the counter goes up, so frames count from 0 and the first beat falls
            // on 90.
            frames.push_back(updates);
            counts.push_back(int(fired.size()));
            const double aim = std::atan2(player->CentreY() - kurvela->CentreY(), player->m_x - kurvela->m_x);
            // The number of spreads tells the kind of beat: three make a narrow one, five a wide
            // one. Halving with integers gives 1 or 2, which puts the middle spread on the aim; a
            // wide beat runs from aim - pi / 4 to aim + pi / 4.
            const double step = fired.size() == 3 ? kPi / 32 : kPi / 8;
            const int half = int(fired.size()) / 2;
            for (int i = 0; i < int(fired.size()); ++i)
                EXPECT_NEAR(angleGap(fired[std::size_t(i)], aim + (i - half) * step), 0, 1e-9) << updates;
        }
        ++updates;
        ASSERT_LT(updates, 2000);
    }
    // Beats j = 0 to 11 at k = 90 j (none at 5 and 6, narrow at 2 and 9); after
    // beats 3 and 10 the clock jumps ahead by 22, so the next beat comes 67 frames later.
    EXPECT_EQ(frames, (std::vector<int>{90, 180, 270, 360, 428, 698, 788, 878, 968, 1036}));
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 3, 5, 5, 5, 5, 3, 5, 5}));
    // Thirteen periods of 90 frames less the two jumps of 22, plus one: 1127 updates.
    EXPECT_EQ(updates, 1170 - 2 * 22 + 1);  // and the update that ends it
    EXPECT_EQ(kurvela->m_stateTimer, 0);
}

}  // namespace
}  // namespace bosstest
