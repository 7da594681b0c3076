// The replay's info panel as text: one line per stage record with its points
// and times, a total line and the version line. Pure: the summary in, text out.
#pragma once
#include <string>
#include <vector>

#include "persist/replay.h"

namespace frontend {

// The summary text: one line per stage, a total line and the version line.
std::string formatReplayInfo(const ReplayHeader& header, const ReplayTrailer& trailer,
                             const std::vector<ReplayStageSummary>& stages);
// The lines of a text ('\n' separated; a last line without '\n' counts).
std::vector<std::string> splitLines(const std::string& text);
// Lines of the summary the stage cursor can choose (all but the last two).
int choosableStageLines(const std::vector<std::string>& infoLines);

}  // namespace frontend
