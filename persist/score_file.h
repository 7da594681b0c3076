// The score file "global.dat": ranked high scores, practice and special-stage
// bests, how far each difficulty has been played and which music has been
// heard. Read once at start-up; every change that matters is written back at
// once (whole file, through a temporary file and a rename). Also FinishRun,
// the end of every recorded or replayed run.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of a score table, practice row or special row. In memory and on
// disk the same 40 bytes (little-endian).
struct ScoreRecord {
    std::int32_t score = 0;      // 0 = empty slot
    std::int32_t stage = 0;      // stage reached (0-based), -1 = cleared; practice/special: the slot
    std::int64_t date = 0;       // seconds since 1970-01-01 UTC when the run ended
    double fps = 0;              // average frames per second of the run
    std::array<char, 16> name{}; // NUL-terminated, at most 15 characters (Shift-JIS)
};
static_assert(sizeof(ScoreRecord) == 40, "a score record is 40 bytes on disk");

constexpr int kDifficultyRows = 5;       // Easy, Normal, Hard, Lunatic, Extra
constexpr int kHighScoreRanks = 10;
constexpr int kPracticeSlots = 9;        // stages 0-6, 7 the staff roll, 8 never written
constexpr int kSpecialSlots = 9;         // special stages 0-4 used
constexpr int kSpecialRecordCount = 6;
constexpr int kProgressPositions = 16;   // 0-4 difficulties, 5 peaceful staff roll
constexpr int kMusicFlagBytes = 32;
constexpr std::size_t kScoreFileBytes = 4285;

using HighScoreTableRows = std::array<ScoreRecord, kHighScoreRanks>;

// Everything global.dat holds, in file order.
struct ScoreFile {
    std::array<std::int32_t, kProgressPositions> stageProgress{};
    std::array<std::uint8_t, kMusicFlagBytes> musicHeard{};
    std::array<HighScoreTableRows, kDifficultyRows> highScores{};
    std::array<std::array<ScoreRecord, kPracticeSlots>, kDifficultyRows> practiceBest{};
    std::array<std::uint8_t, kDifficultyRows> finalStageFlags{};
    std::array<ScoreRecord, kSpecialSlots> specialBest{};
    std::array<std::int32_t, kSpecialRecordCount> specialRecords{};
};

// Indices of ScoreFile::specialRecords.
enum SpecialRecordIndex : int {
    SpecialCleanRate2 = 0,     // best cleaning rate of special stage 2
    SpecialCleanRate3 = 1,     // best cleaning rate of special stage 3
    SpecialSurvival3 = 2,      // longest survival in special stage 3 (frames)
    SpecialFastest0 = 3,       // 2147483647 - fewest frames in special stage 0; 0 = none
    SpecialCleanRate4 = 4,     // best cleaning rate of special stage 4
    SpecialSurvival4 = 5,      // longest survival in special stage 4 (frames)
};

// The pure codec: bytes to records and back, no files and no game state.
namespace score_file {

// What a read found. A short or damaged file loads every whole block it holds;
// the rest keeps its zero defaults.
struct ParseResult {
    ScoreFile data;
    int blocksRead = 0;       // whole blocks taken from the bytes (0-7)
    bool complete = false;    // all seven blocks were present
    bool oversized = false;   // bytes beyond the 4285 the file should hold (ignored)
    std::string problem;      // empty, or what was wrong ("short file: 3 of 7 blocks", ...)
};
ParseResult parseScoreFile(const std::uint8_t* bytes, std::size_t size);
ParseResult parseScoreFile(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> serializeScoreFile(const ScoreFile& data);

// "score_backup_before_ver%.2f.dat" for the version (1.1 gives ..._ver1.10.dat).
std::string backupName(double version);

// The table line "%2d %-*s %8dpts(%c) %s %s" (Shift-JIS) for a record and a
// 0-based rank; empty records read "(NO ENTRY)", "-----" and "--------".
std::string formatScoreLine(const ScoreRecord& record, int rank);

}  // namespace score_file

// --- The game's score file (the file "global.dat" in the player folder) ---

// At start-up with the program version: loads the file (missing = zero
// defaults) and makes the one-time backup of this version.
void LoadScoreFile(double version);
// Rewrites global.dat from memory. False when it could not be written (the
// previous file is then left as it was).
bool SaveScoreFile();
// The last save failed: the tables and flags in memory are ahead of the file
// (the next save writes them all). The screens after a run say so.
bool ScoreFileUnsaved();
// The whole in-memory file (views and tests).
const ScoreFile& CurrentScoreFile();
// Forgets everything in memory (zero tables, no pending entry, flags clear).
void ResetScoreFile();

// Progress of a difficulty (0-4) or the peaceful staff roll (5).
int QueryProgress(int position, bool capped);
void RaiseProgress(int position, int value);
void MarkFinalStage(int difficulty);

// Music-room flags (tracks 0-10; other numbers are ignored / false).
void MarkMusicHeard(int track);
bool IsMusicHeard(int track);
bool MusicHeard(int track);  // same as IsMusicHeard

// A special record only ever rises. A stored value out of its range
// (negative, or a cleaning rate above 100) is damage and reads as 0.
void RaiseSpecialRecord(int index, int value);
int GetSpecialRecord(int index);

// Best practice score of a slot; the special row in special mode or for a difficulty above 4.
int PracticeBest(int difficulty, int slot);
// The score a new run must beat (the top entry, or the practice/special best of the current stage).
int ScoreToBeat(int difficulty);
// The 10 records of a difficulty's table, best first (difficulty clamped to 0-4).
const HighScoreTableRows& HighScoreTable(int difficulty);

// Enters a finished run: special records, practice bests or the high-score
// table. True when a new high-score entry waits for its name.
bool RecordRunResult(int difficulty, int score, int stage, std::int64_t date, double fps);
// Places a score in a table (ties above older equal scores). True when it
// entered; the new record becomes the pending entry. Nothing is written yet.
bool InsertHighScore(HighScoreTableRows& table, int score, int stage, std::int64_t date, double fps);
// Keeps the better of the stored and the new practice score (ties replace) and saves.
void StorePracticeBest(std::array<ScoreRecord, kPracticeSlots>& row, int score, int slot, std::int64_t date,
                       double fps);

// The pending entry: the record just inserted that still waits for its name.
bool HasPendingEntry();
int PendingRank();  // 0-9, or -1 when none
// Copies the name (at most 15 bytes); with commit the entry is done and the
// file saved. Without a pending entry: fatal error "ネームエントリーエラー".
void SetPendingName(const std::string& sjisName, bool commit);
// Draws a table line in white with the default font; a negative rank means the pending entry's rank.
void DrawScoreLine(const ScoreRecord& record, int x, int y, int rank);
// Draws the pending entry's line (fatal error without one).
void DrawPendingScoreLine(int x, int y);

// The end of every live or replayed run: finishes the replay, enters the
// result and picks the next screen (ScoreNameEntry, ReplaySavePrompt or
// ReplayList). With record clear the caller picks the next screen itself.
void FinishRun(bool cleared, bool record);
