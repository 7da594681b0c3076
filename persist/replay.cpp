// Recording and playback of runs: opening, the stage starts and the frame
// input. Files are written straight into ./replay/tmp while recording and
// read whole into memory for playback.
#include "persist/replay.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "objects/player.h"
#include "persist/replay_state.h"
#include "persist/score_file.h"
#include "platform/file.h"
#include "platform/timer.h"

int recordedSpeed = 0;

namespace {

constexpr std::size_t kTrailerBytes = sizeof(ReplayTrailer);
constexpr int kLastStageIndex = 7;  // the staff roll

// The player's gauge and frame counter; tests bind their own.
int* boundGauge = nullptr;
const int* boundAge = nullptr;
int gaugeWithoutPlayer = 0;

// Returns a reference because startRecording and ReadStageRecord assign through it. A bound
// counter wins over the player; with neither, the write lands in gaugeWithoutPlayer instead of
// going through a null pointer.
int& playerGauge() {
    if (boundGauge) return *boundGauge;
    return player ? player->m_gauge : gaugeWithoutPlayer;
}

int stageBeingStarted = 0;

// The file ends in the trailer; stage records never reach into it.
std::size_t recordsLimit(const persist::ReplaySession& s) { return s.playbackBytes.size() - kTrailerBytes; }

bool writeBytes(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fwrite may merely fill the stream's buffer, so the flush is what lets a full disk show up as
    // a failure of this record. It runs even after a short write.
    return std::fflush(file) == 0 && ok;
}

// Mode "wb" empties an earlier recording at the same path. The folder is made first because fopen
// does not create one.
bool openForRecording(const std::string& path) {
    platform::makeFolder(ReplayFolder());
    persist::replaySession().recordingFile = std::fopen(platform::diskPath(path).c_str(), "wb");
    return persist::replaySession().recordingFile != nullptr;
}

void startRecording() {
    persist::ReplaySession& s = persist::replaySession();
    s.trailer = ReplayTrailer{};
    // The special stage is stored as difficulty 5 but played as 4. startPlayback undoes this: a
    // stored 5 turns specialMode on and lowers the difficulty to 4 again.
    if (game->specialMode) {
        s.trailer.difficulty = 5;
        game->difficulty = 4;
    } else {
        s.trailer.difficulty = game->difficulty;
    }
    game->lives = 5;
    s.trailer.startingLives = 5;
    s.trailer.practiceStage = game->practice ? game->stage : -1;
    game->recordWeekday = platform::localTime().weekday;
    s.trailer.weekday = game->recordWeekday;
    playerGauge() = 1000;
    game->pointItems = 0;
    game->rulesVersion = game->version;
    ReplayHeader header;
    header.version = game->version;
    // A null file makes writeBytes fail, so a run whose recording could not be created is marked
    // damaged here too.
    if (!writeBytes(s.recordingFile, replay_format::encodeHeader(header))) s.recordingDamaged = true;
}

// Adds without the undefined behaviour of a signed overflow (damaged files).
int wrappingAdd(int a, int b) { return int(unsigned(a) + unsigned(b)); }

// Advances readOffset record by record and takes nothing but the points into the game. Skipping
// two records worth 1200 and 800 raises the score from 0 to 2000 and stagesRead to 2; lives, gauge
// and seed come from the record ReadStageRecord reads next.
void skipStages(int count) {
    persist::ReplaySession& s = persist::replaySession();
    replay_format::StageData stage;
    for (int i = 0; i < count; ++i) {
        if (replay_format::readStageRecord(s.playbackBytes.data(), recordsLimit(s), s.readOffset, stage) !=
            replay_format::ReadError::None)
            return;  // the first stage to play then reports the damage
        game->score = wrappingAdd(game->score, stage.head.stagePoints);
        s.readOffset = stage.endOffset;
        ++s.stagesRead;
    }
}

// Reads the replay and sets the run's values from its trailer. False after a fatal error.
bool startPlayback(const std::string& path, int skip) {
    persist::ReplaySession& s = persist::replaySession();
    auto bytes = platform::readFile(path);
    if (!bytes) {
        game->fatalError(tr("リプレイファイルがオープンできません"), kErrorCaption);
        return false;
    }
    s.playbackBytes = std::move(*bytes);
    const auto versionCheck = replay_format::checkVersion(s.playbackBytes.data(), s.playbackBytes.size(), game->version);
    // At least 24 + 64 = 88 bytes are required. recordsLimit subtracts the trailer size from an
    // unsigned size, which would wrap to a huge limit for a shorter file.
    if (s.playbackBytes.size() < sizeof(ReplayHeader) + kTrailerBytes || versionCheck != replay_format::ReadError::None) {
        s.playbackBytes.clear();
        game->fatalError(tr("リプレイファイルのバージョンが違います"), kErrorCaption);
        return false;
    }
    ReplayHeader header;
    replay_format::decodeHeaderAndTrailer(s.playbackBytes.data(), s.playbackBytes.size(), header, s.trailer);
    if (s.trailer.difficulty < 0 || s.trailer.difficulty > 5) {
        s.playbackBytes.clear();
        game->fatalError(tr("不正な難易度です"), kErrorCaption);
        return false;
    }
    s.playbackOpen = true;
    s.playbackVersion = header.version;
    s.readOffset = sizeof(ReplayHeader);
    s.stagesRead = 0;
    game->difficulty = s.trailer.difficulty;
    game->lives = s.trailer.startingLives;
    game->practice = s.trailer.practiceStage >= 0;
    game->recordWeekday = s.trailer.weekday;
    game->specialMode = game->difficulty >= 5;
    if (game->specialMode) game->difficulty = 4;
    // Playback takes the version from the file, where a recording takes the running program's.
    game->rulesVersion = s.playbackVersion;
    // A skip that reaches the stage count is ignored: with three stages, 2 leaves the last one to
    // play, but 3 starts from the first.
    if (skip != 0 && skip < s.trailer.stageCount) skipStages(skip);
    return true;
}

}  // namespace

persist::ReplaySession& persist::replaySession() {
    static ReplaySession session;
    return session;
}

void BindReplayPlayer(int* gauge, const int* age) {
    boundGauge = gauge;
    boundAge = age;
}

int ReplayPlayerGauge() { return playerGauge(); }

int ReplayPlayerAge() {
    if (boundAge) return *boundAge;
    return player ? player->m_age : 0;
}

bool ReplayFileOpen() {
    const persist::ReplaySession& s = persist::replaySession();
    return s.recordingFile != nullptr || s.playbackOpen;
}

// Can be called with nothing open. The trailer and the stop reason survive the close; OpenReplay
// sets the stop reason anew.
void CloseReplay() {
    persist::ReplaySession& s = persist::replaySession();
    if (s.recordingFile) std::fclose(s.recordingFile);
    s.recordingFile = nullptr;
    s.playbackOpen = false;
    s.playbackBytes.clear();
    // clear alone keeps the capacity, so this asks for the memory of the whole file to be
    // released.
    s.playbackBytes.shrink_to_fit();
    s.stageRecordPending = false;
}

bool OpenReplay(const std::string& name, int skip) {
    const std::string path = game->demoPlay ? name + ".dat" : ReplayPath(name);
    CloseReplay();
    persist::ReplaySession& s = persist::replaySession();
    s.stopReason = ReplayStopReason::Recording;
    s.recordingDamaged = false;
    s.frameIndex = 0;
    s.stageFrames = 0;
    recordedSpeed = 0;
    // mended: a recording that cannot be created no longer ends the game; the run is played unrecorded.
    if (game->livePlay && !openForRecording(path)) s.stopReason = ReplayStopReason::NotWritable;
    game->continuesUsed = 0;
    // Must come before startPlayback, which adds the points of skipped stages to the score.
    game->score = 0;
    if (game->livePlay) startRecording();
    else if (!startPlayback(path, skip)) return false;
    // Comes last because it needs the difficulty and the score that the start of the recording or
    // playback has just set.
    game->hiScore = std::max(ScoreToBeat(game->difficulty), game->score);
    return true;
}

int ReplayStagesRead() { return persist::replaySession().stagesRead; }

int ReplayFramesLeftInStage() {
    const persist::ReplaySession& s = persist::replaySession();
    return std::max(0, s.stageFrames - s.frameIndex);
}

bool StartRecording() { return OpenReplay("", 0); }

// Returns 0 on success and 1 when there is no stage to play. The game's values and readOffset
// change after the checks have passed, so a refused record leaves them as they were.
int ReadStageRecord(int& seed) {
    persist::ReplaySession& s = persist::replaySession();
    if (!s.playbackOpen) return 1;
    replay_format::StageData stage;
    if (replay_format::readStageRecord(s.playbackBytes.data(), recordsLimit(s), s.readOffset, stage) !=
        replay_format::ReadError::None)
        return 1;  // past the last record, or a damaged one: the run ends here
    if (stage.head.stage < 0 || stage.head.stage > kLastStageIndex) return 1;
    game->stage = stage.head.stage;
    game->lives = stage.head.lives;
    game->pointItems = stage.head.pointItems;
    playerGauge() = stage.head.gauge;
    seed = stage.head.seed;
    s.stageFrames = stage.head.frames;
    std::copy(stage.inputs.begin(), stage.inputs.end(), s.inputs.begin());
    std::copy(stage.durations.begin(), stage.durations.end(), s.durations.begin());
    // The first frame of a stage never waits for the recorded load time.
    if (s.stageFrames > 0) s.durations[0] = 16;
    s.readOffset = stage.endOffset;
    ++s.stagesRead;
    return 0;
}

int StageStartHook(int& seed) {
    persist::ReplaySession& s = persist::replaySession();
    // Kept before ReadStageRecord overwrites game->stage, so the two can be compared below.
    stageBeingStarted = game->stage;
    int result = 0;
    if (game->livePlay) {
        // Gauge, lives and point items are captured now because play changes them. The two zeros,
        // points and frames, are filled in by WriteStageRecord when the stage ends.
        s.pendingHead = StageHead{game->stage, 0, playerGauge(), seed, 0, game->lives, game->pointItems};
        s.stageRecordPending = true;
        s.trailer.stageCount += 1;
    } else {
        result = ReadStageRecord(seed);
    }
    // WriteStageRecord takes the frame count from this index, so the previous stage must be
    // written before the next one starts.
    s.frameIndex = 0;
    game->updateNextExtend();
    // A recorded stage lower than the one being started also ends playback: starting stage 3 and
    // reading a record for stage 0 goes to FinishRun.
    if (!game->livePlay && (result != 0 || game->stage < stageBeingStarted)) {
        FinishRun(false, false);
        return 1;
    }
    return result;
}

int ReplayFrameInput(int value, int elapsedMs) {
    persist::ReplaySession& s = persist::replaySession();
    if (game->livePlay) {
        if (s.stopReason == ReplayStopReason::Recording) {
            s.inputs[s.frameIndex] = std::uint8_t(value);
            // A duration is stored in one byte, so a 400 ms frame is kept as 255. The trailer's
            // total below adds the full 400.
            s.durations[s.frameIndex] = std::uint8_t(std::clamp(elapsedMs, 0, 255));
            // The frame at index 65534 brings the count to 65535 and stops the recording.
            // WriteStageRecord then writes nothing for this stage or later ones.
            if (++s.frameIndex >= kMaxStageFrames) s.stopReason = ReplayStopReason::TooLong;
        }
        s.trailer.recordedFrames += 1;
        s.trailer.recordedMs = wrappingAdd(s.trailer.recordedMs, elapsedMs);
        return value;
    }
    // Past the recorded frames no button is held, and the index stays put.
    if (s.frameIndex >= s.stageFrames) return 0;
    const int index = s.frameIndex;
    const int recordedMs = s.durations[index];
    if (input && (input->rawHeld() & BtnDecide)) {
        // Fast-forward: seven of eight frames are neither drawn nor waited for.
        game->drawThisFrame = index % 8 == 0;
    } else if (s.speedMode == 1 && elapsedMs < recordedMs) {
        // Waits out the difference: a frame recorded at 33 ms that took 16 ms now waits 17 ms
        // more.
        platform::waitUntilNoPump(platform::nowMs() + (recordedMs - elapsedMs));
    }
    if (index % 64 == 63) {
        int sum = 0;
        for (int i = index - 63; i <= index; ++i) sum += s.durations[i];
        // 64 frames times 1000 ms over the block's total: 64 frames of 16 ms sum to 1024, giving
        // 62. A sum of zero gives 0 rather than a division by zero.
        recordedSpeed = sum > 0 ? 64000 / sum : 0;
    }
    ++s.frameIndex;
    return s.inputs[index];
}

void WriteStageRecord(int stagePoints) {
    persist::ReplaySession& s = persist::replaySession();
    // The pending flag lets one StageStartHook lead to at most one record, so a second call for
    // the same stage, as from FinishRun, does nothing.
    if (!game->livePlay || s.stopReason != ReplayStopReason::Recording || !s.stageRecordPending) return;
    s.stageRecordPending = false;
    s.pendingHead.frames = s.frameIndex;
    const bool staffRollScore = game->staffRollStage && !game->practice;
    s.pendingHead.stagePoints = staffRollScore ? game->cleaningRate() : stagePoints;
    if (!writeBytes(s.recordingFile,
                    replay_format::encodeStageRecord(s.pendingHead, s.durations.data(), s.inputs.data())))
        s.recordingDamaged = true;
}
