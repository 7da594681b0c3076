// The replay list: during a recorded run's save the twenty save slots; from
// the title (or a dropped file) every replay in ./replay/, sorted and paged,
// with the playback options of the chosen one.
#pragma once
#include <string>

bool ReplayListHandler();  // ReplayList

namespace frontend {
// A line under the list for a few seconds (Shift-JIS): why the chosen replay
// cannot be played. The player stays in the list.
void ShowReplayListMessage(const std::string& sjisText);
}  // namespace frontend
