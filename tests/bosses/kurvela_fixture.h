// A world for Kurvela's tests: the boss world plus the sheets of her bullets
// (big, middle, wedge) and her own sheet with the rows of her table, and a
// ground of exactly 100 floor cells so that a cleaned cell is one percent.
#pragma once
#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "bosses/kurvela.h"
#include "boss_fixture.h"
#include "objects/laser.h"
#include "objects/turn_shot.h"

namespace bosstest {

constexpr double kPi = 3.141592653589793;

inline double direction(const CTama& bullet) { return std::atan2(bullet.m_vy, bullet.m_vx); }
inline double speed(const CTama& bullet) { return std::hypot(bullet.m_vx, bullet.m_vy); }
// The angle a - b brought into (-pi, pi].
inline double angleGap(double a, double b) { return std::remainder(a - b, 2 * kPi); }

class KurvelaTest : public BossTest {
protected:
    KurvelaTest() {
        savedVolume_ = config.seVolume;
        config.seVolume = 10;  // sound requests are kept only while effects are heard
        soundStep();
        using worldtest::row;
        const std::vector<AnimFrame> colours = {row("blue", 10),   row("red", 10),    row("green", 10),
                                                row("aqua", 10),   row("purple", 10), row("yellow", 10),
                                                row("white", 10),  row("gray", 10),   row("orange", 10)};
        worldtest::setUpSheet(TamaBig, 48, 48, colours);
        worldtest::setUpSheet(TamaMiddle, 24, 24, colours);
        worldtest::setUpSheet(TamaBig20, 48, 48, colours);
        worldtest::setUpSheet(TamaWedge, 32, 32, colours);
        worldtest::setUpSheet(kKurvelaSheet, 80, 75,
                              {row("FrontWalk", 8), row("FrontWalk", 8), row("Front", 30), row("Right", 8),
                               row("Right", 8), row("Back", 8), row("Back", 8)});
        // Rows 10 to 13, columns 5 to 29: 100 floor cells, all dirty.
        fillMap(CellWall);
        for (int r = 10; r < 14; ++r)
            for (int c = 5; c < 30; ++c) setCell(c, r, CellDirty);
        stageMap->prepare(1, 1);
        setRate(0);
    }

    ~KurvelaTest() override { config.seVolume = savedVolume_; }

    // Cleans exactly `percent` of the 100 floor cells.
    void setRate(int percent) {
        int cleaned = 0;
        for (int r = 10; r < 14; ++r)
            for (int c = 5; c < 30; ++c) setCell(c, r, cleaned++ < percent ? CellClean : CellDirty);
        state_.updateCleaning();
    }

    // Kurvela placed through the enemy table, as the stage loader does.
    CKurvela* placeKurvela(int x = 240, int y = 200) {
        AddEnemy(new CKurvela(), x, y, "");
        return static_cast<CKurvela*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // Puts her standing on waypoint w (centre on it), as after a walk there.
    static void standAt(CKurvela& kurvela, int w) {
        kurvela.m_lastWaypoint = w;
        kurvela.m_targetX = kKurvelaWaypoints[std::size_t(w)].x;
        kurvela.m_targetY = kKurvelaWaypoints[std::size_t(w)].y;
        kurvela.m_x = kurvela.m_targetX;
        kurvela.m_y = kurvela.m_targetY + kurvela.m_height / 2;
        kurvela.m_vx = kurvela.m_vy = 0;
    }
    // Starts an attack from its first frame.
    static void begin(CKurvela& kurvela, int state) {
        kurvela.m_state = state;
        kurvela.m_stateTimer = 0;
    }
    // Her updates alone (the bullets she fires stay where they were born).
    static void run(CKurvela& kurvela, int updates) {
        for (int i = 0; i < updates; ++i) {
            kurvela.Update();
            drawQueue.discard();
        }
    }
    // The live bullets of the table whose sheet is `kind`.
    static std::vector<CTama*> liveOfKind(int kind) {
        std::vector<CTama*> found;
        for (CTama* bullet : bulletsOfKind(kind))
            if (bullet->m_state == 0) found.push_back(bullet);
        return found;
    }
    template <typename T>
    static std::vector<T*> allOf() {
        std::vector<T*> found;
        for (auto& slot : bulletTable)
            if (auto* object = dynamic_cast<T*>(slot.get())) found.push_back(object);
        return found;
    }

private:
    decltype(config.seVolume) savedVolume_ = 0;
};

}  // namespace bosstest
