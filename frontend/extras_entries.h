// The eleven rewards of the extras screen (OMAKE) and the texts it shows for
// them: the list lines, the unlock condition, the description and the
// records of the special stages. Nothing here draws or reads the score file,
// so every text can be checked on made-up progress.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/types.h"

namespace frontend {

constexpr int kExtrasEntryCount = 11;
constexpr int kSpecialStageCount = 5;
// The two entries that announce practice options of the difficulty screen.
constexpr int kStaffRollPracticeEntry = 6;  // "survive the peaceful staff roll"
constexpr int kExtraPracticeEntry = 7;      // "clear Extra's Pelune stage"

// One reward. Texts are Shift-JIS; the description holds one or two lines
// split at '\n'.
struct ExtrasEntry {
    std::string name;
    std::string description;
    std::string condition;
    int specialStage = -1;  // -1 none, 0-4 the special stage it starts
    std::string picture;    // viewer picture path, empty for none
};

// The table, built on first use.
const ExtrasEntry& extrasEntry(int index);

// A viewer shows its picture; its stage value is not used.
bool isPictureViewer(const ExtrasEntry& entry);
// An entry with a stage and no picture starts that special stage.
bool startsSpecialStage(const ExtrasEntry& entry);
// Entries below the unlock count are unlocked.
bool isUnlocked(int index, int unlockCount);

// What the score file holds about the special stages, as the screen shows it.
struct SpecialStandings {
    std::array<int, kSpecialStageCount> bestScores{};  // specialBest score of each stage
    std::array<int, 6> records{};                      // specialRecords (SpecialRecordIndex order)
};

// A text at a place on the screen, in a colour.
struct ScreenText {
    int x = 0;
    int y = 0;
    std::string text;  // Shift-JIS
    platform::Color colour = 0;
};

// The list line of an entry: its name, or "？？？？？？" while locked.
ScreenText extrasListLine(int index, int cursor, int unlockCount);
// Everything below the list for the entry under the cursor: the unlock
// condition, then the description and, for a special stage, its records.
std::vector<ScreenText> extrasPanel(int cursor, int unlockCount, const SpecialStandings& standings);

}  // namespace frontend
