// The boss entrance: the world stops for 37 frames while the boss arrives in
// a burst of sparkles (none when it arrives off screen).
#include "app/game.h"
#include "objects/enemy.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/anim.h"
#include "world/stage_map.h"

namespace {

constexpr int kEntranceFrames = 36;  // the entrance ends once modeFrame is above this
constexpr int kSparkleFrames = 18;

void drawSparkles() {
    const int frame = game->modeFrame / 2;
    CEnemy* boss = game->bossEntering;
    if (frame >= kSparkleFrames || !boss || boss->IsOffScreen(0)) return;
    const int bx = int(boss->m_x), cy = int(boss->CentreY());
    platform::setDrawBlendMode(platform::BlendMode::Add, 128);
    for (int i = 0; i < 3; ++i)
        platform::drawExtendGraph(bx - 400, cy - 400, bx + 400, cy + 400, game->images.effectFrames[frame], true);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

}  // namespace

bool BossEntranceHandler() {
    stageMap->drawStageBackground();
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);

    animationsFrozen = true;  // frozen for the whole entrance
    scene::drawEnemies();
    scene::drawBullets();
    player->Draw();
    drawSparkles();
    game->drawHudAndCount(false);

    if (game->modeFrame > kEntranceFrames) {
        animationsFrozen = false;
        game->bossEntering = nullptr;
        game->changeMode(GameMode::StagePlay, true);
    }
    return false;
}
