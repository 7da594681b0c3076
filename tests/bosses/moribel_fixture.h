// A world for the magician's tests: the witch's world (kasrin_fixture.h, with
// its intruder and its cleaning-rate helper) plus the sheets the magician and
// her bullets use, read from the shipped frame tables.
#pragma once
#include <string>
#include <vector>

#include "bosses/moribel.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/mercury_poison.h"
#include "objects/non_directional.h"
#include "objects/turn_shot.h"

namespace bosstest {

class MoribelTest : public KasrinTest {
protected:
    MoribelTest() {
        useShippedTable(kMoribelSheet, "img/moribel/moribel.csv", 50, 75);
        useShippedTable(TamaBullet6, "img/tama/bullet6.csv", 20, 20);
        useShippedTable(TamaBig, "img/tama/big.csv", 48, 48);
        useShippedTable(TamaMiddle, "img/tama/middle.csv", 24, 24);
        useShippedTable(TamaWedge, "img/tama/kusabi.csv", 32, 32);
        state_.stage = 4;
        setCleaningRate(0);
    }
    ~MoribelTest() override { sweeplist::clear(); }

    // The magician placed at (x, y) through the enemy table, as the stage loader does.
    CMoribel* placeMoribel(int x = 240, int y = 120) {
        AddEnemy(new CMoribel(), x, y, "");
        return static_cast<CMoribel*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // Puts her into `state` as its first frame comes next.
    static void startState(CMoribel& boss, int state) {
        boss.m_state = state;
        boss.m_stateTimer = 0;
    }
    // Her updates until frame t of her state has run, or the state has ended (its timer
    // back at 0); the bullets she fires are kept.
    static void runUntilFrame(CMoribel& boss, int t) {
        while (boss.m_stateTimer < t) {
            boss.Update();
            drawQueue.discard();
            if (boss.m_stateTimer == 0) return;
        }
    }
    // Runs her state up to frame t - 1, empties the table, then runs frame t: what frame t fires.
    static void runFrameAlone(CMoribel& boss, int t) {
        runUntilFrame(boss, t - 1);
        clearBullets();
        runUntilFrame(boss, t);
    }
    // A swept bullet in the table, updated so that this frame counts as one with a sweep.
    static void sweepOneBullet() {
        auto* swept = new CTama(20, 460, 1, 0, nullptr, TamaSmall);
        swept->m_swept = true;
        AddBullet(swept);
        swept->Update();
        ASSERT_TRUE(AnySweptThisFrame());
    }
    template <class T>
    static std::vector<T*> bulletsOfType() {
        std::vector<T*> found;
        for (auto& slot : bulletTable)
            if (auto* bullet = dynamic_cast<T*>(slot.get())) found.push_back(bullet);
        return found;
    }
    // Live plain bullets (not lasers or composites) of the sheet.
    static std::vector<CTama*> plainBulletsOfKind(int kind) {
        std::vector<CTama*> found;
        for (CTama* bullet : bulletsOfKind(kind))
            if (typeid(*bullet) == typeid(CTama)) found.push_back(bullet);
        return found;
    }
};

}  // namespace bosstest
