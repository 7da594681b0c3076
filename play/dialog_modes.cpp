// The scenes under the dialogs: before a stage and after its clear the field
// stands still and darkens; the ending shows a white page.
#include <algorithm>

#include "app/game.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/anim.h"
#include "world/dialog.h"
#include "world/stage_map.h"

namespace {

// The field under the intro and clear dialogs, darkened by strength.
void drawStillField(int strength) {
    stageMap->drawStageBackground();
    animationsFrozen = true;
    scene::drawEnemies();
    animationsFrozen = false;
    player->Draw();
    game->drawHudAndCount(false);
    scene::darkenPlayArea(strength);
}

bool runStageDialog(GameMode mode) {
    const int darkness = std::min(4 * game->modeFrame, 64);
    drawStillField(darkness);
    DialogStep();
    if (game->mode != int(mode)) return false;
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    // The panel is drawn over the dialog too; the frame still counts once.
    game->drawHudAndCount(false);
    game->modeFrame -= 1;
    return false;
}

}  // namespace

bool StageIntroDialogHandler() { return runStageDialog(GameMode::StageIntroDialog); }
bool StageClearDialogHandler() { return runStageDialog(GameMode::StageClearDialog); }

bool EndingDialogHandler() {
    const int dim = std::min(4 * game->modeFrame, 64) / 12;
    platform::drawGraph(0, 0, game->images.whiteScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, dim);
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    game->modeFrame += 1;
    DialogStep();
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    return false;
}
