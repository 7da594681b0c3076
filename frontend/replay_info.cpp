/*
 * Formats a replay's summary as text and cuts such text back into lines. formatReplayInfo puts one
 * stageLine per record before a fixed two-line ending, and choosableStageLines relies on that
 * ending to tell how many lines are stages.
 */
#include "frontend/replay_info.h"

#include <algorithm>
#include <cstdio>

namespace frontend {

namespace {

constexpr int kLastPlayedStage = 6;  // stages above it are the staff roll

// Difficulty is tested first, so above 4 every record shows the total score, whatever its stage
// number.
std::string stageLine(const ReplayTrailer& trailer, const ReplayStageSummary& stage) {
    char text[96];
    if (trailer.difficulty > 4) {
        std::snprintf(text, sizeof text, "SPECIAL %d %9dpts", stage.stage + 1, trailer.totalScore);
    } else if (stage.stage > kLastPlayedStage) {
        // Outside practice the staff roll keeps its cleaning rate instead of points.
        if (trailer.practiceStage < 0) std::snprintf(text, sizeof text, "STAFF ROLL %10d%%", stage.stagePoints);
        else std::snprintf(text, sizeof text, "STAFF ROLL %8dpts", trailer.totalScore);
    } else {
        std::snprintf(text, sizeof text, "STAGE%02d %11dpts", stage.stage + 1, stage.stagePoints);
    }
    char times[64];
    // The first time counts 60 frames to a second, the bracketed one is the measured time; both
    // drop fractions. 3700 frames and 65900 ms give 61sec(65sec).
    std::snprintf(times, sizeof times, " %5dsec(%4dsec)\n", stage.frames / 60, stage.milliseconds / 1000);
    return std::string(text) + times;
}

}  // namespace

std::string formatReplayInfo(const ReplayHeader& header, const ReplayTrailer& trailer,
                             const std::vector<ReplayStageSummary>& stages) {
    std::string info;
    int totalMilliseconds = 0;
    for (const ReplayStageSummary& stage : stages) {
        info += stageLine(trailer, stage);
        // Summed before dividing: two stages of 1500 ms show 1 second each but 3 in the total.
        totalMilliseconds += stage.milliseconds;
    }
    char total[160];
    std::snprintf(total, sizeof total, "TOTAL   %11dpts %5dsec(%4dsec)\n%21sReplay Version %.2f", trailer.totalScore,
                  trailer.recordedFrames / 60, totalMilliseconds / 1000, "", header.version);
    return info + total;
}

// Empty lines in the middle are kept, but a final '\n' adds none; an empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The size becomes an int before the subtraction, so an empty list gives -2 and then 0 instead of
// wrapping round.
int choosableStageLines(const std::vector<std::string>& infoLines) { return std::max(0, int(infoLines.size()) - 2); }

}  // namespace frontend
