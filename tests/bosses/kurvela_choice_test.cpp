// How Kurvela chooses her attack on arriving: the red volleys never at 30 %
// or less and always first past it, the final attack alone past 80 %, the
// boss entrance for those two, and no attack twice in a row.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "kurvela_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class KurvelaChoice : public KurvelaTest {
protected:
    // Lets her arrive and stand long enough to choose; returns the choice.
    int nextChoice(CKurvela& kurvela) {
        begin(kurvela, KurvelaWalking);
        kurvela.m_stateTimer = 91;
        kurvela.m_vx = kurvela.m_vy = 0;
        state_.bossEntering = nullptr;
        run(kurvela, 1);
        const int choice = kurvela.m_state;
        EXPECT_EQ(kurvela.m_stateTimer, 0);
        const bool announced = choice == KurvelaRedVolleys || choice == KurvelaFinal;
        EXPECT_EQ(state_.bossEntering, announced ? &kurvela : nullptr) << "choice " << choice;
        return choice;
    }
};

TEST_F(KurvelaChoice, SheWaitsNinetyFramesStandingBeforeChoosing) {
    setRate(50);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 0);
    begin(*kurvela, KurvelaWalking);
    kurvela->m_stateTimer = 1;  // already there: no walk, only the wait
    for (int frame = 1; frame < 90; ++frame) {
        run(*kurvela, 1);
        ASSERT_EQ(kurvela->m_state, KurvelaWalking) << frame;
    }
    run(*kurvela, 1);
    EXPECT_NE(kurvela->m_state, KurvelaWalking);
}

struct RateCase {
    int rate;
    std::set<int> choices;  // what may come, after a possible first forced pick
    int first;              // the forced first choice, or -1
};
std::ostream& operator<<(std::ostream& out, const RateCase& c) { return out << c.rate << " %"; }

class ChoiceByRate : public KurvelaChoice, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ChoiceByRate, OnlyTheAttacksOfTheRateAndNeverTwiceInARow) {
    const RateCase& c = GetParam();
    setRate(c.rate);
    platform::seedRand(606);
    CKurvela* kurvela = placeKurvela();
    if (c.first >= 0) {
        EXPECT_EQ(nextChoice(*kurvela), c.first);
    }
    std::map<int, int> counts;
    int previous = c.first;  // a forced pick counts: the next one must not repeat it either
    for (int i = 0; i < 600; ++i) {
        const int choice = nextChoice(*kurvela);
        ASSERT_TRUE(c.choices.count(choice)) << "choice " << choice;
        if (c.choices.size() > 1) {
            ASSERT_NE(choice, previous) << i;
        }
        previous = choice;
        counts[choice] += 1;
    }
    for (int choice : c.choices) EXPECT_GT(counts[choice], 600 / int(c.choices.size()) / 2) << choice;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ChoiceByRate,
    ::testing::Values(RateCase{0, {KurvelaLaserStar, KurvelaWedgeSpirals, KurvelaAimedVolleys}, -1},
                      RateCase{30, {KurvelaLaserStar, KurvelaWedgeSpirals, KurvelaAimedVolleys}, -1},
                      RateCase{31,
                               {KurvelaLaserStar, KurvelaWedgeSpirals, KurvelaAimedVolleys, KurvelaRedVolleys},
                               KurvelaRedVolleys},
                      RateCase{80,
                               {KurvelaLaserStar, KurvelaWedgeSpirals, KurvelaAimedVolleys, KurvelaRedVolleys},
                               KurvelaRedVolleys},
                      RateCase{81, {KurvelaFinal}, KurvelaFinal}, RateCase{100, {KurvelaFinal}, -1}));

TEST_F(KurvelaChoice, TheRedVolleysComeFirstWhenTheRatePassesThirtyWhateverTheSeed) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u, 31337u, 4000000000u}) {
        platform::seedRand(seed);
        ClearObjectTables();
        stageMap->prepare(1, 1);  // the clearing forgot the cell count
        CKurvela* kurvela = placeKurvela();
        setRate(30);
        for (int i = 0; i < 9; ++i) ASSERT_NE(nextChoice(*kurvela), KurvelaRedVolleys) << seed;
        setRate(31);
        EXPECT_EQ(nextChoice(*kurvela), KurvelaRedVolleys) << seed;
        // Granted once: afterwards it is one of four, and never twice running.
        EXPECT_NE(nextChoice(*kurvela), KurvelaRedVolleys) << seed;
    }
}

TEST_F(KurvelaChoice, PastEightyPercentTheFinalAttackAloneAlternatesWithHerWalks) {
    setRate(81);
    platform::seedRand(8);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 1);
    std::vector<int> states;
    int previous = KurvelaWalking;
    for (int frame = 0; frame < 6000; ++frame) {
        run(*kurvela, 1);
        if (kurvela->m_state != previous) states.push_back(kurvela->m_state);
        previous = kurvela->m_state;
        clearBullets();
    }
    ASSERT_GE(states.size(), 6u);
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(states[i], i % 2 == 0 ? KurvelaFinal : KurvelaWalking) << i;
}

TEST_F(KurvelaChoice, StateThreeIsNeverChosen) {
    setRate(60);
    platform::seedRand(3);
    CKurvela* kurvela = placeKurvela();
    for (int i = 0; i < 2000; ++i) ASSERT_NE(nextChoice(*kurvela), KurvelaUnused);
}

}  // namespace
}  // namespace bosstest
