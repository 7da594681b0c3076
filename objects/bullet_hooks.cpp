#include "objects/bullet.h"
#include "world/stage_map.h"

// The cleaning burst of a swept bullet. The score item that reports its result
// belongs to the item code, which takes this function over together with the
// collision pass; until then the burst only cleans.
bool SweepCleanAt(double x, double y, int level) {
    if (!stageMap) return false;
    int combined = 0;
    for (int ox = -16; ox <= 16; ox += 16)
        for (int oy = -16; oy <= 16; oy += 16) combined |= stageMap->paintCell(x - ox / 2, y - oy / 2, CellClean, false);
    if (combined < 0) stageMap->hiddenSpotsArmed = false;
    return combined != 0;
}
