// The rules of the difficulty and practice screen that do not draw: which
// entries are offered, where the cursor starts, which stage lines open.
#pragma once

namespace frontend {

constexpr int kExtraEntry = 4;
constexpr int kPracticeStageLines = 7;  // stages 1-7
constexpr int kStaffRollLine = 7;       // the eighth line, once unlocked

// Entries of DifficultySelect: Easy to Lunatic, plus Extra in practice once
// the extras entry that announces Extra practice is unlocked.
int offeredDifficultyCount(bool practice, int unlockCount);
// Where the cursor starts: the stored last difficulty, or the middle entry
// ((count - 1) / 2: Normal of four, Hard of five) when the stored value is
// negative or not offered.
int initialDifficultyCursor(int storedLastDifficulty, int entryCount);
// Lines of the practice stage list: seven stages, and the staff roll once the
// extras entry that announces it is unlocked.
int practiceLineCount(int unlockCount);
// Lines that may be chosen: one more than the stages played on that
// difficulty (capped progress), at most every line.
int selectableStageLines(int cappedProgress, int lineCount);

}  // namespace frontend
