// Runs the replay and score-file readers over arbitrary bytes and checks what
// they promise: an accepted replay is consistent with its own counts, a score
// file always comes back whole with terminated names, and every line the
// score tables and the replay list draw from them can be formatted. Shared by
// the fuzz targets and the bounded randomised tests; a broken promise aborts.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontend/replay_list_entry.h"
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
            // Only values the game can record reach it.
            require(stage.head.frames >= 0 && stage.head.frames <= replay_limits::kMaxFrames);
            require(stage.head.stage >= 0 && stage.head.stage <= replay_limits::kLastStage);
            require(stage.head.lives >= 0 && stage.head.lives <= replay_limits::kMaxLives);
            require(stage.head.gauge >= 0 && stage.head.gauge <= replay_limits::kMaxGauge);
            require(stage.head.pointItems >= 0 && stage.head.pointItems <= replay_limits::kMaxPointItems);
            require(stage.head.seed >= 0 && stage.head.seed <= replay_limits::kMaxSeed);
            require(stage.inputs.size() == std::size_t(stage.head.frames));
            require(stage.durations.size() == std::size_t(stage.head.frames));
            require(stage.endOffset > previousEnd && stage.endOffset <= size - 64);
            previousEnd = stage.endOffset;
        }
        require(replay.trailer.name[15] == '\0');
    }
    // The replay list shows any file whose header passes, from its trailer alone.
    ReplayHeader header;
    ReplayTrailer trailer;
    if (replay_format::decodeHeaderAndTrailer(bytes, size, header, trailer)) {
        frontend::ReplayListEntry entry;
        entry.fileName = "01.rep";
        frontend::fillListLine(entry, &trailer, true, {"E", "N", "H", "L", "X", "S"});
        require(!entry.line.empty() && entry.recorder.size() == 16);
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
    // Every record of every table can be drawn as a score line.
    const auto lineOf = [](const ScoreRecord& record, int rank) {
        require(!score_file::formatScoreLine(record, rank).empty());
    };
    for (const auto& table : parsed.data.highScores)
        for (int rank = 0; rank < kHighScoreRanks; ++rank) lineOf(table[rank], rank);
    for (const auto& row : parsed.data.practiceBest)
        for (int slot = 0; slot < kPracticeSlots; ++slot) lineOf(row[slot], slot);
    for (int slot = 0; slot < kSpecialSlots; ++slot) lineOf(parsed.data.specialBest[slot], slot);
}

}  // namespace reader_exercise
