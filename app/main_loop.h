// The program: start-up in the game folder, then one mode handler per pass
// until the window closes or the title's EXIT is chosen.
#pragma once
#include <functional>

#include "app/command_line.h"

// Returns the process exit status: 0 after a normal end, 1 after a fatal error.
int RunGame(const CommandLine& options);

// For tools that play the game themselves (tools/demos): starts the game as
// RunGame does, then calls `beforePass` ahead of every pass (it may set that
// pass's scripted input and see the game state); the loop ends when it returns
// false, when the title's EXIT is chosen or when the window closes.
// Returns 0, or 1 after a fatal error.
int RunGameSteered(const CommandLine& options, const std::function<bool(long long pass)>& beforePass);
