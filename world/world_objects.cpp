/*
 * Allocates each global only while it is null, so repeated calls keep the existing objects.
 */
#include "world/world_objects.h"

#include "objects/player.h"
#include "world/stage_map.h"

void CreateWorldObjects() {
    if (!stageMap) stageMap = new StageMap();
    if (!player) player = new CPlayer();
}
