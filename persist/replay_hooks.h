// Where stage play meets the replay: every frame's input and every stage's
// seed pass through here, so a run can be recorded and played back exactly.
#pragma once

// Live play: records the bits with the frame's duration and returns them.
// Playback: returns the recorded bits of this frame instead.
int ReplayFrameInput(int value, int elapsedMs);

// Called by the stage loader with the seed it drew; playback replaces it with
// the recorded one. Nonzero tells the loader to stop (the run has ended).
int StageStartHook(int& seed);

// At exit and after a fatal error: closes an open replay and deletes the
// temporary recording "./replay/tmp".
void CloseReplayFiles();

// Ends a title demo: closes its replay and records nothing.
void FinishDemoRun();
