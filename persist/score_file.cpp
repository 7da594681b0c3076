// The in-memory score file: progress, music flags and special records, with
// the rule that every change that matters is written back at once.
#include "persist/score_file.h"
#include "persist/score_internal.h"

#include <algorithm>

#include "app/game.h"
#include "platform/file.h"
#include "platform/system.h"

namespace {

constexpr const char* kScoreFileName = "global.dat";
// global.dat is 4285 bytes; a file many times that is no score file.
constexpr std::size_t kScoreFileLimit = 64 * 1024;
constexpr int kPeacefulStaffRoll = 5;  // progress position without a final-stage byte in the file

ScoreFile scores;
// A save failed: memory holds records or flags the file lacks, written at the next save.
bool unsavedChanges = false;
// Final-stage flag of progress position 5: memory only, clear at every start.
bool peacefulFinalFlag = false;

bool finalFlagSet(int position) {
    return position == kPeacefulStaffRoll ? peacefulFinalFlag : scores.finalStageFlags[position] != 0;
}

void setFinalFlag(int position) {
    if (position == kPeacefulStaffRoll) peacefulFinalFlag = true;
    else scores.finalStageFlags[position] = 1;
}

bool validPosition(int position) { return position >= 0 && position <= kPeacefulStaffRoll; }

// A progress beyond the last stage proves the final stage was reached; the
// flag is set (and written) the first time anyone looks.
void noteFinalStageReached(int position) {
    if (scores.stageProgress[position] > 6 && !finalFlagSet(position)) {
        setFinalFlag(position);
        SaveScoreFile();
    }
}

// Times and survivals are never negative, cleaning rates never above 100 %.
bool specialRecordInRange(int index, int value) {
    if (value < 0) return false;
    const bool cleaningRate = index == SpecialCleanRate2 || index == SpecialCleanRate3 || index == SpecialCleanRate4;
    return !cleaningRate || value <= 100;
}

void makeBackup(double version, const std::vector<std::uint8_t>& original) {
    const std::string backup = platform::playerFile(score_file::backupName(version));
    if (platform::fileExists(backup)) return;
    if (!platform::writeFileAtomic(backup, original))
        platform::logLine(sjis("スコアファイルのバックアップを作成できませんでした\n"));
}

}  // namespace

void LoadScoreFile(double version) {
    ResetScoreFile();
    const auto bytes = platform::readFile(platform::playerFile(kScoreFileName), kScoreFileLimit);
    if (!bytes) return;
    const score_file::ParseResult parsed = score_file::parseScoreFile(*bytes);
    scores = parsed.data;
    if (!parsed.problem.empty()) platform::logLine("global.dat: " + parsed.problem + "\n");
    makeBackup(version, *bytes);
}

bool SaveScoreFile() {
    const auto bytes = score_file::serializeScoreFile(scores);
    unsavedChanges = !platform::writeFileAtomic(platform::playerFile(kScoreFileName), bytes);
    if (unsavedChanges) platform::logLine(sjis("スコアファイルの書き込みに失敗しました\n"));
    return !unsavedChanges;
}

bool ScoreFileUnsaved() { return unsavedChanges; }

const ScoreFile& CurrentScoreFile() { return scores; }

ScoreFile& persist::mutableScoreFile() { return scores; }

void ResetScoreFile() {
    scores = ScoreFile{};
    unsavedChanges = false;
    peacefulFinalFlag = false;
    persist::clearPendingEntry();
}

int QueryProgress(int position, bool capped) {
    if (!validPosition(position)) return 0;
    noteFinalStageReached(position);
    const int stored = scores.stageProgress[position];
    if (capped && !finalFlagSet(position)) return std::min(stored, 5);
    return stored;
}

void RaiseProgress(int position, int value) {
    if (!validPosition(position) || value > 7) return;
    noteFinalStageReached(position);
    const int stored = scores.stageProgress[position];
    const int current = finalFlagSet(position) ? stored : std::min(stored, 5);
    if (current < value) {
        scores.stageProgress[position] = value;
        SaveScoreFile();
    }
}

void MarkFinalStage(int difficulty) {
    if (difficulty < 0 || difficulty >= kDifficultyRows) return;
    if (scores.finalStageFlags[difficulty] != 0) return;
    scores.finalStageFlags[difficulty] = 1;
    SaveScoreFile();
}

void MarkMusicHeard(int track) {
    if (track < 0 || track >= kTrackCount) return;
    // mended: a flag whose save failed used to stay out of the file for good,
    // since hearing the track again changed nothing; now it tries again.
    if (scores.musicHeard[track] != 0 && !unsavedChanges) return;
    scores.musicHeard[track] = 1;
    SaveScoreFile();
}

bool IsMusicHeard(int track) { return track >= 0 && track < kTrackCount && scores.musicHeard[track] != 0; }

bool MusicHeard(int track) { return IsMusicHeard(track); }

void RaiseSpecialRecord(int index, int value) {
    if (index < 0 || index >= kSpecialRecordCount) return;
    if (value <= GetSpecialRecord(index)) return;
    scores.specialRecords[index] = value;
    SaveScoreFile();
}

// mended: a damaged record (negative, or a rate above 100 %) reads as no
// record, so it neither shows nonsense, unlocks anything nor blocks a real one.
int GetSpecialRecord(int index) {
    if (index < 0 || index >= kSpecialRecordCount) return 0;
    const int stored = scores.specialRecords[index];
    return specialRecordInRange(index, stored) ? stored : 0;
}
