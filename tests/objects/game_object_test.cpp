// The object base: contact with the player, movement against walls, speed
// limits, the object tables and the random helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "world/world_fixture.h"

namespace {

// A plain object for the base operations.
class Probe : public CGameObject {
public:
    // Does nothing, so a probe moves only when a test calls Move or StepVelocity itself.
    void Update() override {}
};

// The map is dirty floor throughout, so the walls a probe meets are those the test sets. The
// player's m_y is at the feet, 42 below the centre used for contact.
class ObjectBase : public worldtest::WorldTest {
protected:
    ObjectBase() {
        fillMap(CellDirty);
        player->m_x = 240;
        player->m_y = 300;  // centre (240, 258)
    }
};

TEST(SegmentHit, DistanceExactlyRIsNoHit) {
    // Moving along y = 5 past a point at the origin: the distance is exactly 5.
    EXPECT_FALSE(SegmentPointHit(-10, 5, 10, 5, 0, 0, 5));
    // The comparison is strict: a distance of 5 misses with radius 5 and hits with anything
    // larger.
    EXPECT_TRUE(SegmentPointHit(-10, 5, 10, 5, 0, 0, 5.0001));
    // Zero-length segment: a point test.
    EXPECT_FALSE(SegmentPointHit(3, 4, 3, 4, 0, 0, 5));
    EXPECT_TRUE(SegmentPointHit(3, 4, 3, 4, 0, 0, 5.01));
    // Nearest points at the ends.
    EXPECT_TRUE(SegmentPointHit(0, 0, 10, 0, -2, 0, 3));
    // The point lies 3 before the start of the segment. Beyond the ends the distance is taken to
    // the end point, not to the endless line.
    EXPECT_FALSE(SegmentPointHit(0, 0, 10, 0, -3, 0, 3));
    EXPECT_TRUE(SegmentPointHit(0, 0, 10, 0, 12, 0, 3));
    EXPECT_FALSE(SegmentPointHit(0, 0, 10, 0, 13, 0, 3));
}

// The first contact stores the player's age in m_grazeStamp instead of hitting. The second move
// starts at y 300 and passes back through the centre at 258, and now the stamp is set, so it hits.
TEST_F(ObjectBase, FirstContactGrazesAndOnlyALaterMoveHits) {
    Probe bullet;
    bullet.m_canHit = true;
    bullet.m_mapCollision = false;
    bullet.m_clampToField = false;
    bullet.m_x = 240;
    bullet.m_y = 200;
    player->m_age = 10;
    // This move passes right through the player's centre, but it is the graze frame.
    bullet.Move(0, 100);
    EXPECT_EQ(bullet.m_grazeStamp, 10);
    EXPECT_FALSE(player->m_hitThisFrame);
    EXPECT_EQ(player->m_gauge, 200);  // Easy graze 100, doubled while not sweeping
    EXPECT_EQ(LiveBulletCount(), 1);  // the graze spark
    ASSERT_TRUE(bulletTable[0]);
    EXPECT_STREQ(bulletTable[0]->GetAnim().wanted(), "baz");
    EXPECT_FALSE(bulletTable[0]->m_canHit);
    bullet.Move(0, -100);
    EXPECT_TRUE(player->m_hitThisFrame);
}

TEST_F(ObjectBase, ZeroLengthMoveStillChecksContact) {
    Probe bullet;
    bullet.m_canHit = true;
    // A nonzero stamp marks the bullet as already grazed, so this contact counts as a hit.
    bullet.m_grazeStamp = 1;
    bullet.m_x = 240;
    bullet.m_y = 260;  // centre = (240, 260), 2 pixels from the player's centre
    bullet.Move(0, 0);
    EXPECT_TRUE(player->m_hitThisFrame);
}

// The bullet sits where the zero-length move above does hit, and each round switches on one guard
// and clears the other two, so that guard alone must stop the hit.
TEST_F(ObjectBase, NoHitWhileBarrierOrInvulnerableOrDamaged) {
    Probe bullet;
    bullet.m_canHit = true;
    bullet.m_grazeStamp = 1;
    bullet.m_x = 240;
    bullet.m_y = 260;
    for (int guard = 0; guard < 3; ++guard) {
        player->m_barrierActive = guard == 0;
        player->m_invulnerable = guard == 1;
        player->m_playerState = guard == 2 ? PlayerDamaged : PlayerNormal;
        bullet.Move(0, 0);
        EXPECT_FALSE(player->m_hitThisFrame) << guard;
    }
}


TEST_F(ObjectBase, PixelStepsStopAtTheWall) {
    Probe walker;
    walker.m_x = 100;
    walker.m_y = 100;  // rows 6 and 5
    setCell(8, 6, CellWall);  // x + 8 reaches column 8 at x = 120
    // 100 + 0.5 = 100.5, then 19 whole pixels reach 119.5. One more would put the foot edge at
    // 128.5, inside column 8, so the rest is dropped and -1 reports the block.
    EXPECT_EQ(walker.Move(30.5, 0), -1);
    EXPECT_EQ(walker.m_x, 119.5);  // the fraction first, then whole pixels up to the wall
    EXPECT_EQ(walker.m_y, 100);
    // A fractional step that would end in the wall is taken back.
    walker.m_x = 111.9;
    // The foot edge ends at 112.4 + 8 = 120.4, still in open column 7, which runs from 112 to 127.
    EXPECT_EQ(walker.Move(0.5, 0), 0);
    walker.m_x = 111.9;
    EXPECT_EQ(walker.Move(0.2, 0), 0);
    walker.m_x = 111.9;
    // With column 7 a wall too, the edge at 120.1 is blocked and x must return to exactly 111.9.
    setCell(7, 6, CellWall);
    EXPECT_EQ(walker.Move(0.2, 0), -1);
    EXPECT_EQ(walker.m_x, 111.9);
}

TEST_F(ObjectBase, AxesTakeTurnsAndTheFreeAxisKeepsGoing) {
    Probe walker;
    walker.m_x = 100;
    walker.m_y = 100;
    setCell(7, 6, CellWall);  // reached by the right foot edge at x = 104
    setCell(7, 7, CellWall);
    // x stops after 3 pixels, as 104 + 8 = 112 is the wall's first column, while y still gets its
    // full 10. The result is -1 even though one axis finished.
    EXPECT_EQ(walker.Move(10, 10), -1);
    EXPECT_EQ(walker.m_x, 103);
    EXPECT_EQ(walker.m_y, 110);
}

TEST_F(ObjectBase, ClampsToTheField) {
    Probe wide;
    wide.m_width = 80;
    wide.m_x = 450;
    wide.m_y = 470;
    wide.Move(50, 50);
    EXPECT_EQ(wide.m_x, 460);
    EXPECT_EQ(wide.m_y, 480);
    wide.Move(0, -1000);
    EXPECT_EQ(wide.m_y, 16);
    wide.m_clampToField = false;
    wide.m_mapCollision = false;
    // With the field clamp off a wider limit remains: y would be 16 - 2000 = -1984 but stops at
    // -484.
    wide.Move(-2000, -2000);
    EXPECT_EQ(wide.m_x, -480);
    EXPECT_EQ(wide.m_y, -484);
}

// The arguments are velocity, acceleration, minimum and maximum speed, each as an x, y pair. The
// steps give 1.25, 0.5 and then -0.25, which has changed sign and becomes the minimum, 0. Without
// the hold, the constant acceleration would send the object backwards.
TEST_F(ObjectBase, MinimumSpeedZeroStopsAndHolds) {
    Probe slow;
    slow.SetMotion(2, 0, -0.75, 0, 0, -1, 10, 10);
    slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, 1.25);
    slow.StepVelocity();
    slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, 0);  // would have reversed: settles at the minimum
    for (int i = 0; i < 5; ++i) slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, 0);
}

TEST_F(ObjectBase, MinimumSpeedKeepsTheOldDirection) {
    Probe slow;
    // The maximum is given as -10 and stored as 10, so its sign does not matter. The minimum 1.5
    // is a magnitude: -2 + 1 = -1 is too slow and becomes -1.5, keeping the leftward sign.
    slow.SetMotion(-3, 0, 1, 0, 1.5, -1, -10, 10);
    EXPECT_EQ(slow.m_maxVx, 10);
    slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, -2);
    slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, -1.5);
    slow.StepVelocity();
    EXPECT_EQ(slow.m_vx, -1.5);
}

TEST_F(ObjectBase, SpeedIsClampedPerAxis) {
    Probe fast;
    // A minimum of -1 has no effect, since no magnitude is below it. Each axis is cut to its own
    // maximum and keeps its sign.
    fast.SetMotion(0, 0, 5, -5, -1, -1, 3, 2);
    fast.StepVelocity();
    EXPECT_EQ(fast.m_vx, 3);
    EXPECT_EQ(fast.m_vy, -2);
}

TEST_F(ObjectBase, OffScreenTestUsesSizeAndMargin) {
    Probe box;
    box.m_width = 20;
    box.m_height = 10;
    box.m_x = 240;
    // m_y is the bottom edge, so -11 is just past the margin of 10 and -10 is not. Sideways m_x is
    // the middle: -21 + 10 puts the right edge at -11.
    box.m_y = -11;
    EXPECT_TRUE(box.IsOffScreen(10));
    box.m_y = -10;
    EXPECT_FALSE(box.IsOffScreen(10));
    box.m_y = 500;  // top edge at 490 = 480 + margin
    EXPECT_FALSE(box.IsOffScreen(10));
    box.m_y = 500.5;
    EXPECT_TRUE(box.IsOffScreen(10));
    box.m_y = 240;
    box.m_x = -21;
    EXPECT_TRUE(box.IsOffScreen(10));
}

TEST_F(ObjectBase, BulletTableRefusesThe1025th) {
    // AddBullet returns the slot it used, or -1 when the table is full.
    for (int i = 0; i < kBulletSlots; ++i) ASSERT_EQ(AddBullet(new CTama(10, 10, 1, 0, nullptr, TamaSmall)), i);
    EXPECT_EQ(state_.bulletHighWater, kBulletSlots);
    EXPECT_EQ(AddBullet(new CTama(10, 10, 1, 0, nullptr, TamaSmall)), -1);
    bulletTable[5]->m_state = 1;
    // Setting m_state to 1 does not free the slot; the table update does, and the next bullet then
    // takes slot 5.
    UpdateBulletTable();  // the dead bullet is destroyed, the others move
    EXPECT_FALSE(bulletTable[5]);
    EXPECT_EQ(AddBullet(new CTama(10, 10, 1, 0, nullptr, TamaSmall)), 5);
}

TEST_F(ObjectBase, EnemyTableRefusesTheNinth) {
    for (int i = 0; i < kEnemySlots; ++i) ASSERT_TRUE(AddEnemy(new CEnemy, 10 * i, 50, ""));
    EXPECT_EQ(enemyTable[3]->m_x, 30);
    EXPECT_FALSE(AddEnemy(new CEnemy, 0, 0, ""));
    EXPECT_EQ(EnemyCount(), kEnemySlots);
    ClearObjectTables();
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_EQ(state_.bulletHighWater, 0);
}

// With no speed and no behaviour nothing could ever move the bullet away, so the constructor marks
// it dead. A behaviour, even an empty one, keeps it alive.
TEST_F(ObjectBase, MotionlessBulletWithoutBehaviourIsDeadAtOnce) {
    CTama still(10, 10, 0, 0, nullptr, TamaSmall);
    EXPECT_EQ(still.m_state, 1);
    CTama kept(10, 10, 0, 0, [](CTama&) {}, TamaSmall);
    EXPECT_EQ(kept.m_state, 0);
    EXPECT_EQ(kept.m_offMargin, 100);
}

// The stamp clears when more than 32 frames have passed: 132 - 100 = 32 keeps it, 133 - 100 = 33
// resets it to 0. The enemy stands far from the player, so no new graze sets it again.
TEST_F(ObjectBase, EnemyCanBeGrazedAgainAfter32Frames) {
    CEnemy enemy;
    enemy.Place(400, 400, "");
    enemy.m_grazeStamp = 100;
    player->m_age = 132;
    enemy.HitTestPlayer(true);
    EXPECT_EQ(enemy.m_grazeStamp, 100);
    player->m_age = 133;
    enemy.HitTestPlayer(true);
    EXPECT_EQ(enemy.m_grazeStamp, 0);
}

// RandInt(n) stays below n, and 0 gives 0. RandSym(3) runs from -2 to 2, with both ends inside the
// range.
TEST(RandomHelpers, RangesAndTheEmptyCase) {
    platform::seedRand(1234);
    EXPECT_EQ(RandInt(0), 0);
    EXPECT_EQ(RandInt(1), 0);
    for (int i = 0; i < 2000; ++i) {
        const int sym = RandSym(3);
        EXPECT_GE(sym, -2);
        EXPECT_LE(sym, 2);
        const double real = RandRealSym(2.0);
        EXPECT_GE(real, -2.0);
        EXPECT_LT(real, 2.0);
        const double to = RandRealTo(1.5);
        EXPECT_GE(to, 0);
        EXPECT_LT(to, 1.5);
    }
}

TEST(RandomHelpers, DrawFromTheGameGenerator) {
    platform::seedRand(99);
    const std::uint32_t u = platform::gameRandom().next();
    platform::seedRand(99);
    // Reseeding repeats the same draw. The product's upper 32 bits scale it to 0 to 9: a draw of
    // 2^31, half the range, would give 5.
    EXPECT_EQ(RandInt(10), int((std::uint64_t(u) * 10) >> 32));
}

}  // namespace
