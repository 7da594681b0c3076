#include "app/hit_marker.h"

#include "app/game.h"
#include "objects/player.h"
#include "persist/settings.h"
#include "platform/draw.h"
#include "platform/image.h"

void drawHitMarker() {
    if (!settings.hitAreaMarker || !game || !player || game->images.hitMarkImage < 0) return;
    int w = 0, h = 0;
    if (!platform::getImageSize(game->images.hitMarkImage, &w, &h)) return;
    // Bullets test themselves against her centre, so that is where the mark goes.
    const int x = int(player->m_x), y = int(player->CentreY());
    platform::drawGraph(x - w / 2, y - h / 2, game->images.hitMarkImage, true);
}
