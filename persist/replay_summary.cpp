/*
 * Parses a whole replay into a temporary, then condenses each stage's frame durations into one
 * total, so callers never hold the inputs.
 */
#include "persist/replay_summary.h"

namespace replay_summary {

replay_format::ReadError summarizeReplay(std::span<const std::uint8_t> bytes, double programVersion,
                                         ReplaySummary& summary) {
    replay_format::Replay replay;
    const replay_format::ReadError result = replay_format::parseReplay(bytes.data(), bytes.size(), programVersion, replay);
    if (result != replay_format::ReadError::None) return result;
    // Starts with an empty stage list, so a reused summary keeps nothing old.
    summary = ReplaySummary{replay.header, replay.trailer, {}};
    for (const auto& stage : replay.stages) {
        int milliseconds = 0;
        // Each duration is one byte, at most 255 ms.
        for (std::uint8_t d : stage.durations) milliseconds += d;
        summary.stages.push_back({stage.head.stage, stage.head.stagePoints, stage.head.frames, milliseconds});
    }
    return result;
}

}  // namespace replay_summary
