#include "demo_routes.h"

namespace demo_routes {
namespace {

// The first stage is 480 x 480: a clean flagstone path down the middle
// (x 192-288), stone lanterns beside it and trees in the corners; Tomeri
// starts at the bottom of the path.
const Route kRoutes[] = {
    // Easy: the left half, from the bottom up and back down the path side.
    {0, {{130, 440}, {60, 330}, {150, 250}, {60, 120}, {150, 90}, {160, 300}, {100, 440}}, 420},
    // Normal: the right half, up the outside and across the top.
    {1, {{340, 430}, {430, 330}, {330, 250}, {420, 150}, {330, 80}, {360, 200}, {440, 420}}, 650},
    // Hard: zigzag across the middle rows, crossing the path each time.
    {2, {{120, 380}, {380, 360}, {400, 230}, {90, 210}, {100, 90}, {380, 110}, {240, 300}}, 300},
};

}  // namespace

const Route* routeOf(int demoNumber) {
    if (demoNumber < 1 || demoNumber > 3) return nullptr;
    return &kRoutes[demoNumber - 1];
}

}  // namespace demo_routes
