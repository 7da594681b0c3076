// A game state, an empty stage map and a reset player for tests of the world
// and its objects. The sheets used by a test are set up from plain tables.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/anim.h"
#include "world/draw_queue.h"
#include "world/stage_map.h"
#include "world/world_objects.h"

namespace worldtest {

inline AnimFrame row(const char* name, int duration) {
    AnimFrame frame;
    std::snprintf(frame.name.data(), frame.name.size(), "%s", name);
    frame.duration = duration;
    return frame;
}

// Sheet `slot` becomes a deferred sheet of the given cell size whose table is `rows`.
inline void setUpSheet(int slot, int cellW, int cellH, const std::vector<AnimFrame>& rows) {
    animSet(slot).configure("./missing/sheet", cellW, cellH, 0, 0, 0, false, 6);
    animSet(slot).setFrames(rows);
}

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        game = &state_;
        CreateWorldObjects();
        *stageMap = StageMap{};
        ClearObjectTables();
        player->m_gauge = 0;
        player->m_hitThisFrame = false;
        animationsFrozen = false;
    }
    ~WorldTest() override {
        ClearObjectTables();
        animationsFrozen = false;
        game = nullptr;
    }
    // Every cell gets the code.
    void fillMap(int code) { stageMap->cells.fill(std::uint8_t(code)); }
    void setCell(int column, int row, int code) { stageMap->cells[row * StageMap::kColumns + column] = std::uint8_t(code); }

    CGame state_;
};

}  // namespace worldtest
