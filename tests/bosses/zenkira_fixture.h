// A world for the swordswoman's tests: the witch's world (kasrin_fixture.h,
// for the intruder and the shared helpers) plus the sheets the swordswoman,
// her phantom and her bullets use, read from the shipped frame tables.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "bosses/zenkira.h"
#include "bosses/zenkira_bushes.h"
#include "kasrin_fixture.h"
#include "objects/hansya.h"
#include "play/slow_motion.h"

namespace bosstest {

class ZenkiraTest : public KasrinTest {
protected:
    ZenkiraTest() {
        useShippedTable(kZenkiraSheet, "img/zenkira/zenkira23.csv", 84, 96);
        useShippedTable(kPhantomSheet, "img/zenkira/yurei1.csv", 40, 60);
        useShippedTable(TamaSmall, "img/tama/tama_12.csv", 12, 12);
        useShippedTable(TamaBig, "img/tama/big.csv", 48, 48);
        useShippedTable(TamaWedge, "img/tama/kusabi.csv", 32, 32);
        useShippedTable(TamaPoint, "img/tama/point.csv", 20, 20);
        state_.stage = kBushStage;
        state_.slowMotion = false;
        state_.slowFrames = 0;
        state_.slowCounter = 0;
        state_.updateTick = true;
        player->m_x = 240;
        player->m_y = 440;
        player->m_invulnerable = true;
        player->m_invulnerableTimer = 1 << 30;
    }
    ~ZenkiraTest() override { SlowMotionOff(); }

    // The swordswoman placed at (x, y) through the enemy table, as the stage loader does.
    CZenkira* placeZenkira(int x = 360, int y = 320) {
        AddEnemy(new CZenkira(), x, y, "");
        return static_cast<CZenkira*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // Puts her into a state at its first frame, standing still.
    static void startState(CZenkiraBase& boss, int state) {
        boss.m_state = state;
        boss.m_stateTimer = 0;
        boss.m_vx = boss.m_vy = 0;
    }
    // All bullets of the table of a class (a CHansya, a CLaser ...).
    template <class T>
    static std::vector<T*> bulletsOf() {
        std::vector<T*> found;
        for (auto& slot : bulletTable)
            if (auto* bullet = dynamic_cast<T*>(slot.get()); bullet && bullet->m_state == 0) found.push_back(bullet);
        return found;
    }
    // Live bullets on the sheet `kind` with the animation `look`.
    static int countLook(int kind, const char* look) {
        int n = 0;
        for (auto& slot : bulletTable)
            if (slot && slot->m_state == 0 && slot->GetAnim().set() == &animSet(kind) &&
                std::string(slot->GetAnim().wanted()) == look)
                ++n;
        return n;
    }
    // A reflecting bullet standing still at (x, centre y) (it keeps alive by a do-nothing behaviour).
    static CHansya* standingHansya(double x, double cy) {
        auto* bullet = new CHansya(x, cy, 0, 0, [](CTama&) {}, TamaSmall);
        EXPECT_NE(AddBullet(bullet), -1);
        return bullet;
    }
    static std::string animName(const CGameObject& object) { return object.GetAnim().wanted(); }
};

}  // namespace bosstest
