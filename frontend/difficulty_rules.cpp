#include "frontend/difficulty_rules.h"

#include "frontend/extras_entries.h"

namespace frontend {

// mended: the practice options came one unlock before the extras entries that
// announce them (the staff roll at a count of 6, Extra at 7, while the entries
// open at 7 and 8), so practice offered the staff roll while its entry still
// said "survive the peaceful staff roll". They now open with their entries.
int offeredDifficultyCount(bool practice, int unlockCount) {
    return (practice && isUnlocked(kExtraPracticeEntry, unlockCount)) ? 5 : 4;
}

int initialDifficultyCursor(int storedLastDifficulty, int entryCount) {
    if (storedLastDifficulty < 0 || storedLastDifficulty >= entryCount) return (entryCount - 1) / 2;
    return storedLastDifficulty;
}

int practiceLineCount(int unlockCount) {
    return isUnlocked(kStaffRollPracticeEntry, unlockCount) ? kPracticeStageLines + 1 : kPracticeStageLines;
}

int selectableStageLines(int cappedProgress, int lineCount) {
    // With 7 lines, progress 0 opens one line, 3 opens four, and 7 gives 8, which is cut to 7.
    const int reachable = cappedProgress + 1;
    return reachable < lineCount ? reachable : lineCount;
}

}  // namespace frontend
