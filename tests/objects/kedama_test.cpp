// Fuzzballs: wandering, shooting only at a distance, dropping dirt, the
// order of their random draws, and the stun.
#include <gtest/gtest.h>

#include "objects/kedama.h"
#include "objects/random_helpers.h"
#include "objects_fixture.h"
#include "platform/random.h"

namespace objectstest {
namespace {

// Drives one fuzzball by hand through Update and OnSweepHit, then reads back its state, its timers
// and what it put into the shared bullet table. The census empties that table after counting, so
// each call reports only what was added since the last one. Where the outcome hangs on chance, the
// test seeds the global random generator first; the draw-order test goes further and replays the
// same seed twice, once by hand and once through the update.
class Fuzzball : public ObjectsTest {
protected:
    CKedama* place(int x, int y) {
        // The new enemy goes to the table, which holds it by smart pointer. The cast back relies
        // on it sitting in the last counted slot, so nothing else may be added in between.
        AddEnemy(new CKedama(), x, y, "");
        return static_cast<CKedama*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
    }
    struct Census {
        int movingBullets = 0, thrownDirt = 0, droppedDirt = 0;
    };
    // Counts what the fuzzball has put into the bullet table (then empties it).
    Census takeCensus() {
        Census census;
        for (auto& slot : bulletTable) {
            if (!slot) continue;
            // Dirt lying still on both axes counts as dropped, and speed on either axis makes it
            // thrown. Dirt has to be recognised before the general case, or it would be counted as
            // a shot.
            if (auto* dirt = dynamic_cast<CDirtyTama*>(slot.get())) {
                (dirt->m_vx == 0 && dirt->m_vy == 0 ? census.droppedDirt : census.thrownDirt) += 1;
            } else if (slot->m_state == 0) {
                census.movingBullets += 1;
            }
            // Slots that were not counted, such as bullets in a state other than 0, are emptied
            // too.
            slot.reset();
        }
        return census;
    }
};

TEST_F(Fuzzball, PlacedWithItsSheetShadowAndNormalLook) {
    CKedama* kedama = place(100, 120);
    EXPECT_EQ(kedama->m_x, 100);
    EXPECT_EQ(kedama->m_y, 120);
    EXPECT_EQ(kedama->m_shadowIndex, 2);
    EXPECT_EQ(kedama->m_width, 24);
    EXPECT_STREQ(kedama->GetAnim().wanted(), "normal");
    EXPECT_TRUE(kedama->m_canHit);
}

TEST_F(Fuzzball, NearThePlayerItOnlyDropsDirt) {
    fillMap(CellClean);
    stageMap->prepare(3, 1);
    state_.difficulty = 3;  // the most trigger-happy
    platform::seedRand(12345);
    CKedama* kedama = place(240, 260);  // centre 50 below the player's
    Census near;
    for (int i = 0; i < 6000; ++i) {
        kedama->m_x = 240;  // keep it within 70 pixels however it wanders
        kedama->m_y = 260;
        kedama->Update();
        // Emptying the table after each update also keeps 6000 updates' worth of dirt from filling
        // it.
        const Census frame = takeCensus();
        near.movingBullets += frame.movingBullets;
        near.thrownDirt += frame.thrownDirt;
        near.droppedDirt += frame.droppedDirt;
    }
    EXPECT_EQ(near.movingBullets, 0);
    EXPECT_EQ(near.thrownDirt, 0);
    EXPECT_GT(near.droppedDirt, 0);
}

TEST_F(Fuzzball, FarFromThePlayerItShoots) {
    state_.difficulty = 3;
    platform::seedRand(12345);
    CKedama* kedama = place(60, 460);
    int shots = 0;
    for (int i = 0; i < 3000; ++i) {
        kedama->Update();
        shots += takeCensus().movingBullets;
    }
    EXPECT_GT(shots, 10);
}

// The draws of one wandering update happen in a fixed order; replays depend on it.
TEST_F(Fuzzball, RandomDrawsComeInTheirFixedOrder) {
    state_.difficulty = 3;
    CKedama* kedama = place(60, 460);  // far from the player, m_age 0
    // Find a seed whose first draw fires a shot, so every draw of the list is taken.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        // Reseeding for each candidate makes RandInt(10) the very first draw of that seed, which
        // is the draw the update makes first.
        platform::seedRand(seed);
        if (RandInt(10) == 0) break;
    }
    // The search has already used up a draw, so the stream is rewound, and the firing draw is then
    // repeated and thrown away.
    platform::seedRand(seed);
    RandInt(10);
    // The vertical speed is drawn before the sideways one. Swapping these two lines would give
    // each speed the other's number.
    const int vy = 2 * RandSym(3);
    const int vx = 2 * RandSym(3);
    const bool thrown = RandInt(500) == 0;
    int dirtVy = 0, dirtVx = 0;
    // The two direction draws are made only when dirt is thrown, so the stream stays in step
    // whichever way this seed goes.
    if (thrown) {
        dirtVy = RandSym(5);
        dirtVx = RandSym(5);
    }
    RandInt(500);  // dropped dirt
    // One draw past the end serves as a marker: had the update used one number more or fewer, its
    // next draw would almost surely differ.
    const int nextDraw = RandInt(1 << 30);

    platform::seedRand(seed);
    kedama->Update();
    EXPECT_EQ(kedama->m_state, KedamaPausing) << "the shot pauses it, so no new wander direction is drawn";
    EXPECT_EQ(kedama->m_stateTimer, 20);
    // The shot is looked for in the first slot, so it has to enter the empty table ahead of any
    // dirt from the same update.
    CTama* shot = bulletTable[0].get();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->m_vx, vx);
    EXPECT_EQ(shot->m_vy, vy);
    EXPECT_EQ(RandInt(1 << 30), nextDraw) << "the update drew exactly the listed numbers";
    (void)dirtVx;
    (void)dirtVy;
}

TEST_F(Fuzzball, StunLastsThreeSecondsWithoutMovingOrHurting) {
    CKedama* kedama = place(100, 120);
    kedama->m_wanderDir = 0;
    // The fuzzball is passed as its own source, which makes the distance 0 and so well inside the
    // reach of 20.
    kedama->OnSweepHit(*kedama, 20);
    ASSERT_EQ(kedama->m_state, KedamaStunned);
    const double x = kedama->m_x;
    int stunnedUpdates = 0;
    // The count includes the update that ends the stun: 180 updates still stunned plus that one
    // give 181. The limit of 500 ends the loop if the stun never wears off.
    while (kedama->m_state == KedamaStunned && stunnedUpdates < 500) {
        kedama->Update();
        ++stunnedUpdates;
        if (kedama->m_state == KedamaStunned) EXPECT_FALSE(kedama->m_canHit);
    }
    EXPECT_EQ(stunnedUpdates, 181);
    EXPECT_EQ(kedama->m_x, x);
    EXPECT_STREQ(kedama->GetAnim().wanted(), "normal");
}

TEST_F(Fuzzball, ANewTouchRestartsTheStun) {
    CKedama* kedama = place(100, 120);
    kedama->OnSweepHit(*kedama, 20);
    // After 150 of the 181 updates, 31 would be left. Counting a full 181 again shows that the
    // second touch resets the timer and is not ignored.
    for (int i = 0; i < 150; ++i) kedama->Update();
    kedama->OnSweepHit(*kedama, 20);
    int more = 0;
    while (kedama->m_state == KedamaStunned && more < 500) {
        kedama->Update();
        ++more;
    }
    EXPECT_EQ(more, 181);
}

TEST_F(Fuzzball, SweepReachIsStrict) {
    CKedama* kedama = place(100, 120);  // centre (100, 108)
    CTama* source = addBullet(120, 108);  // exactly 20 away
    // The distance is 20 across and 0 down, and 20 is not less than 20. Half a pixel more reach in
    // the second call is enough.
    kedama->OnSweepHit(*source, 20);
    EXPECT_NE(kedama->m_state, KedamaStunned);
    kedama->OnSweepHit(*source, 20.5);
    EXPECT_EQ(kedama->m_state, KedamaStunned);
}

}  // namespace
}  // namespace objectstest
