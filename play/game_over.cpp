// The game-over fade: the field darkens after the last life, then the
// continue question, or the end of the run when no continue can be offered.
#include "app/game.h"
#include "persist/score_file.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/stage_map.h"

bool GameOverHandler() {
    stageMap->drawStageBackground();
    stageMap->drawDirt();
    scene::drawEnemies();  // the player is gone
    game->drawHudAndCount(false);

    const int darkness = 3 * game->modeFrame;
    scene::darkenPlayArea(darkness);

    const bool mayContinue = game->continuesLeft() > 0 && !game->practice && game->livePlay;
    if (mayContinue) {
        if (darkness > 128) {
            game->capturePauseBackdrop(0);
            game->changeMode(GameMode::ContinuePrompt, true);
        }
    } else if (darkness > 255) {
        FinishRun(false, true);
    }
    return false;
}
