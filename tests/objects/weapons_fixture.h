// The objects world plus what the special bullets and lasers need: the bullet
// sheets in their game cell sizes with the colour names the weapons ask for,
// a stand-in boss to own and aim them, and a part that reports its own
// destruction (to show that composites take their parts along).
#pragma once
#include <cmath>
#include <vector>

#include "objects/enemy.h"
#include "objects/laser.h"
#include "objects/laser_list.h"
#include "objects_fixture.h"

namespace objectstest {

// A plain enemy standing where the test puts it; the owner of composites.
class StandInBoss : public CEnemy {
public:
    void Update() override {}
};

// A bullet that sets a flag when it is destroyed.
class TrackedTama : public CTama {
public:
    TrackedTama(double x, double yc, bool* destroyed) : CTama(x, yc, 0, 0, &stay, TamaSmall), destroyed_(destroyed) {}
    ~TrackedTama() override { *destroyed_ = true; }
    static void stay(CTama&) {}

private:
    bool* destroyed_;
};

// A laser that sets a flag when it is destroyed.
class TrackedLaser : public CLaser {
public:
    TrackedLaser(CGameObject* anchor, int growFrames, int fullFrames, bool* destroyed)
        : CLaser(anchor, 0, 0, 40, 600, 0, growFrames, fullFrames, true, 255, 0, 0, nullptr, 0),
          destroyed_(destroyed) {}
    ~TrackedLaser() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class WeaponsTest : public ObjectsTest {
protected:
    WeaponsTest() {
        using worldtest::row;
        const std::vector<AnimFrame> colours = {row("blue", 10),   row("red", 10),    row("green", 10),
                                                row("aqua", 10),   row("purple", 10), row("yellow", 10),
                                                row("white", 10),  row("gray", 10),   row("orange", 10)};
        worldtest::setUpSheet(TamaSmall, 12, 12, colours);
        worldtest::setUpSheet(TamaPoint, 20, 20, {row("baz", 10)});
        std::vector<AnimFrame> circle = colours;
        circle.insert(circle.begin(), row("magic", 6));
        worldtest::setUpSheet(TamaCircle, 32, 32, circle);
        worldtest::setUpSheet(TamaBig, 48, 48, colours);
        worldtest::setUpSheet(TamaMiddle, 24, 24, colours);
        worldtest::setUpSheet(TamaWedge, 32, 32, colours);
        player->m_x = 240;
        player->m_y = 460;  // centre (240, 418): out of the way unless a test moves her
    }
    ~WeaponsTest() override { DrawLasers(0); }

    // A stand-in boss of 24 x 24 placed through the enemy table at (x, y) (feet).
    StandInBoss* placeBoss(int x, int y) {
        AddEnemy(new StandInBoss(), x, y, "");
        return static_cast<StandInBoss*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    // Puts the player's centre at (x, yc).
    static void putPlayerCentre(double x, double yc) {
        player->m_x = x;
        player->m_y = yc + player->m_height / 2;
    }
    // Fills the bullet table with motionless live bullets, leaving `free` slots at the end.
    void fillBulletTable(int free) {
        for (int i = 0; i < kBulletSlots - free; ++i) addBullet(5, 5);
    }
    static int occupiedSlots() {
        int n = 0;
        for (auto& slot : bulletTable) n += slot ? 1 : 0;
        return n;
    }
    // The bullets in the table other than `except`, in slot order.
    static std::vector<CTama*> bulletsBut(const CTama* except) {
        std::vector<CTama*> found;
        for (auto& slot : bulletTable)
            if (slot && slot.get() != except) found.push_back(slot.get());
        return found;
    }
};

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace objectstest
