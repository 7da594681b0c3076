// Which difficulties and practice lines the difficulty screen offers, and
// where its cursor starts.
#include <gtest/gtest.h>

#include "frontend/difficulty_rules.h"

namespace {

struct StartCase {
    int stored;
    int entries;
    int expected;
};

TEST(InitialDifficultyCursor, KeepsAnOfferedStoredValueAndFallsBackToTheMiddle) {
    const StartCase cases[] = {
        {0, 4, 0}, {3, 4, 3}, {2, 4, 2},
        {4, 4, 1},    // Extra stored, four entries: Normal
        {-1, 4, 1},   // nothing stored yet: Normal
        {-128, 4, 1}, // the most negative signed byte
        {127, 4, 1},
        {4, 5, 4},    // Extra is offered in practice
        {5, 5, 2},    // five entries: Hard
        {-1, 5, 2},
        {0, 1, 0}, {4, 1, 0},
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(frontend::initialDifficultyCursor(c.stored, c.entries), c.expected)
            << "stored " << c.stored << " of " << c.entries;
}

// Entry 7 (Extra practice) is unlocked from a count of 8.
TEST(OfferedDifficultyCount, AddsExtraOnlyInPracticeOnceItsExtrasEntryIsUnlocked) {
    EXPECT_EQ(frontend::offeredDifficultyCount(false, 11), 4);
    EXPECT_EQ(frontend::offeredDifficultyCount(true, 7), 4);
    EXPECT_EQ(frontend::offeredDifficultyCount(true, 8), 5);
    EXPECT_EQ(frontend::offeredDifficultyCount(true, 1), 4);
}

// Entry 6 (staff-roll practice) is unlocked from a count of 7.
TEST(PracticeLineCount, GainsTheStaffRollOnceItsExtrasEntryIsUnlocked) {
    EXPECT_EQ(frontend::practiceLineCount(1), 7);
    EXPECT_EQ(frontend::practiceLineCount(6), 7);
    EXPECT_EQ(frontend::practiceLineCount(7), 8);
    EXPECT_EQ(frontend::practiceLineCount(11), 8);
}

TEST(SelectableStageLines, OpensOneLineBeyondTheProgressUpToAllLines) {
    EXPECT_EQ(frontend::selectableStageLines(0, 7), 1);  // nothing cleared: stage 1 only
    EXPECT_EQ(frontend::selectableStageLines(3, 7), 4);
    EXPECT_EQ(frontend::selectableStageLines(5, 7), 6);  // capped progress of an unfinished run
    EXPECT_EQ(frontend::selectableStageLines(6, 7), 7);
    EXPECT_EQ(frontend::selectableStageLines(7, 7), 7);
    EXPECT_EQ(frontend::selectableStageLines(6, 8), 7);  // the staff roll needs progress 7
    EXPECT_EQ(frontend::selectableStageLines(7, 8), 8);
}

}  // namespace
