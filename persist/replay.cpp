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
#include "platform/system.h"
#include "platform/timer.h"

int recordedSpeed = 0;

namespace {

static_assert(replay_limits::kMaxGauge == kGaugeMax, "a replay holds the player's gauge");

// The player's gauge and frame counter; tests bind their own.
int* boundGauge = nullptr;
const int* boundAge = nullptr;
int gaugeWithoutPlayer = 0;

int& playerGauge() {
    if (boundGauge) return *boundGauge;
    return player ? player->m_gauge : gaugeWithoutPlayer;
}

int stageBeingStarted = 0;

bool writeBytes(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fflush(file) == 0 && ok;
}

// A write to the recording failed (a full disk): it can never be saved, and
// the save prompt says so at once rather than after a slot and a name.
void recordingLost() {
    persist::ReplaySession& s = persist::replaySession();
    s.recordingDamaged = true;
    if (s.stopReason == ReplayStopReason::Recording) s.stopReason = ReplayStopReason::NotWritable;
}

bool openForRecording(const std::string& path) {
    platform::makeFolder(ReplayFolder());
    persist::replaySession().recordingFile = std::fopen(platform::diskPath(path).c_str(), "wb");
    return persist::replaySession().recordingFile != nullptr;
}

void startRecording() {
    persist::ReplaySession& s = persist::replaySession();
    game->continuesUsed = 0;
    game->score = 0;
    s.trailer = ReplayTrailer{};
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
    if (!writeBytes(s.recordingFile, replay_format::encodeHeader(header))) recordingLost();
}

// Adds without the undefined behaviour of a signed overflow (damaged files).
int wrappingAdd(int a, int b) { return int(unsigned(a) + unsigned(b)); }

// The skipped stages' points are the score the first played stage starts with.
void skipStages(int count) {
    persist::ReplaySession& s = persist::replaySession();
    for (; s.stagesRead < count && s.stagesRead < int(s.playback.stages.size()); ++s.stagesRead)
        game->score = wrappingAdd(game->score, s.playback.stages[std::size_t(s.stagesRead)].head.stagePoints);
}

// A playback that cannot start: nothing of the file reaches the game, the
// reason stays for the screen that asked, and one line goes to the log.
bool refusePlayback(const std::string& path, replay_format::ReadError error) {
    persist::replaySession().openRefusal = ReplayRefusalText(error);
    platform::logLine(persist::replaySession().openRefusal + ": " + path + " (" + replay_format::describe(error) + ")");
    return false;
}

// Reads and checks the whole replay, then sets the run's values from its
// trailer. mended: a missing, refused or damaged file no longer ends the
// program; it is refused here and the game stays where it was.
bool startPlayback(const std::string& path, int skip) {
    persist::ReplaySession& s = persist::replaySession();
    const auto bytes = platform::readFile(path, kReplayFileLimit);
    if (!bytes) return refusePlayback(path, replay_format::ReadError::Unreadable);
    replay_format::Replay replay;
    const auto error = replay_format::parseReplay(*bytes, game->version, replay);
    if (error != replay_format::ReadError::None) return refusePlayback(path, error);
    s.playback = std::move(replay);
    s.playbackOpen = true;
    s.stagesRead = 0;
    game->continuesUsed = 0;
    game->score = 0;
    const ReplayTrailer& trailer = s.playback.trailer;
    s.trailer = trailer;
    game->difficulty = trailer.difficulty;
    game->lives = trailer.startingLives;
    game->practice = trailer.practiceStage >= 0;
    game->recordWeekday = trailer.weekday;
    game->specialMode = game->difficulty >= 5;
    if (game->specialMode) game->difficulty = 4;
    game->rulesVersion = s.playback.header.version;
    if (skip != 0 && skip < trailer.stageCount) skipStages(skip);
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

void CloseReplay() {
    persist::ReplaySession& s = persist::replaySession();
    if (s.recordingFile) std::fclose(s.recordingFile);
    s.recordingFile = nullptr;
    s.playbackOpen = false;
    s.playback = replay_format::Replay{};
    s.stageRecordPending = false;
}

bool OpenReplay(const std::string& name, int skip) {
    const std::string path = game->demoPlay ? name + ".dat" : ReplayPath(name);
    CloseReplay();
    persist::ReplaySession& s = persist::replaySession();
    s.stopReason = ReplayStopReason::Recording;
    s.recordingDamaged = false;
    s.openRefusal.clear();
    s.frameIndex = 0;
    s.stageFrames = 0;
    recordedSpeed = 0;
    // mended: a recording that cannot be created no longer ends the game; the run is played unrecorded.
    if (game->livePlay && !openForRecording(path)) s.stopReason = ReplayStopReason::NotWritable;
    if (game->livePlay) startRecording();
    else if (!startPlayback(path, skip)) return false;
    game->hiScore = std::max(ScoreToBeat(game->difficulty), game->score);
    return true;
}

int ReplayStagesRead() { return persist::replaySession().stagesRead; }

int ReplayFramesLeftInStage() {
    const persist::ReplaySession& s = persist::replaySession();
    return std::max(0, s.stageFrames - s.frameIndex);
}

bool StartRecording() { return OpenReplay("", 0); }

int ReadStageRecord(int& seed) {
    persist::ReplaySession& s = persist::replaySession();
    // Past the last record the run ends here. Every record was checked when
    // the replay was opened, so its values are ones the game can hold.
    if (!s.playbackOpen || s.stagesRead >= int(s.playback.stages.size())) return 1;
    const replay_format::StageData& stage = s.playback.stages[std::size_t(s.stagesRead)];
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
    ++s.stagesRead;
    return 0;
}

int StageStartHook(int& seed) {
    persist::ReplaySession& s = persist::replaySession();
    stageBeingStarted = game->stage;
    int result = 0;
    if (game->livePlay) {
        s.pendingHead = StageHead{game->stage, 0, playerGauge(), seed, 0, game->lives, game->pointItems};
        s.stageRecordPending = true;
        s.trailer.stageCount += 1;
    } else {
        result = ReadStageRecord(seed);
    }
    s.frameIndex = 0;
    game->updateNextExtend();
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
            s.durations[s.frameIndex] = std::uint8_t(std::clamp(elapsedMs, 0, 255));
            if (++s.frameIndex >= kMaxStageFrames) s.stopReason = ReplayStopReason::TooLong;
        }
        s.trailer.recordedFrames += 1;
        s.trailer.recordedMs = wrappingAdd(s.trailer.recordedMs, elapsedMs);
        return value;
    }
    if (s.frameIndex >= s.stageFrames) return 0;
    const int index = s.frameIndex;
    const int recordedMs = s.durations[index];
    if (input && (input->rawHeld() & BtnDecide)) {
        // Fast-forward: seven of eight frames are neither drawn nor waited for.
        game->drawThisFrame = index % 8 == 0;
    } else if (s.speedMode == 1 && elapsedMs < recordedMs) {
        platform::waitUntilNoPump(platform::nowMs() + (recordedMs - elapsedMs));
    }
    if (index % 64 == 63) {
        int sum = 0;
        for (int i = index - 63; i <= index; ++i) sum += s.durations[i];
        recordedSpeed = sum > 0 ? 64000 / sum : 0;
    }
    ++s.frameIndex;
    return s.inputs[index];
}

void WriteStageRecord(int stagePoints) {
    persist::ReplaySession& s = persist::replaySession();
    if (!game->livePlay || s.stopReason != ReplayStopReason::Recording || !s.stageRecordPending) return;
    s.stageRecordPending = false;
    s.pendingHead.frames = s.frameIndex;
    const bool staffRollScore = game->staffRollStage && !game->practice;
    s.pendingHead.stagePoints = staffRollScore ? game->cleaningRate() : stagePoints;
    if (!writeBytes(s.recordingFile,
                    replay_format::encodeStageRecord(s.pendingHead, s.durations.data(), s.inputs.data())))
        recordingLost();
}
