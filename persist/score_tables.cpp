// The ranked tables, the practice and special bests, and the pending entry
// that waits for its name.
#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/language.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "persist/score_internal.h"
#include "platform/font.h"

namespace {

// This points at the row inside the score table itself, not at a copy, so a name written through
// it lands where SaveScoreFile picks it up. It changes together with pendingRank: InsertHighScore
// sets both, and clearPendingEntry puts back null and -1.
ScoreRecord* pendingRecord = nullptr;
int pendingRank = -1;

bool validDifficulty(int difficulty) { return difficulty >= 0 && difficulty < kDifficultyRows; }

// Special mode or a difficulty above Extra uses the special row.
bool usesSpecialRow(int difficulty) { return (game && game->specialMode) || difficulty > 4; }

// The special row is chosen before the difficulty is checked, so difficulty 5 reads that row
// instead of giving 0; only negative difficulties reach the later return of 0.
int bestOfSlot(int difficulty, int slot) {
    if (slot < 0 || slot >= kPracticeSlots) return 0;
    const ScoreFile& scores = CurrentScoreFile();
    if (usesSpecialRow(difficulty)) return scores.specialBest[slot].score;
    if (!validDifficulty(difficulty)) return 0;
    return scores.practiceBest[difficulty][slot].score;
}

void copyName(std::array<char, 16>& target, const std::string& name) {
    // Clearing all 16 bytes first removes the tail of a longer earlier name and leaves the NUL in
    // place: of a 20-byte name, 15 bytes are copied and the last stays zero.
    target.fill('\0');
    std::memcpy(target.data(), name.data(), std::min<std::size_t>(name.size(), target.size() - 1));
}

// Special stages leave their own records: times, survival and cleaning rates.
void raiseSpecialRecords(int specialStage) {
    const int frames = ReplayPlayerAge();
    const int rate = game->cleaningRate();
    switch (specialStage) {
        // Subtracting turns "fewer frames" into "larger value", which suits a record that only
        // rises: 3000 frames give 2147480647, and a faster 2900 give 2147480747.
        case 0: RaiseSpecialRecord(SpecialFastest0, 2147483647 - frames); break;
        case 2: RaiseSpecialRecord(SpecialCleanRate2, rate); break;
        case 3:
            RaiseSpecialRecord(SpecialCleanRate3, rate);
            RaiseSpecialRecord(SpecialSurvival3, frames);
            break;
        case 4:
            RaiseSpecialRecord(SpecialCleanRate4, rate);
            RaiseSpecialRecord(SpecialSurvival4, frames);
            break;
        default: break;
    }
}

// Returns true after raising the error, so callers must leave at once or they would dereference
// the null pointer.
bool pendingMissing() {
    if (pendingRecord) return false;
    game->fatalError(tr("ネームエントリーエラー"), kErrorCaption);
    return true;
}

}  // namespace

void persist::clearPendingEntry() {
    pendingRecord = nullptr;
    pendingRank = -1;
}

int PracticeBest(int difficulty, int slot) { return bestOfSlot(difficulty, slot); }

int ScoreToBeat(int difficulty) {
    if (game && game->practice) return bestOfSlot(difficulty, game->stage);
    if (!validDifficulty(difficulty)) return 0;
    return CurrentScoreFile().highScores[difficulty][0].score;
}

const HighScoreTableRows& HighScoreTable(int difficulty) {
    return CurrentScoreFile().highScores[std::clamp(difficulty, 0, kDifficultyRows - 1)];
}

bool InsertHighScore(HighScoreTableRows& table, int score, int stage, std::int64_t date, double fps) {
    // Ties go above: the newest of equal scores ranks first.
    const auto place = std::find_if(table.begin(), table.end(), [&](const ScoreRecord& r) { return r.score <= score; });
    // All ten scores are higher, so the table and any earlier pending entry stay untouched. Empty
    // rows hold 0 and therefore accept any score from 0 up.
    if (place == table.end()) return false;
    // Shifts the lower rows down by one and drops the last. With 500, 300, 200 a new 300 takes
    // index 1, and the older 300 moves to index 2.
    std::move_backward(place, table.end() - 1, table.end());
    *place = ScoreRecord{score, stage, date, fps, {}};
    pendingRecord = &*place;
    pendingRank = int(place - table.begin());
    return true;
}

void StorePracticeBest(std::array<ScoreRecord, kPracticeSlots>& row, int score, int slot, std::int64_t date,
                       double fps) {
    if (slot < 0 || slot >= kPracticeSlots) return;
    // Only a strictly better stored score blocks the write, so a tie takes the new date and frame
    // rate.
    if (row[slot].score > score) return;
    row[slot] = ScoreRecord{score, slot, date, fps, {}};
    SaveScoreFile();
}

bool RecordRunResult(int difficulty, int score, int stage, std::int64_t date, double fps) {
    // Runs before the 100-point test, so a low-scoring special run still raises its records. It
    // also needs the caller's stage, which may be replaced below.
    if (game->specialMode) raiseSpecialRecords(stage);
    const bool staffRollPractice = game->staffRollStage && game->practice;
    // A practised staff roll skips the 100-point minimum and is filed under the game's current
    // stage.
    if (staffRollPractice) {
        stage = game->stage;
        if (game->specialMode && game->lives >= 0) RaiseProgress(5, stage);
    } else if (score < 100) {
        return false;
    }
    ScoreFile& scores = persist::mutableScoreFile();
    if (game->practice) {
        if (game->specialMode || difficulty >= 5) StorePracticeBest(scores.specialBest, score, stage, date, fps);
        else if (validDifficulty(difficulty)) StorePracticeBest(scores.practiceBest[difficulty], score, stage, date, fps);
        return false;
    }
    if (!validDifficulty(difficulty)) return false;
    // Changes memory only; the file is written once SetPendingName commits the name.
    return InsertHighScore(scores.highScores[difficulty], score, stage, date, fps);
}

bool HasPendingEntry() { return pendingRecord != nullptr; }

int PendingRank() { return pendingRank; }

void SetPendingName(const std::string& sjisName, bool commit) {
    if (pendingMissing()) return;
    copyName(pendingRecord->name, sjisName);
    // Without commit the entry stays pending, so the name can be set again.
    if (!commit) return;
    persist::clearPendingEntry();
    SaveScoreFile();
}

void DrawScoreLine(const ScoreRecord& record, int x, int y, int rank) {
    if (rank < 0) rank = pendingRank;
    platform::drawString(x, y, score_file::formatScoreLine(record, rank), platform::makeColor(255, 255, 255), -1);
}

void DrawPendingScoreLine(int x, int y) {
    if (pendingMissing()) return;
    DrawScoreLine(*pendingRecord, x, y, pendingRank);
}
