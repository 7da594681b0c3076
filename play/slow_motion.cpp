/*
 * Sets game->updateTick once per stage-play frame from a counter that both switches reset.
 */
#include "play/slow_motion.h"

#include "app/game.h"

namespace {
constexpr int kSlowMotionPeriod = 5;
}

void SlowMotionOn() {
    // A repeated call must not restart the count, or the fifth frame might never come.
    if (game->slowMotion) return;
    game->updateTick = true;
    game->slowMotion = true;
    game->slowFrames = 0;
    game->slowCounter = 0;
}

void SlowMotionOff() {
    game->slowMotion = false;
    game->updateTick = true;
    game->slowFrames = 0;
    game->slowCounter = 0;
}

void StepWorldTick() {
    if (game->slowMotion) {
        game->slowCounter += 1;
        game->updateTick = game->slowCounter % kSlowMotionPeriod == 0;
    } else {
        game->updateTick = true;
    }
    game->slowFrames += 1;
}
