// The barrier freeze: the world stops for 51 frames while the barrier opens,
// with four bars of light turning and growing around the player.
#include <array>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/anim.h"
#include "world/draw_queue.h"
#include "world/stage_map.h"

namespace {

constexpr int kFreezeFrames = 50;  // the freeze ends once modeFrame is above this
constexpr double kPi = 3.14159265358979323846;

// The ring's growth and turn; kept across frames, back to 0 after each barrier.
double ringRadius = 0;
double ringAngle = 0;

void drawLightBars() {
    ringRadius += 0.04;
    ringAngle += 0.02;
    const int alpha = (kFreezeFrames - game->modeFrame) * 256 / kFreezeFrames;
    const double length = 150 * ringRadius;
    const double x = player->m_x;
    const double y = player->CentreY();
    for (int i = 1; i <= 4; ++i) {
        const double theta = i * kPi / 4 + ringAngle;
        const double c = std::cos(theta) * length, s = std::sin(theta) * length;
        const std::array<QuadPoint, 4> bar = {{
            {x + c / 4 - s, y - s / 4 - c},
            {x + c / 4 + s, y - s / 4 + c},
            {x - c / 4 + s, y + s / 4 + c},
            {x - c / 4 - s, y + s / 4 - c},
        }};
        drawQuad(bar, int(AnimBlend::Add), alpha, game->images.softCircle, true);
    }
}

}  // namespace

bool BarrierFreezeHandler() {
    stageMap->drawStageBackground();
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);

    animationsFrozen = true;
    scene::drawEnemies();
    scene::drawBullets();
    animationsFrozen = false;
    player->Draw();  // her barrier animation keeps running

    drawLightBars();
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    game->drawHudAndCount(false);

    if (game->modeFrame > kFreezeFrames) {
        game->changeMode(GameMode::StagePlay, true);
        player->SetAnimPaused(true);
        ringRadius = 0;
        ringAngle = 0;
        requestSound(SeFreezeEnd);
    }
    return false;
}
