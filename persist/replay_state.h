// The recording or playback in progress, shared by the replay sources.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "persist/replay.h"

namespace persist {

struct ReplaySession {
    std::FILE* recordingFile = nullptr;      // ./replay/tmp while recording
    bool recordingDamaged = false;           // a write to it failed: the recording must not be saved
    replay_format::Replay playback;          // the whole replay, checked, while playing back
    bool playbackOpen = false;
    int stagesRead = 0;                      // stage records of playback used so far
    std::string openRefusal;                 // why the last playback could not start (Shift-JIS)

    std::array<std::uint8_t, kMaxStageFrames> inputs{};
    std::array<std::uint8_t, kMaxStageFrames> durations{};
    int frameIndex = 0;
    int stageFrames = 0;                     // playback: frames recorded for this stage

    StageHead pendingHead;
    bool stageRecordPending = false;         // a started stage whose record is not written yet
    ReplayTrailer trailer;
    ReplayStopReason stopReason = ReplayStopReason::Recording;
    int speedMode = 0;
    std::string saveTarget;
};

ReplaySession& replaySession();

// The run being recorded: replay/tmp in the player folder.
std::string tempReplayPath();

}  // namespace persist
