/*
 * Pure functions that turn an unlock count, a stored choice or a progress value into entry counts
 * and cursor limits, holding no state of their own.
 */
#include "frontend/difficulty_rules.h"

namespace frontend {

namespace {
constexpr int kExtraPracticeUnlock = 7;
constexpr int kStaffRollPracticeUnlock = 6;
}  // namespace

int offeredDifficultyCount(bool practice, int unlockCount) {
    return (practice && unlockCount >= kExtraPracticeUnlock) ? 5 : 4;
}

int initialDifficultyCursor(int storedLastDifficulty, int entryCount) {
    if (storedLastDifficulty < 0 || storedLastDifficulty >= entryCount) return (entryCount - 1) / 2;
    return storedLastDifficulty;
}

int practiceLineCount(int unlockCount) {
    return unlockCount >= kStaffRollPracticeUnlock ? kPracticeStageLines + 1 : kPracticeStageLines;
}

int selectableStageLines(int cappedProgress, int lineCount) {
    // With 7 lines, progress 0 opens one line, 3 opens four, and 7 gives 8, which is cut to 7.
    const int reachable = cappedProgress + 1;
    return reachable < lineCount ? reachable : lineCount;
}

}  // namespace frontend
