// Score items: the pop, hover and homing flight, what collecting pays, and
// the collection of every item at stage clear.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "app/sound.h"
#include "objects/collision.h"
#include "objects_fixture.h"

namespace objectstest {
namespace {

class Items : public ObjectsTest {
protected:
    CTama* spawn(double x, double y, int level) {
        SpawnScoreItem(x, y, level);
        return items().back();
    }
    // Runs the item's updates until it is collected; returns the updates taken (or -1).
    int flyUntilCollected(CTama* item, int limit) {
        for (int i = 1; i <= limit; ++i) {
            item->Update();
            if (item->m_state == 1) return i;
        }
        return -1;
    }
};

TEST_F(Items, PopsUpThenHovers) {
    CTama* item = spawn(100, 300, 3);
    EXPECT_EQ(item->CentreY(), 300) << "centred on the spawn point";
    EXPECT_FALSE(item->m_canHit);
    EXPECT_FALSE(item->m_sweepable);
    const int expectedVy[] = {-4, -4, -4, -3, -3, -3, -3, -3, -2};
    for (int vy : expectedVy) {
        item->Update();
        EXPECT_EQ(item->m_vy, vy) << "age " << item->m_age - 1;
    }
    while (item->m_age < 22) item->Update();
    EXPECT_EQ(item->m_vy, 0);
    const double hoverY = item->m_y;
    while (item->m_age < 44) item->Update();
    EXPECT_EQ(item->m_y, hoverY);
    EXPECT_EQ(item->m_state, 0);
}

TEST_F(Items, CollectedOnWhicheverAxisCrossesFirst) {
    // Level with the player's centre once it has popped up (42 pixels), but far
    // to the left: the y test passes at once.
    CTama* level = spawn(40, 240, 1);
    // Straight above but far: the x test passes the moment homing starts.
    CTama* above = spawn(240, 0, 1);
    // Far on both axes: comes in diagonally, later.
    CTama* corner = spawn(40, 0, 1);
    while (level->m_age < 44) {
        level->Update();
        above->Update();
        corner->Update();
    }
    const int levelTaken = flyUntilCollected(level, 200);
    const int aboveTaken = flyUntilCollected(above, 200);
    const int cornerTaken = flyUntilCollected(corner, 200);
    EXPECT_EQ(levelTaken, 1);
    EXPECT_EQ(aboveTaken, 1);
    EXPECT_GT(cornerTaken, levelTaken);
    EXPECT_GT(std::fabs(above->CentreY() - player->CentreY()), 100) << "taken on x while y was still far";
    EXPECT_GT(std::fabs(level->m_x - player->m_x), 100) << "taken on y while x was still far";
    EXPECT_EQ(state_.pointItems, 3);
}

TEST_F(Items, HomingTakesAboutAsLongAsTheDistanceNeeds) {
    // Just off the player's column (exactly below would be taken on the x test at
    // once), 212 pixels below her centre once it hovers.
    CTama* item = spawn(241, 452, 2);
    while (item->m_age < 44) item->Update();
    const double gap = item->CentreY() - player->CentreY();
    const int taken = flyUntilCollected(item, 100);
    // Speeds 0, 1, 2, ... add up: the step that would pass the gap collects it.
    int travelled = 0, frames = 0;
    while (travelled + frames < gap) travelled += frames++;
    EXPECT_EQ(taken, frames + 1);
    EXPECT_TRUE(soundRequested(SeItem));
}

struct RewardCase {
    const char* name;
    int level;
    bool sweeping;
    int gauge, itemsSinceMiss, pointItems, lives;
};

TEST_F(Items, CollectingPaysByLevel) {
    const RewardCase cases[] = {
        {"suka while walking: doubled gauge", 0, false, 2, 0, 0, 2},
        {"suka while sweeping", 0, true, 1, 0, 0, 2},
        {"chain level 4", 4, false, 0, 4, 4, 2},
        {"1up", 7, false, 0, 0, 0, 3},
    };
    for (const RewardCase& c : cases) {
        ClearObjectTables();
        player->m_gauge = 0;
        player->m_playerState = c.sweeping ? PlayerSweeping : PlayerNormal;
        state_.lives = 2;
        state_.itemsSinceMiss = 0;
        state_.pointItems = 0;
        state_.nextExtend = INT_MAX;
        CTama* item = spawn(100, 100, c.level);
        CollectItem(*item);
        EXPECT_EQ(item->m_state, 1) << c.name;
        EXPECT_EQ(player->m_gauge, c.gauge) << c.name;
        EXPECT_EQ(state_.itemsSinceMiss, c.itemsSinceMiss) << c.name;
        EXPECT_EQ(state_.pointItems, c.pointItems) << c.name;
        EXPECT_EQ(state_.lives, c.lives) << c.name;
    }
}

TEST_F(Items, ReachingTheNextExtendGivesALifeAndRaisesTheTarget) {
    state_.difficulty = 1;
    state_.lives = 2;
    state_.pointItems = 97;
    state_.updateNextExtend();
    ASSERT_EQ(state_.nextExtend, 100);
    CollectItem(*spawn(100, 100, 2));
    EXPECT_EQ(state_.lives, 2) << "99 is not enough";
    CollectItem(*spawn(100, 100, 1));
    EXPECT_EQ(state_.lives, 3);
    EXPECT_EQ(state_.nextExtend, 200);
    EXPECT_TRUE(soundRequested(SeExtend));
}

TEST_F(Items, StageClearCollectsEveryPendingItemButNoBullets) {
    state_.lives = 1;
    player->m_playerState = PlayerNormal;
    spawn(100, 100, 0);
    spawn(120, 100, 5);
    spawn(140, 100, 7);
    CTama* bullet = addBullet(300, 300, 1, 0);
    CTama* swept = addSwept(50, 50, 3);
    UpdateBulletTable();
    ASSERT_TRUE(AnySweptThisFrame());
    CollectAllItems();
    for (CTama* item : items()) EXPECT_EQ(item->m_state, 1);
    EXPECT_EQ(bullet->m_state, 0);
    EXPECT_EQ(swept->m_state, 0);
    EXPECT_EQ(player->m_gauge, 2);
    EXPECT_EQ(state_.itemsSinceMiss, 5);
    EXPECT_EQ(state_.lives, 2);
    EXPECT_FALSE(AnySweptThisFrame());
    EXPECT_FALSE(AnySweptLastFrame());
}

}  // namespace
}  // namespace objectstest
