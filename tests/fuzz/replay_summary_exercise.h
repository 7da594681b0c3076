// What the replay list and its info panel read of a replay file, run on any
// bytes: the list's line (refused files as damaged, with dashes for a date or
// a rate the file cannot give) and the info panel's summary and text. Shared
// by the fuzz target and the corpus test; a broken promise aborts.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "frontend/replay_info.h"
#include "frontend/replay_list_entry.h"
#include "persist/replay_summary.h"

namespace fuzzing {

inline void requireSummary(bool condition) {
    if (!condition) std::abort();
}

// The list's columns: the label, the recorder, the score, the rate, the date.
inline void checkListLine(const frontend::ReplayListEntry& entry) {
    requireSummary(entry.recorder.size() == 16 && entry.line.size() >= 7 + 16);
    const std::string& line = entry.line;
    if (!entry.valid) {
        requireSummary(line.find("-----") != std::string::npos && line.find("--------") != std::string::npos);
        requireSummary(entry.score == 0 && entry.recorded == 0 && entry.difficultyKey == frontend::kUnreadableKey);
        return;
    }
    requireSummary(entry.difficultyKey >= 0 && entry.difficultyKey < 600);
}

inline int exerciseReplaySummary(std::span<const std::uint8_t> bytes) {
    constexpr double kVersion = 1.1;
    const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    frontend::ReplayListEntry entry;
    entry.fileName = "07.rep";
    const replay_format::ReadError why =
        frontend::fillListLineFromBytes(entry, &file, kVersion, {"Easy", "Normal", "Hard", "Lunatic", "Extra", "Special"});
    checkListLine(entry);
    requireSummary(entry.valid == (why == replay_format::ReadError::None));

    ReplaySummary summary;
    const replay_format::ReadError read = replay_summary::summarizeReplay(bytes, kVersion, summary);
    // The list shows as playable only what the info panel can summarise.
    if (entry.valid) requireSummary(read == replay_format::ReadError::None);
    else requireSummary(read != replay_format::ReadError::None || why == replay_format::ReadError::BadTrailer);
    if (read != replay_format::ReadError::None) return 0;
    requireSummary(int(summary.stages.size()) == summary.trailer.stageCount);
    if (entry.valid) {
        // The rate and the date columns: figures, or dashes for what the trailer cannot give.
        const ReplayTrailer& trailer = summary.trailer;
        const std::string rate = frontend::recordedRateText(trailer.recordedFrames, trailer.recordedMs);
        // label, two spaces, the recorder's 16, a space, the score's 15, a space: the rate, a space, the date.
        constexpr std::size_t kRateColumn = 5 + 2 + 16 + 1 + 15 + 1;
        const std::size_t rateWidth = std::max<std::size_t>(5, rate.size());
        requireSummary(rate.size() <= 6 && entry.line.size() >= kRateColumn + rateWidth + 1 + 8);
        requireSummary(entry.line.compare(kRateColumn + rateWidth - rate.size(), rate.size(), rate) == 0);
        const bool dashedDate = entry.line.compare(kRateColumn + rateWidth + 1, 8, "--------") == 0;
        requireSummary(frontend::localDateOf(trailer.date).has_value() != dashedDate);
        requireSummary(entry.score == trailer.totalScore && entry.recorded == trailer.date);
        requireSummary(entry.line.size() <= 96);
    }
    const auto lines = frontend::splitLines(frontend::formatReplayInfo(summary.header, summary.trailer, summary.stages));
    // One line per stage, the total and the version; the stage cursor chooses among the stages.
    requireSummary(lines.size() == summary.stages.size() + 2);
    requireSummary(frontend::choosableStageLines(lines) == int(summary.stages.size()));
    for (const ReplayStageSummary& stage : summary.stages)
        requireSummary(stage.milliseconds >= 0 && stage.milliseconds <= stage.frames * 255);
    // A missing file is listed, never shown as playable.
    frontend::ReplayListEntry missing;
    missing.fileName = "USER.rep";
    requireSummary(frontend::fillListLineFromBytes(missing, nullptr, kVersion, {"E", "N", "H", "L", "X", "S"}) ==
                   replay_format::ReadError::Unreadable);
    checkListLine(missing);
    return int(lines.size());
}

}  // namespace fuzzing
