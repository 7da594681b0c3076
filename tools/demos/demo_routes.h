// The three title demos: which difficulty each is played on and the way
// Tomeri sweeps across the first stage, so the demos look different.
#pragma once
#include <vector>

namespace demo_routes {

// A point of the play field in pixels (feet position).
struct Spot {
    double x;
    double y;
};

struct Route {
    int difficulty;            // 0 Easy, 1 Normal, 2 Hard
    std::vector<Spot> anchors;  // the areas swept in turn, each for kFramesPerAnchor frames
    int barrierFrom;           // stage frame from which the barrier is raised when something comes near
};

// Frames of stage play spent near one anchor before moving on to the next.
constexpr int kFramesPerAnchor = 260;

// Demo 1 to 3; nullptr for any other number.
const Route* routeOf(int demoNumber);

}  // namespace demo_routes
