// Runs the replay and score-file readers over arbitrary bytes and checks what
// they promise: an accepted replay is consistent with its own counts, a score
// file always comes back whole with terminated names. Shared by the fuzz
// targets and the bounded randomised tests; a broken promise aborts.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "persist/replay.h"
#include "persist/score_file.h"

namespace reader_exercise {

inline void require(bool condition) {
    if (!condition) std::abort();
}

// Returns the parse result so callers can count how often each case came up.
inline replay_format::ReadError exerciseReplayReader(const std::uint8_t* bytes, std::size_t size) {
    replay_format::Replay replay;
    const replay_format::ReadError error = replay_format::parseReplay(bytes, size, 1.1, replay);
    if (error == replay_format::ReadError::None) {
        require(size >= 88);
        require(int(replay.stages.size()) == replay.trailer.stageCount);
        std::size_t previousEnd = 24;
        for (const auto& stage : replay.stages) {
            require(stage.head.frames >= 0 && stage.head.frames <= kMaxStageFrames);
            require(stage.inputs.size() == std::size_t(stage.head.frames));
            require(stage.durations.size() == std::size_t(stage.head.frames));
            require(stage.endOffset > previousEnd && stage.endOffset <= size - 64);
            previousEnd = stage.endOffset;
        }
        require(replay.trailer.name[15] == '\0');
    }
    // Single records at any offset and limit stay inside the bytes.
    if (size > 0) {
        replay_format::StageData stage;
        const std::size_t offset = bytes[0] % (size + 1);
        if (replay_format::readStageRecord(bytes, size, offset, stage) == replay_format::ReadError::None)
            require(stage.endOffset <= size && stage.inputs.size() == std::size_t(stage.head.frames));
    }
    return error;
}

inline void exerciseScoreReader(const std::uint8_t* bytes, std::size_t size) {
    const score_file::ParseResult parsed = score_file::parseScoreFile(bytes, size);
    require(parsed.complete == (size >= kScoreFileBytes));
    require(parsed.blocksRead >= 0 && parsed.blocksRead <= 7);
    for (const auto& table : parsed.data.highScores)
        for (const auto& record : table) require(record.name.back() == '\0');
    for (const auto& record : parsed.data.specialBest) require(record.name.back() == '\0');
    const auto written = score_file::serializeScoreFile(parsed.data);
    require(written.size() == kScoreFileBytes);
    // What was read writes back to the same bytes where the input had them
    // (names aside, whose last byte is forced to a terminator).
    const auto again = score_file::serializeScoreFile(score_file::parseScoreFile(written).data);
    require(again == written);
    for (int rank = 0; rank < kHighScoreRanks; ++rank)
        require(!score_file::formatScoreLine(parsed.data.highScores[0][rank], rank).empty());
}

}  // namespace reader_exercise
