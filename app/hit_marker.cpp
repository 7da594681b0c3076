#include "app/hit_marker.h"

#include "app/game.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {
// Whether the player asked to see the hit point; off, so the picture stays as drawn.
bool shown = false;
}  // namespace

bool hitMarkerShown() { return shown; }

void setHitMarkerShown(bool value) { shown = value; }

void drawHitMarker() {
    if (!shown || !game || !player || game->images.hitMarkImage < 0) return;
    int w = 0, h = 0;
    if (!platform::getImageSize(game->images.hitMarkImage, &w, &h)) return;
    // Bullets test themselves against her centre, so that is where the mark goes.
    const int x = int(player->m_x), y = int(player->CentreY());
    platform::drawGraph(x - w / 2, y - h / 2, game->images.hitMarkImage, true);
}
