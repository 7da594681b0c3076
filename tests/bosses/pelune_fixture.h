// A world for Pelune's tests: the boss world with her sheet and her dolls'
// sheet named as in their tables, and the bullet sheets she and her dolls fire
// from (the middle bullets, the wedges and the big bullets) with every colour.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "boss_fixture.h"
#include "bosses/pelune.h"
#include "objects/laser.h"

namespace bosstest {

inline std::vector<AnimFrame> allColours() {
    using worldtest::row;
    std::vector<AnimFrame> rows;
    for (const char* colour : {"red", "blue", "green", "aqua", "yellow", "orange", "purple", "white", "gray"}) {
        rows.push_back(row(colour, 5));
        rows.push_back(row(colour, 5));
    }
    return rows;
}

class PeluneTest : public BossTest {
protected:
    PeluneTest() {
        using worldtest::row;
        worldtest::setUpSheet(kPeluneSheet, 50, 75,
                              {row("FrontWalk", 7), row("FrontWalk", 7), row("FrontWalk3", 20), row("BackWalk", 7),
                               row("RightWalk", 7), row("LeftWalk", 7), row("RightStop", 20)});
        worldtest::setUpSheet(kDollSheet, 24, 24,
                              {row("Right", 6), row("Right", 6), row("Left", 6), row("Left", 6), row("Black", 10000)});
        worldtest::setUpSheet(TamaSmall, 12, 12, allColours());
        worldtest::setUpSheet(TamaBig, 48, 48, allColours());
        worldtest::setUpSheet(TamaMiddle, 24, 24, allColours());
        worldtest::setUpSheet(TamaWedge, 32, 32, allColours());
        state_.stageImagePath = "./img/stage/stage1.png";
    }

    // Pelune placed at (x, y) with the stage text, through the enemy table as the stage loader does.
    CPelune* placePelune(int x = 360, int y = 300, const std::string& extra = "3") {
        AddEnemy(new CPelune(), x, y, extra);
        return static_cast<CPelune*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // Her updates (with her dolls), without updating the bullets.
    static void run(CPelune& pelune, int updates) {
        for (int i = 0; i < updates; ++i) {
            pelune.Update();
            drawQueue.discard();
        }
    }
    // Every live laser of the bullet table.
    static std::vector<CLaser*> lasers() {
        std::vector<CLaser*> found;
        for (auto& slot : bulletTable)
            if (auto* laser = dynamic_cast<CLaser*>(slot.get()); laser && laser->m_state == 0) found.push_back(laser);
        return found;
    }
    static double direction(const CTama& bullet) { return std::atan2(bullet.m_vy, bullet.m_vx); }
    static double speed(const CTama& bullet) { return std::hypot(bullet.m_vx, bullet.m_vy); }
    // Angles equal up to whole turns.
    static double turnDifference(double a, double b) { return std::remainder(a - b, 2 * 3.141592653589793); }
};

}  // namespace bosstest
