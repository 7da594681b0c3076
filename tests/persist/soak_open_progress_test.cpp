// The soak's game folder starts as a player who has been everywhere, so its
// random runs reach every stage, every boss, Extra and the staff roll from
// the practice menu. Loaded as the game loads it at start-up.
#include <gtest/gtest.h>

#include "frontend/difficulty_rules.h"
#include "frontend/unlocks.h"
#include "persist/persist_fixture.h"
#include "soak_folder.h"

namespace {

using SoakOpenProgress = persist_test::GameFolder;

TEST_F(SoakOpenProgress, OpensEveryRewardEveryPracticeStageAndExtra) {
    soak::GameFolder soakFolder(folder_.path(), true);
    soakFolder.writeEverythingOpen();
    LoadScoreFile(kProgramVersion);
    const int unlocks = ComputeUnlockCount();
    EXPECT_EQ(unlocks, 11);
    EXPECT_TRUE(IsExtraUnlocked());
    EXPECT_EQ(frontend::offeredDifficultyCount(true, unlocks), 5);  // Extra in practice
    const int lines = frontend::practiceLineCount(unlocks);
    EXPECT_EQ(lines, frontend::kPracticeStageLines + 1);  // the staff roll line too
    for (int difficulty = 0; difficulty < 5; ++difficulty)
        EXPECT_EQ(frontend::selectableStageLines(QueryProgress(difficulty, true), lines), lines) << difficulty;
}

}  // namespace
