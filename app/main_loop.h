// The program: start-up in the game folder, then one mode handler per pass
// until the window closes or the title's EXIT is chosen.
#pragma once
#include "app/command_line.h"

// Returns the process exit status: 0 after a normal end, 1 after a fatal error.
int RunGame(const CommandLine& options);
