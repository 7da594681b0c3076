// Replays: every run is recorded into replay/tmp in the player folder (a header at the start,
// one stage record per stage, a trailer when saved) and any recording plays
// back exactly: each stage restores its seed and starting values, and the
// recorded buttons replace the player's during stage play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::int32_t kReplayFormatId = 286402;
constexpr int kMaxStageFrames = 65535;  // a stage reaching this many frames stops the recording
// The largest replay read: a stage record of 65535 frames is at most about
// 192 KiB, and 16 MiB holds some eighty of them, far more than a run plays.
constexpr std::size_t kReplayFileLimit = 16 * 1024 * 1024;

// What the game itself can record. A replay holding anything else is damaged
// (or made up) and is refused before any of it reaches the game.
namespace replay_limits {
constexpr double kOldestVersion = 1.0;      // no version of the game is older
constexpr int kLastStage = 7;               // the staff roll
constexpr int kMaxStages = kLastStage + 1;  // a whole run starts each stage once
constexpr int kMaxFrames = kMaxStageFrames - 1;  // a longer stage stops the recording and is never saved
constexpr int kMaxLives = 99;               // far above what extends give; the side panel shows two digits
constexpr int kMaxGauge = 3000;             // the player's full gauge
constexpr int kMaxPointItems = 99999999;    // far above a run's items, far below any overflow
constexpr int kMaxSeed = 268435454;         // the stage loader draws seeds 0 to this
constexpr int kMaxCleaningRate = 100;       // a whole run's staff roll keeps its rate as its points
}  // namespace replay_limits

// File offset 0, 24 bytes.
struct ReplayHeader {
    char magic[8] = {'k', 'd', 'u', 's', 't', 'y', 0, 0};  // written, never checked
    double version = 0;                  // program version that recorded the file
    std::int32_t formatId = kReplayFormatId;
    std::int32_t reserved = 0;
};
static_assert(sizeof(ReplayHeader) == 24);

// The 28-byte head of a stage record (followed by n duration bytes and the input runs).
struct StageHead {
    std::int32_t stage = 0;
    std::int32_t stagePoints = 0;  // the staff roll outside practice: its cleaning rate
    std::int32_t gauge = 0;        // the player's gauge at the stage start
    std::int32_t seed = 0;
    std::int32_t frames = 0;       // n
    std::int32_t lives = 0;
    std::int32_t pointItems = 0;
};
static_assert(sizeof(StageHead) == 28);

// The last 64 bytes of a saved replay.
struct ReplayTrailer {
    std::int32_t totalScore = 0;
    std::int32_t difficulty = 0;      // 0-4, 5 = special stage
    std::int32_t recordedFrames = 0;
    std::int32_t recordedMs = 0;
    std::int32_t stageCount = 0;
    std::int32_t startingLives = 0;
    char name[16] = {};
    std::int64_t date = 0;
    std::uint8_t cleared = 0;
    std::uint8_t reserved[3] = {};
    std::int32_t weekday = 0;
    std::int32_t practiceStage = -1;
    std::int32_t reserved2 = 0;
};
static_assert(sizeof(ReplayTrailer) == 64);

// Why the recording stopped (save refusal).
// NotWritable: the recording could not be created or written (the player folder
// cannot be written, or the disk is full).
enum class ReplayStopReason : int { Recording = 0, TooLong = 1, NotWritable = 2, Continued = 3 };

// The pure codec: bytes to replay and back, no files and no game state.
namespace replay_format {

struct InputRun {
    std::uint8_t length;  // 1-255
    std::uint8_t input;
};
// Runs over equal consecutive inputs; a run longer than 255 is split into pairs.
std::vector<InputRun> makeInputRuns(const std::uint8_t* inputs, std::size_t frames);

std::vector<std::uint8_t> encodeHeader(const ReplayHeader& header);
// Head, frames duration bytes, input runs (head.frames must equal the array sizes).
std::vector<std::uint8_t> encodeStageRecord(const StageHead& head, const std::uint8_t* durations,
                                            const std::uint8_t* inputs);
std::vector<std::uint8_t> encodeTrailer(const ReplayTrailer& trailer);

// One stage record as read: the inputs expanded to one byte per frame.
struct StageData {
    StageHead head;
    std::vector<std::uint8_t> durations;
    std::vector<std::uint8_t> inputs;
    std::size_t endOffset = 0;  // file offset just after the record
};

enum class ReadError {
    None,
    TooShort,        // not even a header and a trailer
    WrongFormat,     // format identifier is not 286402
    NewerVersion,    // recorded by a newer program
    BadDifficulty,   // trailer difficulty outside 0-5
    BadStageCount,   // trailer claims more stages than the file can hold, or a negative count
    Truncated,       // a stage record runs past the trailer or the end of the file
    BadFrameCount,   // negative, or more frames than a saved stage can hold
    BadRuns,         // run lengths overshoot the stage's frames
    Unreadable,      // the file could not be opened
    BadStageIndex,   // a stage record's stage outside 0-7
    BadStageValues,  // lives, gauge, point items, seed or points the game cannot record
    BadTrailer,      // starting lives, practice stage, weekday or score the game cannot record
    OlderVersion,    // a version older than any the game ever was
};
// English description for logs and the verifier.
const char* describe(ReadError error);

// Header check of the game: format id 286402 and a version not newer than ours.
ReadError checkVersion(const std::uint8_t* bytes, std::size_t size, double programVersion);

// The header at the start and the trailer in the last 64 bytes. False when
// the bytes cannot hold both (the outputs are then left untouched).
bool decodeHeaderAndTrailer(const std::uint8_t* bytes, std::size_t size, ReplayHeader& header, ReplayTrailer& trailer);

// Reads one stage record at offset, never past limit (the trailer start).
// Zero-length runs are skipped; a run overshooting the frames is BadRuns; a
// head the game could not have written is BadStageIndex or BadStageValues.
ReadError readStageRecord(const std::uint8_t* bytes, std::size_t limit, std::size_t offset, StageData& out);

// Whether a trailer holds only what the game writes (BadDifficulty, BadTrailer).
ReadError checkTrailer(const ReplayTrailer& trailer);

// A whole saved replay, every value checked against what the game records.
struct Replay {
    ReplayHeader header;
    std::vector<StageData> stages;
    ReplayTrailer trailer;
};
ReadError parseReplay(const std::uint8_t* bytes, std::size_t size, double programVersion, Replay& out);
ReadError parseReplay(const std::vector<std::uint8_t>& bytes, double programVersion, Replay& out);

}  // namespace replay_format

// --- The game's recording and playback ---

// Starts a recording (empty name, livePlay set) or a playback (a name in
// the player's replay/, a path containing ":\" or '/', or with demoPlay set the title
// demo "<name>.dat" in the data folder). Playback skips the first skipStages
// records and adds their points to the score. A playback whose file is
// missing, of another version or damaged is refused (false, ReplayOpenRefusal
// tells why, nothing of the file reaches the game); a recording that cannot
// be created lets the run go on unrecorded (it cannot be saved).
bool OpenReplay(const std::string& name, int skipStages);
// Why the last playback was refused (Shift-JIS, for the screen); empty when it started.
const std::string& ReplayOpenRefusal();
// The player's words for a replay that cannot be played (Shift-JIS).
std::string ReplayRefusalText(replay_format::ReadError error);
// The recording start of the difficulty screen and the extras menu: OpenReplay("", 0).
bool StartRecording();
// The title demo index 0-2 ("demo1".."demo3"): sets the play flags, opens it
// at normal speed and starts stage 0.
bool StartTitleDemo(int index);

// Called by the stage loader with the seed it drew; playback replaces it. Nonzero: the run has ended.
int StageStartHook(int& seed);
// Playback: reads the next stage record into memory and sets the stage's starting values.
int ReadStageRecord(int& seed);
// Called by CInput once per stage-play frame. Records (live) or substitutes (playback).
int ReplayFrameInput(int value, int elapsedMs);
// End of a stage in live play: writes the stage record (nothing once the recording stopped).
void WriteStageRecord(int stagePoints);
// Appends the trailer and renames replay/tmp to path. True when the rename worked.
bool SaveReplayAs(const std::string& path);
// Closes the recording and deletes replay/tmp (declined save, refusal, exit).
void DiscardTempReplay();
// Closes any open replay without deleting anything.
void CloseReplay();
bool ReplayFileOpen();

// 0 normal ("通常モード"), 1 slowdown reproduction.
void SetPlaybackSpeedMode(int mode);
int PlaybackSpeedMode();

// Save refusal text (Shift-JIS) for the current stop reason; empty when the replay can be saved.
std::string ReplaySaveRefusal();
ReplayStopReason replayStopReason();
// The continue of the pause screens ends the recording here.
void SetReplayStopReason(ReplayStopReason reason);

// The slot path the replay list chose (ReplayPath("NN.rep")), used by the replay name entry.
void SetReplaySaveTarget(const std::string& path);
const std::string& ReplaySaveTarget();

// Stage records read in this playback (skipped ones included).
int ReplayStagesRead();
// Playback: recorded frames of the current stage not yet played.
int ReplayFramesLeftInStage();

// The trailer being filled (recording) or read (playback).
const ReplayTrailer& CurrentReplayTrailer();
void SetReplayCleared(bool cleared);

// Frames per second of the recording over its last 64-frame block (HUD during playback).
extern int recordedSpeed;

// The player's m_gauge and m_age as the replay and the score file see them
// (the global player; tests may bind other counters, nullptr unbinds).
void BindReplayPlayer(int* gauge, const int* age);
int ReplayPlayerGauge();
int ReplayPlayerAge();

// For the replay list: whether a file opens and has a version we can play,
// and the summary its info panel shows. Paths follow OpenReplay's rule.
std::string ReplayPath(const std::string& name);
// The player's replay folder (a game path), where the list looks and the slots are saved.
std::string ReplayFolder();
bool CheckReplayVersion(const std::string& path);
struct ReplayStageSummary {
    int stage = 0;
    int stagePoints = 0;
    int frames = 0;
    int milliseconds = 0;  // sum of the recorded durations
};
struct ReplaySummary {
    ReplayHeader header;
    ReplayTrailer trailer;
    std::vector<ReplayStageSummary> stages;
};
// Empty when the file is missing, refused or damaged; error (when given) tells which.
std::optional<ReplaySummary> ReadReplaySummary(const std::string& path, replay_format::ReadError* error = nullptr);
