#include "objects/laser_list.h"

#include <array>

#include "objects/laser.h"
#include "platform/draw.h"
#include "world/anim.h"

namespace {
// The beams of this frame, in the order they were drawn; emptied by every flush.
std::array<CLaser*, kLaserListCapacity> lasers{};
int laserCount = 0;
}  // namespace

bool QueueLaser(CLaser* laser) {
    if (laserCount >= kLaserListCapacity) return false;
    lasers[laserCount++] = laser;
    return true;
}

int QueuedLaserCount() { return laserCount; }

void DrawLasers(int draw) {
    if (draw) {
        for (int i = 0; i < laserCount; ++i) lasers[i]->DrawBeam();
        anim::applyBlend(0, 0);
        platform::setDrawBright(255, 255, 255);
    }
    laserCount = 0;
}
