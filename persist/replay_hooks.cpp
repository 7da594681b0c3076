#include "persist/replay_hooks.h"

#include "platform/file.h"

// Recording and playback arrive with the replay files; until then live play
// passes its input through unchanged and keeps the seed it drew.
int ReplayFrameInput(int value, int elapsedMs) { return value; }

int StageStartHook(int& seed) { return 0; }

void CloseReplayFiles() { platform::removeFile("./replay/tmp"); }

void FinishDemoRun() {}
