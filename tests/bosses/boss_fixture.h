// A world for boss tests: the game state, a reset player, the bullet sheets in
// their game cell sizes (so bullets get their real sizes without pictures) and
// Frizel's sheet with the animation names of her table.
#pragma once
#include <vector>

#include "bosses/freeze.h"
#include "bosses/frizel.h"
#include "objects/bullet.h"
#include "world/world_fixture.h"

namespace bosstest {

class BossTest : public worldtest::WorldTest {
protected:
    BossTest() {
        using worldtest::row;
        const std::vector<AnimFrame> colours = {row("blue", 10),   row("red", 10),    row("green", 10), row("aqua", 10),
                                                row("purple", 10), row("yellow", 10), row("white", 10)};
        worldtest::setUpSheet(2, 12, 12, colours);
        worldtest::setUpSheet(3, 20, 20, {row("baz", 10)});
        worldtest::setUpSheet(7, 20, 20, colours);
        worldtest::setUpSheet(kFrizelSheet, 44, 55,
                              {row("Front", 10), row("FrontWalk3", 10), row("Right", 6), row("Left", 6),
                               row("Fromt", 6)});
        fillMap(CellDirty);
        stageMap->prepare(1, 1);
        state_.mode = int(GameMode::StagePlay);
        state_.difficulty = 1;
        player->m_x = 240;
        player->m_y = 420;  // well below her home, out of her body's way
        FreezeCounter = 0;
    }
    ~BossTest() override { FreezeCounter = 0; }

    // Frizel placed at (x, y) through the enemy table, as the stage loader does.
    CFrizel* placeFrizel(int x = 240, int y = 120) {
        AddEnemy(new CFrizel(), x, y, "");
        return static_cast<CFrizel*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // One world frame of the tables, as stage play runs it (no drawing).
    static void worldFrame() {
        UpdateBulletTable();
        UpdateEnemyTable();
        drawQueue.discard();
    }
    // The bullets now in the table whose sheet is `kind`.
    static std::vector<CTama*> bulletsOfKind(int kind) {
        std::vector<CTama*> found;
        for (auto& slot : bulletTable)
            if (slot && slot->GetAnim().set() == &animSet(kind)) found.push_back(slot.get());
        return found;
    }
    static void clearBullets() {
        for (auto& slot : bulletTable) slot.reset();
    }
};

}  // namespace bosstest
