#include "world/stage_resources.h"

#include "app/game.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "platform/image.h"

namespace stage_resources {

// After a screen switch: the stage picture, the deferred sheets of the enemies
// on the field (already bound, so they never load again by themselves) and the side panel.
void reload() {
    if (!game->stageImagePath.empty()) {
        platform::setTransColor(0, 0, 0);
        game->stageImage = platform::loadImage(game->stageImagePath);
    }
    for (auto& enemy : enemyTable)
        if (enemy && enemy->GetAnim().set()) enemy->GetAnim().set()->load();
    game->buildSidePanel();
}

}  // namespace stage_resources
