// CGame bookkeeping: scores, extra lives, continues, difficulty tables, mode changes.
#include <gtest/gtest.h>

#include <climits>

#include "app/game.h"

namespace {

// Code that reaches the game through the global pointer sees this test's own state_. The
// destructor clears the pointer before state_ is destroyed, so it doesn't dangle between tests.
class GameState : public ::testing::Test {
protected:
    GameState() { game = &state_; }
    ~GameState() override { game = nullptr; }
    CGame state_;
};

TEST_F(GameState, SetScoreBelowTheBestKeepsTheBest) {
    state_.hiScore = 500;
    state_.setScore(200);
    EXPECT_EQ(state_.score, 200);
    EXPECT_EQ(state_.hiScore, 500);
}

// 450 + 100 = 550 passes the best of 500, which follows at once. stageScoreGained takes the 100
// points added, not the new score.
TEST_F(GameState, AddScoreRaisesTheBestInTheSameCall) {
    state_.hiScore = 500;
    state_.score = 450;
    state_.addScore(100);
    EXPECT_EQ(state_.score, 550);
    EXPECT_EQ(state_.hiScore, 550);
    EXPECT_EQ(state_.stageScoreGained, 100);
}

// Three continues are granted; the fifth round, with four used, would give -1 without the floor at
// 0.
TEST_F(GameState, ContinuesLeftNeverGoesNegative) {
    const int expected[] = {3, 2, 1, 0, 0};
    for (int used = 0; used < 5; ++used) {
        state_.continuesUsed = used;
        EXPECT_EQ(state_.continuesLeft(), expected[used]) << "continuesUsed " << used;
    }
}

struct ExtendCase {
    int difficulty;
    int pointItems;
    int expected;
};

// A threshold that has been reached counts as used: at difficulty 1, exactly 100 items already
// point to 200. Past the last threshold (6400 there, 25600 at difficulty 4) the result is INT_MAX,
// which stands for no further extra life.
TEST_F(GameState, NextExtendIsTheFirstThresholdAboveThePointItems) {
    const ExtendCase cases[] = {
        {1, 35, 100},   {1, 0, 100},       {1, 100, 200},   {1, 6399, 6400}, {1, 6400, INT_MAX},
        {0, 49, 50},    {0, 50, 100},      {2, 150, 300},   {3, 300, 600},   {4, 25599, 25600},
        {4, 25600, INT_MAX},
    };
    for (const ExtendCase& c : cases) {
        state_.difficulty = c.difficulty;
        state_.pointItems = c.pointItems;
        state_.updateNextExtend();
        EXPECT_EQ(state_.nextExtend, c.expected) << "difficulty " << c.difficulty << ", items " << c.pointItems;
    }
}

// Three items at difficulty 1 would otherwise give 100, so INT_MAX can come only from the staff
// roll flag.
TEST_F(GameState, StaffRollStageHasNoFurtherExtraLife) {
    state_.staffRollStage = true;
    state_.difficulty = 1;
    state_.pointItems = 3;
    state_.updateNextExtend();
    EXPECT_EQ(state_.nextExtend, INT_MAX);
}

// The arguments are 10 plus their column, so the result names the column picked. byDifficulty4 has
// no fifth column, and difficulty 4 falls back to column 2, not to the last one.
TEST_F(GameState, ByDifficultyPicksTheColumnOfTheDifficulty) {
    for (int d = 0; d < 5; ++d) {
        state_.difficulty = d;
        EXPECT_EQ(state_.byDifficulty(10, 11, 12, 13, 14), 10 + d);
        EXPECT_EQ(state_.byDifficulty4(10, 11, 12, 13), d == 4 ? 12 : 10 + d) << "Extra takes the Hard value";
    }
    state_.staffRollStage = true;
    state_.difficulty = 3;
    EXPECT_EQ(state_.byDifficulty(10, 11, 12, 13, 14), 10) << "the staff roll plays at the Easy values";
}

// Difficulty 9 has no column. The call still returns, with 0, and leaves the error in a flag, so a
// caller goes on running with that 0.
TEST_F(GameState, InvalidDifficultyIsFatal) {
    state_.difficulty = 9;
    EXPECT_EQ(state_.byDifficulty(10, 11, 12, 13, 14), 0);
    EXPECT_TRUE(state_.fatalErrorRaised);
}

// changeMode clears subState and subFrame whatever its flag says; the flag decides about modeFrame
// alone. In setSubState the flag decides about subFrame instead, so the two flags aren't
// interchangeable.
TEST_F(GameState, ChangeModeResetsTheStepAndOptionallyTheFrame) {
    state_.modeFrame = 42;
    state_.subState = 3;
    state_.subFrame = 9;
    state_.changeMode(GameMode::Title, false);
    EXPECT_EQ(state_.mode, int(GameMode::Title));
    EXPECT_EQ(state_.modeFrame, 42);
    EXPECT_EQ(state_.subState, 0);
    EXPECT_EQ(state_.subFrame, 0);
    state_.changeMode(GameMode::StagePlay, true);
    EXPECT_EQ(state_.modeFrame, 0);
    state_.subFrame = 5;
    state_.setSubState(2, false);
    EXPECT_EQ(state_.subState, 2);
    EXPECT_EQ(state_.subFrame, 5);
    state_.setSubState(4, true);
    EXPECT_EQ(state_.subFrame, 0);
}

// 2 of 3 cells is 66.67 percent and must read 66: rounding up could show 100 before the last cell
// is done.
TEST_F(GameState, CleaningRateRoundsDown) {
    state_.cleanableCells = 3;
    state_.cleanedCells = 2;
    EXPECT_EQ(state_.cleaningRate(), 66);
    state_.cleanedCells = 3;
    EXPECT_EQ(state_.cleaningRate(), 100);
}

TEST_F(GameState, TrackTitlesAreDistinctFileNamesThatFit) {
    for (int i = 0; i < kTrackCount; ++i) {
        EXPECT_FALSE(state_.trackTitles[i].empty());
        EXPECT_LE(state_.trackTitles[i].size(), 127u);
        EXPECT_EQ(state_.trackTitles[i].find('/'), std::string::npos);
        // Comparing with the earlier titles covers each pair once.
        for (int j = 0; j < i; ++j) EXPECT_NE(state_.trackTitles[i], state_.trackTitles[j]);
    }
}

}  // namespace
