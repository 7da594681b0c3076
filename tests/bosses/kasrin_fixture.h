// A world for the witch's tests: the boss world of boss_fixture.h plus the
// sheets she and her bullets use, read from the shipped frame tables (so the
// animation names and cell sizes are the real ones, without the pictures).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "boss_fixture.h"
#include "bosses/kasrin.h"
#include "bosses/kasrin_ex.h"
#include "objects/collision.h"
#include "objects/laser.h"
#include "support/test_support.h"
#include "world/stage_loader.h"

namespace bosstest {

constexpr double kPi = 3.141592653589793;

// Sheet `slot` with the shipped frame table `csv` (under data/) and the given cell size.
inline void useShippedTable(int slot, const char* csv, int cellW, int cellH) {
    const std::string bytes = testsupport::readFile(testsupport::dataDir() / csv);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
    worldtest::setUpSheet(slot, cellW, cellH, ParseAnimCsv({begin, bytes.size()}));
}

class KasrinTest : public BossTest {
protected:
    KasrinTest() {
        useShippedTable(kMagicCircleSheet, "img/tama/circle.csv", 32, 32);
        useShippedTable(TamaLittleStar, "img/tama/littlestar.csv", 12, 12);
        useShippedTable(TamaStar, "img/tama/star.csv", 32, 32);
        useShippedTable(kKasrinSheet, "img/Kasrin/kasrin.csv", 42, 71);
        useShippedTable(kKasrinDashSheet, "img/Kasrin/kasrin-h.csv", 70, 80);
        StageBossKind = -1;
        IntruderBoss = nullptr;
        state_.stage = 0;
        sweeplist::finishFrame();
    }
    ~KasrinTest() override {
        StageBossKind = -1;
        IntruderBoss = nullptr;
        sweeplist::clear();
        state_.bossEntering = nullptr;
    }

    // The witch placed at (x, y) through the enemy table, as the stage loader does.
    CKasrin* placeKasrin(int x = 240, int y = 300, const std::string& extra = "2") {
        AddEnemy(new CKasrin(), x, y, extra);
        return static_cast<CKasrin*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // The Extra intruder as the stage loader adds her (StageBossKind must be set first).
    CKasrinEx* placeIntruder() {
        auto* intruder = new CKasrinEx();
        EXPECT_TRUE(AddEnemy(intruder, -100, -100, ""));
        IntruderBoss = intruder;
        return intruder;
    }
    // Her updates alone, the bullets she fires staying where they were born.
    static void run(CEnemy& boss, int updates) {
        for (int i = 0; i < updates; ++i) {
            boss.Update();
            drawQueue.discard();
        }
    }
    // One world frame with the end of the collision pass, so each frame starts with nothing swept.
    static void fullFrame() {
        worldFrame();
        sweeplist::finishFrame();
    }
    // Puts the clean cells so the cleaning rate is `percent` (on the all-dirty map of the fixture).
    void setCleaningRate(int percent) {
        const int floor = 900;
        stageMap->cells.fill(CellDirty);
        for (int i = 0; i < floor * percent / 100; ++i) stageMap->cells[std::size_t(i)] = CellClean;
        state_.cleanableCells = floor;
        state_.updateCleaning();
        ASSERT_EQ(state_.cleaningRate(), percent);
    }
    static std::vector<CLaser*> lasers() {
        std::vector<CLaser*> found;
        for (auto& slot : bulletTable)
            if (auto* laser = dynamic_cast<CLaser*>(slot.get())) found.push_back(laser);
        return found;
    }
    static double angleOf(double vx, double vy) { return std::atan2(vy, vx); }
    static double speedOf(const CGameObject& object) { return std::hypot(object.m_vx, object.m_vy); }
    // Angle difference brought into (-pi, pi].
    static double angleDiff(double a, double b) { return std::remainder(a - b, 2 * kPi); }
};

}  // namespace bosstest
