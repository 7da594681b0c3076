// The title's demos are ordinary replays named demo1.dat to demo3.dat in the game folder.
#include <string>

#include "app/game.h"
#include "persist/replay.h"

bool StartTitleDemo(int index) {
    const int number = (index % 3 + 3) % 3 + 1;
    game->livePlay = false;
    game->demoPlay = true;
    game->practice = false;
    if (!OpenReplay("demo" + std::to_string(number), 0)) {
        // A missing or damaged demo is skipped (the log says which); the title stays.
        game->demoPlay = false;
        return false;
    }
    SetPlaybackSpeedMode(0);
    game->startStage(0);
    return true;
}
