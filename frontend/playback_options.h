// The playback options of a chosen replay: its stages with their points and
// times, the stage to start from, and normal or slowdown-reproducing speed.
#pragma once
#include <string>
#include <vector>

#include "frontend/replay_info.h"
#include "persist/replay.h"

namespace frontend {

// Reads the file and formats its summary. A file that is missing, of another
// version or damaged gives an empty text and, in refusal, the reason for the
// player (Shift-JIS); the game goes on.
std::string BuildReplayInfo(const std::string& fileName, std::string* refusal = nullptr);

// The options' sub-states inside the replay list.
enum PlaybackStep : int { ChooseStage = 1, ChooseSpeed = 2 };

// One frame of the options for the entry at that line of the list's page.
void RunPlaybackOptions(const std::string& fileName, int lineOnPage);

}  // namespace frontend
