// The unlock rules read from made-up progress: Extra on the title and the
// count of extras rewards.
#include <gtest/gtest.h>

#include <array>

#include "frontend/unlocks.h"

namespace {

// Progress as global.dat would hold it, with the capped reading of the score
// file: at most 5 until the final-stage flag of the position is set.
struct FakeProgress {
    std::array<int, 6> stored{};
    std::array<bool, 6> finalStageSeen{};
    std::array<int, 6> specialRecords{};

    frontend::ProgressQueries queries() const {
        return {[this](int position, bool capped) {
                    if (position > 5) return 0;
                    const int value = stored[position];
                    return (capped && !finalStageSeen[position]) ? std::min(value, 5) : value;
                },
                [this](int index) { return specialRecords[index]; }};
    }
    void finished(int position, int value) {
        stored[position] = value;
        finalStageSeen[position] = true;
    }
};

TEST(ExtraUnlock, NeedsSomeDifficultyPlayedThroughItsLastStage) {
    FakeProgress progress;
    EXPECT_FALSE(frontend::isExtraUnlockedBy(progress.queries()));
    progress.stored[2] = 7;  // flag clear: the capped reading is 5
    EXPECT_FALSE(frontend::isExtraUnlockedBy(progress.queries()));
    progress.finished(2, 6);
    EXPECT_FALSE(frontend::isExtraUnlockedBy(progress.queries()));
    progress.finished(2, 7);
    EXPECT_TRUE(frontend::isExtraUnlockedBy(progress.queries()));
}

TEST(ExtraUnlock, IgnoresTheExtraCourseAndThePeacefulStaffRoll) {
    FakeProgress progress;
    progress.finished(4, 7);
    progress.finished(5, 7);
    EXPECT_FALSE(frontend::isExtraUnlockedBy(progress.queries()));
}

TEST(UnlockCount, FollowsTheRewardChainStepByStep) {
    FakeProgress progress;
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 1);
    progress.stored[1] = 6;  // Kurvela cleared on Normal (uncapped progress 6)
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 3);
    progress.finished(1, 7);  // Normal played through: Extra appears
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 4);
    progress.finished(4, 1);  // Extra stage 1 cleared
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 5);
    progress.finished(3, 4);  // Lunatic Zenkira
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 6);
    progress.finished(5, 1);  // survived the peaceful staff roll
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 7);
    progress.finished(4, 3);
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 8);
    progress.finished(4, 6);
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 9);
    progress.specialRecords[0] = 89;
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 9);
    progress.specialRecords[0] = 90;
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 10);
    progress.specialRecords[1] = 90;
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 11);
}

TEST(UnlockCount, ExtraProgressUsesTheCappedReadingUntilItsFinalStage) {
    FakeProgress progress;
    progress.finished(0, 7);
    progress.finished(3, 7);
    progress.finished(5, 1);
    progress.stored[4] = 6;  // flag clear: capped 5 passes the "3" test, uncapped 6 passes the "6" test
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 9);
    progress.stored[4] = 5;
    EXPECT_EQ(frontend::unlockCountBy(progress.queries()), 8);
}

}  // namespace
