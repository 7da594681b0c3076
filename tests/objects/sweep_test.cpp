// Sweeping bullets: the barrier, chains of swept bullets, the cleaning burst
// and the item it leaves, and the stunning of fuzzballs.
#include <gtest/gtest.h>

#include "objects/collision.h"
#include "objects/kedama.h"
#include "objects_fixture.h"

namespace objectstest {

// Runs one frame in the order the sweep rules depend on: bullets and fuzzballs update first, then
// the collision pass compares them. During its update a bullet reports itself as sweepable or as
// sweeping, and the pass works on those reports and uses them up. Tests that need to look between
// the two steps call them one by one. A sweep marks the bullet, cleans the ground around it and
// leaves an item whose value follows the sweep level.
void ObjectsTest::worldFrame() {
    UpdateBulletTable();
    UpdateEnemyTable();
    RunCollisionPass();
    drawQueue.discard();
}

namespace {

class Sweep : public ObjectsTest {};

TEST_F(Sweep, BarrierSweepsBulletsWithin70AndLeavesLevelOneItems) {
    CTama* near = addBullet(300, 198);   // 60 pixels right of the player's centre
    CTama* far = addBullet(320, 198);    // 80 pixels
    // Needed before the pass, which finds only bullets that have reported themselves in this
    // frame's update.
    UpdateBulletTable();
    player->m_barrierActive = true;
    RunCollisionPass();
    EXPECT_TRUE(near->m_swept);
    EXPECT_EQ(near->m_sweepLevel, 1);
    EXPECT_FALSE(far->m_swept);
    EXPECT_EQ(state_.sweepHitCounts[0], 1);
    const auto left = items();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->m_value, 1);
    EXPECT_STREQ(left[0]->GetAnim().wanted(), "1");
    EXPECT_EQ(left[0]->m_x, near->m_x);
    // The burst cleans the 3 x 3 cells around the bullet's feet (300, 204).
    for (int c = 18; c <= 19; ++c)
        for (int r = 12; r <= 13; ++r) EXPECT_EQ(stageMap->cell(c, r), CellClean) << c << "," << r;
    EXPECT_EQ(stageMap->countCells(CellClean), 4) << "the nine points fall into four cells here";
}

TEST_F(Sweep, NoBarrierNoSweep) {
    CTama* near = addBullet(250, 198);
    UpdateBulletTable();
    RunCollisionPass();
    EXPECT_FALSE(near->m_swept);
    EXPECT_TRUE(items().empty());
}

struct ChainCase {
    const char* name;
    std::vector<int> sourceLevels;  // swept bullets touching the target
    int expectedLevel;
};

TEST_F(Sweep, ChainTakesTheLowestTouchingLevelPlusOneCappedAtSix) {
    const ChainCase cases[] = {
        {"one level-1 source", {1}, 2},
        {"level 5 gives 6", {5}, 6},
        {"level 6 stays 6", {6}, 6},
        {"lowest of several", {5, 3, 4}, 4},
    };
    for (const ChainCase& c : cases) {
        ClearObjectTables();
        fillMap(CellDirty);
        stageMap->prepare(1, 1);
        // The sources stand at x 100, 105 and 110, about 14, 11 and 10 pixels from the target, so
        // all of them touch it. In the last case the first source would give 6 and the nearest 5;
        // only the lowest, 3, gives the expected 4.
        for (std::size_t i = 0; i < c.sourceLevels.size(); ++i) addSwept(100 + 5.0 * i, 100, c.sourceLevels[i]);
        CTama* target = addBullet(110, 110);
        UpdateBulletTable();
        RunCollisionPass();
        EXPECT_TRUE(target->m_swept) << c.name;
        EXPECT_EQ(target->m_sweepLevel, c.expectedLevel) << c.name;
        // The sources were swept before the pass, so they leave no items and the target's is the
        // only one.
        ASSERT_EQ(items().size(), 1u) << c.name;
        EXPECT_EQ(items()[0]->m_value, c.expectedLevel) << c.name;
    }
}

TEST_F(Sweep, AChainAdvancesOneLinkPerFrame) {
    addSwept(100, 100, 1);
    CTama* second = addBullet(115, 100);  // 15 from the source
    CTama* third = addBullet(130, 100);   // 30 from the source, 15 from the second
    worldFrame();
    EXPECT_TRUE(second->m_swept);
    EXPECT_FALSE(third->m_swept) << "the newly swept bullet sweeps only from the next frame";
    worldFrame();
    EXPECT_TRUE(third->m_swept);
    // The second bullet took level 1 + 1 = 2 and hands on 2 + 1 = 3.
    EXPECT_EQ(third->m_sweepLevel, 3);
}

TEST_F(Sweep, ASweptBulletSweepsFor45FramesThenDies) {
    CTama* source = addSwept(100, 100, 1);
    for (int i = 0; i < 45; ++i) {
        UpdateBulletTable();
        EXPECT_EQ(source->m_state, 0) << i;
        // The update sets the flag for this frame, and the pass then moves it to last frame. The
        // two checks must therefore stand on either side of the pass.
        EXPECT_TRUE(AnySweptThisFrame());
        RunCollisionPass();
        EXPECT_TRUE(AnySweptLastFrame());
    }
    // The 46th update ends the bullet without reporting it, so both flags drop.
    UpdateBulletTable();
    EXPECT_EQ(source->m_state, 1);
    EXPECT_FALSE(AnySweptThisFrame());
    RunCollisionPass();
    EXPECT_FALSE(AnySweptLastFrame());
}

TEST_F(Sweep, SweepOverCleanGroundLeavesSukaWorthOneGaugePoint) {
    fillMap(CellClean);
    stageMap->prepare(1, 1);
    addBullet(250, 198);
    UpdateBulletTable();
    player->m_barrierActive = true;
    RunCollisionPass();
    // The bullet was swept all the same; the counter rises only for sweeps that clean something.
    EXPECT_EQ(state_.sweepHitCounts[0], 0) << "nothing was cleaned";
    ASSERT_EQ(items().size(), 1u);
    CTama* suka = items()[0];
    EXPECT_EQ(suka->m_value, ItemEmpty);
    EXPECT_STREQ(suka->GetAnim().wanted(), "suka");
    player->m_barrierActive = false;
    // Popped up and collected at its age 22: 1 point, doubled as she is not sweeping.
    for (int i = 0; i < 23; ++i) UpdateBulletTable();
    EXPECT_EQ(suka->m_state, 1);
    EXPECT_EQ(player->m_gauge, 2);
}

TEST_F(Sweep, TheHiddenSpotIsFoundOnce) {
    setCell(6, 6, CellDirtyHidden);
    setCell(20, 20, CellDirtyHidden);
    stageMap->prepare(1, 1);
    EXPECT_TRUE(SweepCleanAt(100, 100, 2));  // covers cell (6, 6)
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->m_value, ItemExtraLife);
    EXPECT_STREQ(items()[0]->GetAnim().wanted(), "1up");
    // Finding one spot disarms the search for the whole stage, so the second spot yields an
    // ordinary item of the level passed in.
    EXPECT_FALSE(stageMap->hiddenSpotsArmed);
    EXPECT_TRUE(SweepCleanAt(324, 324, 2));  // covers the second spot
    ASSERT_EQ(items().size(), 2u);
    EXPECT_EQ(items()[1]->m_value, 2) << "no second 1up in the stage";
}

TEST_F(Sweep, SweepableCountFollowsTheFrame) {
    addBullet(100, 100);
    addBullet(200, 100);
    CTama* unsweepable = addBullet(300, 100);
    unsweepable->m_sweepable = false;
    UpdateBulletTable();
    EXPECT_EQ(SweepableCount(), 2);
    RunCollisionPass();
    // The pass resets the count, so it has to be read between the update and the pass.
    EXPECT_EQ(SweepableCount(), 0);
}

TEST_F(Sweep, BarrierAndSweptBulletsStunFuzzballsInReach) {
    AddEnemy(new CKedama(), 290, 210, "");   // centre (290, 198): 50 from the player's centre
    AddEnemy(new CKedama(), 330, 210, "");   // 90 away
    AddEnemy(new CKedama(), 100, 412, "");   // centre (100, 400): 15 from the swept bullet
    // This bullet is the only thing in reach of the third fuzzball, which is about 246 pixels from
    // the player and far outside the barrier.
    addSwept(100, 385, 2);
    // Enemies fill the slots in the order they were added, and all three are fuzzballs, so the
    // casts hold. They are not updated before the pass and still stand where they were placed.
    auto* nearBarrier = static_cast<CKedama*>(enemyTable[0].get());
    auto* farAway = static_cast<CKedama*>(enemyTable[1].get());
    auto* nearSwept = static_cast<CKedama*>(enemyTable[2].get());
    UpdateBulletTable();
    player->m_barrierActive = true;
    RunCollisionPass();
    EXPECT_EQ(nearBarrier->m_state, KedamaStunned);
    EXPECT_STREQ(nearBarrier->GetAnim().wanted(), "damage");
    EXPECT_NE(farAway->m_state, KedamaStunned);
    EXPECT_EQ(nearSwept->m_state, KedamaStunned);
}

}  // namespace
}  // namespace objectstest
