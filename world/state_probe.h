// What the headless report reads from the world: the player, the object
// tables and the ground. Kept in one place so the report never reaches into
// the objects' internals.
#pragma once
#include <cstddef>
#include <functional>

struct WorldProbe {
    int playerAge = 0;
    double playerX = 0;
    double playerY = 0;
    int gauge = 0;
    int bullets = 0;  // live bullets
    int enemies = 0;
};

WorldProbe ProbeWorld();
// Feeds every byte of world state (map cells, object positions and states) to the sink.
void HashWorldState(const std::function<void(const void*, std::size_t)>& sink);
