/*
 * Walks the shared enemy and bullet tables for the play modes, passing over empty slots, and
 * darkens the finished field with a subtractive blend.
 */
#include "play/scene.h"

#include "app/game.h"
#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "platform/draw.h"

namespace scene {

void drawEnemies() {
    for (auto& enemy : enemyTable)
        if (enemy) enemy->Draw();
}

void drawBullets() {
    for (auto& bullet : bulletTable)
        if (bullet && bullet->m_state != 1) bullet->Draw();
}

void pauseEnemyAnimations(bool paused) {
    for (auto& enemy : enemyTable)
        if (enemy) enemy->SetAnimPaused(paused);
}

void darkenPlayArea(int strength) {
    platform::setDrawBlendMode(platform::BlendMode::Sub, strength);
    platform::drawRectGraph(0, 0, 0, 0, 480, 480, game->images.whiteScreen, false, false);
    // The blend mode is shared drawing state; left on Sub, it would affect whatever is drawn next.
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

}  // namespace scene
