// The world fixture plus the bullet, item, dirt and fuzzball sheets in their
// real cell sizes, so bullets get their game sizes without the pictures.
#pragma once
#include <memory>

#include "objects/bullet.h"
#include "objects/dirty_bullet.h"
#include "objects/items.h"
#include "world/world_fixture.h"

namespace objectstest {

class ObjectsTest : public worldtest::WorldTest {
protected:
    ObjectsTest() {
        using worldtest::row;
        worldtest::setUpSheet(1, 32, 32, {row("normal", 10), row("shot", 10), row("damage", 10)});
        worldtest::setUpSheet(2, 12, 12, {row("blue", 10)});
        worldtest::setUpSheet(3, 20, 20,
                              {row("suka", 10), row("1", 10), row("2", 10), row("3", 10), row("4", 10),
                               row("5", 10), row("6", 10), row("1up", 10)});
        worldtest::setUpSheet(4, 12, 12, {row("Dtama_normal", 10), row("Dtama", 10)});
        fillMap(CellDirty);
        stageMap->prepare(1, 1);
        state_.mode = int(GameMode::StagePlay);
        state_.difficulty = 1;
        player->m_x = 240;
        player->m_y = 240;  // centre (240, 198)
    }

    // A bullet that keeps moving (a behaviour that does nothing keeps it alive at rest).
    static void stay(CTama&) {}
    CTama* addBullet(double x, double yc, double vx = 0, double vy = 0) {
        auto* bullet = new CTama(x, yc, vx, vy, &ObjectsTest::stay, TamaSmall);
        bullet->SetCanHit(false);  // these tests are about sweeping, not about hits
        AddBullet(bullet);
        return bullet;
    }
    // A bullet already swept at the level; it sweeps from its next update on.
    CTama* addSwept(double x, double yc, int level) {
        CTama* bullet = addBullet(x, yc);
        bullet->m_swept = true;
        bullet->m_sweepLevel = level;
        return bullet;
    }
    // The items now in the bullet table.
    std::vector<CTama*> items() const {
        std::vector<CTama*> found;
        for (auto& slot : bulletTable)
            if (slot && slot->m_behavior == ItemBehavior) found.push_back(slot.get());
        return found;
    }
    // One world frame of the objects and the sweep pass (no drawing).
    void worldFrame();
};

}  // namespace objectstest
