// How Frizel chooses her next attack: never the freeze before the ground is
// half clean, always the freeze at the first choice after that, and then an
// even choice among her three attacks with no attack three times in a row.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "boss_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class FrizelChoice : public BossTest {
protected:
    // A small ground: ten floor cells in one row, everything else wall, so
    // each cleaned cell is ten percent.
    FrizelChoice() {
        fillMap(CellWall);
        for (int column = 10; column < 20; ++column) setCell(column, 15, CellDirty);
        stageMap->prepare(1, 1);
        cleanCells(0);
    }
    void cleanCells(int count) {
        for (int column = 10; column < 20; ++column) setCell(column, 15, column < 10 + count ? CellClean : CellDirty);
        state_.updateCleaning();
    }
    // Lets wandering fire run out (its 301st frame makes the choice) and returns the choice.
    int nextChoice(CFrizel& frizel) {
        frizel.m_pattern = FrizelWanderingFire;
        frizel.m_patternTime = 300;
        state_.bossEntering = nullptr;
        frizel.Update();
        drawQueue.discard();
        clearBullets();
        // The freeze, and only the freeze, opens with the boss entrance.
        EXPECT_EQ(state_.bossEntering, frizel.m_pattern == FrizelFreeze ? &frizel : nullptr);
        return frizel.m_pattern;
    }
};

TEST_F(FrizelChoice, TheSmallGroundCountsTenPercentACell) {
    EXPECT_EQ(state_.cleanableCells, 10);
    cleanCells(4);
    EXPECT_EQ(state_.cleaningRate(), 40);
    cleanCells(5);
    EXPECT_EQ(state_.cleaningRate(), 50);
}

TEST_F(FrizelChoice, NoFreezeBelowHalfThenFreezeAtTheFirstChoice) {
    platform::seedRand(20240601);
    CFrizel* frizel = placeFrizel();
    cleanCells(4);  // 40 %
    std::array<int, 4> below{};
    for (int i = 0; i < 200; ++i) below[std::size_t(nextChoice(*frizel))] += 1;
    EXPECT_EQ(below[FrizelWanderingFire], 0);
    EXPECT_EQ(below[FrizelFreeze], 0);
    EXPECT_GT(below[FrizelStandingFans], 50);
    EXPECT_GT(below[FrizelSplittingShots], 50);

    cleanCells(5);  // exactly 50 %
    EXPECT_EQ(nextChoice(*frizel), FrizelFreeze);
}

TEST_F(FrizelChoice, TheForcedFreezeComesFirstWhateverTheSeed) {
    for (std::uint32_t seed : {1u, 2u, 3u, 77u, 4096u, 123456789u}) {
        platform::seedRand(seed);
        ClearObjectTables();
        stageMap->prepare(1, 1);  // the clearing forgot the cell count
        CFrizel* frizel = placeFrizel();
        cleanCells(3);
        for (int i = 0; i < 7; ++i) ASSERT_NE(nextChoice(*frizel), FrizelFreeze) << seed;
        cleanCells(7);
        EXPECT_EQ(nextChoice(*frizel), FrizelFreeze) << seed;
    }
}

TEST_F(FrizelChoice, AfterTheFirstFreezeTheThreeAttacksComeEvenlyNeverThreeInARow) {
    platform::seedRand(31);
    CFrizel* frizel = placeFrizel();
    cleanCells(6);
    ASSERT_EQ(nextChoice(*frizel), FrizelFreeze);
    std::vector<int> choices = {FrizelFreeze};  // the forced one counts in a run too
    for (int i = 0; i < 3000; ++i) choices.push_back(nextChoice(*frizel));
    std::array<int, 4> counts{};
    for (std::size_t i = 1; i < choices.size(); ++i) counts[std::size_t(choices[i])] += 1;
    EXPECT_EQ(counts[FrizelWanderingFire], 0);
    for (int attack : {FrizelStandingFans, FrizelFreeze, FrizelSplittingShots}) {
        EXPECT_GT(counts[std::size_t(attack)], 850) << attack;
        EXPECT_LT(counts[std::size_t(attack)], 1150) << attack;
    }
    int doubles = 0;
    for (std::size_t i = 2; i < choices.size(); ++i) {
        EXPECT_FALSE(choices[i] == choices[i - 1] && choices[i] == choices[i - 2]) << "choice " << i;
        doubles += choices[i] == choices[i - 1];
    }
    EXPECT_GT(doubles, 0);  // twice in a row is allowed
}

TEST_F(FrizelChoice, FallingBelowHalfAgainStopsTheFreeze) {
    platform::seedRand(5);
    CFrizel* frizel = placeFrizel();
    cleanCells(5);
    ASSERT_EQ(nextChoice(*frizel), FrizelFreeze);
    cleanCells(4);  // dirt bullets soiled the ground again
    for (int i = 0; i < 100; ++i) EXPECT_NE(nextChoice(*frizel), FrizelFreeze);
}

}  // namespace
}  // namespace bosstest
