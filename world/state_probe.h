// What the headless report reads from the world: the player, the object
// tables and the ground. Kept in one place so the report never reaches into
// the objects' internals.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CGameObject;

struct WorldProbe {
    int playerAge = 0;
    double playerX = 0;
    double playerY = 0;
    int gauge = 0;
    int bullets = 0;  // live bullets
    int enemies = 0;
};

WorldProbe ProbeWorld();

// Where an object's sprite cell is drawn, in field pixels (right and bottom
// exclusive): the bottom centre at its feet raised by the sprite's lift, the
// sheet's cell (or the source rectangle shown), scaled about its middle.
struct SpriteBox {
    std::string className;  // the object's class, as the code names it
    int left = 0, top = 0, right = 0, bottom = 0;
};
SpriteBox DrawnCell(const CGameObject& object);
// The box of every enemy in the enemy table, in table order.
std::vector<SpriteBox> ProbeEnemyBoxes();
// Feeds every byte of world state (map cells, object positions and states) to the sink.
void HashWorldState(const std::function<void(const void*, std::size_t)>& sink);
