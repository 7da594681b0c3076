// Start-up, step by step: the game folder, the settings, the window, the
// long-lived objects. False when the program must end before its loop.
#pragma once
#include "app/command_line.h"

enum class StartResult {
    Running,       // the main loop may start
    EndedQuietly,  // the window could not be made: end without a message
    Failed,        // a fatal error was shown
};

StartResult StartGame(const CommandLine& options);
