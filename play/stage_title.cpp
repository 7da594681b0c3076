// The stage title: 151 frames of the stage's title animation over the still
// field before play starts (half as long, and nothing drawn, on the staff roll).
#include <algorithm>

#include "app/game.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/stage_map.h"

namespace {
constexpr int kTitleFrames = 150;  // play starts once modeFrame is above this
constexpr int kTitleAnimationFrames = 40;
}  // namespace

bool StageTitleHandler() {
    stageMap->drawStageBackground();
    scene::drawEnemies();
    player->Draw();
    game->drawHudAndCount(false);

    if (game->modeFrame > kTitleFrames) {
        game->freeStageTitle();
        game->changeMode(GameMode::StagePlay, true);
        return false;
    }
    if (game->staffRollStage) {
        game->modeFrame += 1;
        return false;
    }
    const int blackScreen = game->images.blackScreen;
    const int fade = (16 - game->modeFrame) * 4;
    if (fade > 0) {
        platform::setDrawBlendMode(platform::BlendMode::Alpha, fade);
        platform::drawRectGraph(0, 0, 0, 0, 480, 140, blackScreen, false, false);
        platform::drawRectGraph(0, 280, 0, 0, 480, 140, blackScreen, false, false);
    }
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawRectGraph(0, 140, 0, 0, 480, 200, blackScreen, false, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);

    const int frame = std::clamp(game->modeFrame / 2 - 20, 0, kTitleAnimationFrames - 1);
    platform::drawGraph(40, 65, game->images.stageTitleFrames[std::size_t(frame)], true);
    return false;
}
