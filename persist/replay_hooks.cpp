// The older hook names used by the game state and the main loop.
#include "persist/replay_hooks.h"

#include "persist/replay.h"
#include "persist/score_file.h"

void CloseReplayFiles() { DiscardTempReplay(); }

// A demo ends like any playback: the replay closes (the caller returns to the title).
void FinishDemoRun() { FinishRun(false, true); }
