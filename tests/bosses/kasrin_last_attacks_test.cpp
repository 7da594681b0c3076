// The rest of the last witch's cycle: the strong laser from the edge the
// dash series left her at, her magic bullets with straight runs across the
// field and rings of stars at her feet, and the walk back into the field.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sound.h"
#include "kasrin_last_fixture.h"
#include "objects/random_helpers.h"

namespace bosstest {
namespace {

// Drops the witch straight into a late state of her cycle, steps her frame by frame and compares
// place, speed, timer and bullets with figures worked out in the test. witchIn places her normally
// and then overwrites state, timer and position, so no dashes have to run first. The tests with
// several cases share state_, the object tables and the random generator between passes, so they
// clear the tables each time and seed just before the step whose draw matters. The last test lets
// her run through the states by herself.
class LastWitchAttacks : public LastWitchTest {
protected:
    // The witch put into `state` at (x, y) on the dash sheet, as the cycle leaves her there.
    CKasrinLast* witchIn(int state, double x, double y) {
        CKasrinLast* witch = placeLast("13", 240, 150);
        witch->m_state = state;
        witch->m_stateTimer = 0;
        witch->m_x = x;
        witch->m_y = y;
        return witch;
    }
};

// The coordinate that lies outside the field picks the edge, and the other one is moved to the
// middle, 240. Since y grows downward, kPi / 2 fires down from the top edge and -kPi / 2 fires up
// from the bottom.
struct EdgeCase {
    const char* name;
    double x, y;          // where the series left her
    double laserX, centreY;  // where she fires from (centre)
    double angle;
};

TEST_F(LastWitchAttacks, TheStrongLaserFiresFromTheEdgeSheWaitsAtAcrossTheField) {
    state_.difficulty = 2;
    const EdgeCase cases[] = {
        {"left", -40, 300, -40, 240, 0},          {"right", 530, 90, 530, 240, kPi},
        {"top", 100, -20, 240, -60, kPi / 2},     {"bottom", 400, 600, 240, 560, -kPi / 2},
    };
    const int aimFrames = 120;  // Hard
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        // The case before leaves its own witch here, and the nullptr check ahead of the
        // announcement would fail on her.
        state_.bossEntering = nullptr;
        CKasrinLast* witch = witchIn(LastEdgeLaser, c.x, c.y);
        // 118 quiet steps run here, step 119 announces her and step 120 fires, so the entrance
        // comes one frame ahead of the beam. The 680 frames counted afterwards bring the state to
        // 800.
        for (int frame = 1; frame < aimFrames - 1; ++frame) {
            step(*witch);
            EXPECT_TRUE(onDashSheet(*witch)) << "she keeps the dash sheet through the laser";
            EXPECT_STREQ(witch->GetAnim().wanted(), "FrontWalk");
        }
        EXPECT_EQ(state_.bossEntering, nullptr);
        step(*witch);
        EXPECT_EQ(state_.bossEntering, witch) << "the laser announces itself";
        EXPECT_EQ(witch->m_x, c.laserX);
        EXPECT_EQ(witch->CentreY(), c.centreY);
        step(*witch);
        const auto beams = lasers();
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_NEAR(beams[0]->GetAngle(), c.angle, 1e-12);
        EXPECT_FALSE(beams[0]->m_sweepable) << "the strong laser";
        EXPECT_EQ(beams[0]->m_param, 0) << "it never turns";
        const int frames = runUntil(*witch, LastMagicBullets, 1000);
        EXPECT_EQ(frames, 800 - aimFrames) << "over after 800 frames";
        EXPECT_EQ(witch->m_stateTimer, 0);
    }
}

TEST_F(LastWitchAttacks, InsideTheFieldThereIsNoLaserAndTheMagicBulletsComeAtOnce) {
    CKasrinLast* witch = witchIn(LastEdgeLaser, 200, 300);
    step(*witch);
    EXPECT_EQ(witch->m_state, LastMagicBullets);
    EXPECT_EQ(witch->m_stateTimer, 0);
    EXPECT_TRUE(lasers().empty());
    EXPECT_EQ(witch->m_x, 200);
    EXPECT_EQ(witch->m_y, 300);
}

TEST_F(LastWitchAttacks, EveryHundredAndEightyFramesSheRunsAcrossFromThePlayer) {
    player->m_x = 100.7;
    player->m_y = 400;
    // Both player coordinates are cut to whole pixels before the start of a run is worked out. She
    // begins half a field away, wrapped at 480: an x of 100.7 becomes 100, and 100 + 240 gives
    // 340.
    const double px = 100, pcy = int(player->CentreY());
    struct RunCase {
        int side;
        double x, centreY, vx, vy;
        const char* pose;
    };
    const RunCase cases[] = {
        {DashRight, -40, std::fmod(pcy + 240, 480), 10, 0, "Right"},
        {DashLeft, 520, std::fmod(pcy + 240, 480), -10, 0, "Left"},
        {DashDown, std::fmod(px + 240, 480), -40, 0, 10, "Front"},
        {DashUp, std::fmod(px + 240, 480), 520, 0, -10, "Back"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.side);
        ClearObjectTables();
        // (600, 600) is none of the starting points, so an early move to one of them would show.
        CKasrinLast* witch = witchIn(LastMagicBullets, 600, 600);
        for (int i = 0; i < 35; ++i) step(*witch);
        EXPECT_EQ(witch->m_x, 600) << "standing still before her first run";
        forgetSounds();
        // Seeding comes after the 35 waiting steps, so nothing drawn in them can shift the draw
        // that picks the side.
        platform::seedRand(seedForSide(c.side));
        step(*witch);
        EXPECT_EQ(witch->m_stateTimer, 36);
        EXPECT_EQ(witch->m_x, c.x);
        EXPECT_EQ(witch->CentreY(), c.centreY);
        EXPECT_EQ(witch->m_vx, c.vx);
        EXPECT_EQ(witch->m_vy, c.vy);
        EXPECT_STREQ(witch->GetAnim().wanted(), c.pose);
        EXPECT_TRUE(soundRequested(SeOpening));
        // The step that placed her did not move her yet; the speed takes effect from this next
        // one.
        step(*witch);
        EXPECT_EQ(witch->m_x, c.x + c.vx);
        EXPECT_EQ(witch->CentreY(), c.centreY + c.vy);
    }
}

TEST_F(LastWitchAttacks, WhileSheRunsOverTheFieldStarsRingHerFeet) {
    for (int difficulty = 0; difficulty <= 4; ++difficulty) {
        SCOPED_TRACE(difficulty);
        ClearObjectTables();
        state_.difficulty = difficulty;
        const int expected = state_.byDifficulty(3, 4, 5, 6, 7);
        CKasrinLast* witch = witchIn(LastMagicBullets, 600, 600);
        platform::seedRand(11);
        int onScreenRings = 0, offScreenFrames = 0;
        for (int frame = 1; frame <= 179; ++frame) {
            // Emptied before each step, so the stars found afterwards were fired in this very
            // frame.
            clearBullets();
            step(*witch);
            const auto stars = bulletsOfKind(TamaStar);
            const int t = witch->m_stateTimer;
            // Rings are due at 4, 12, 20 and so on. 36 also fits the pattern but is the frame that
            // sets her at the start of her run, and no ring is expected there.
            const bool ringFrame = t % 8 == 4 && t != 36 && !witch->IsOffScreen(0);
            if (t % 8 == 4 && witch->IsOffScreen(0)) ++offScreenFrames;
            if (!ringFrame) {
                EXPECT_TRUE(stars.empty()) << t;
                continue;
            }
            ++onScreenRings;
            ASSERT_EQ(int(stars.size()), expected) << t;
            for (const CTama* star : stars) {
                EXPECT_DOUBLE_EQ(star->m_x, witch->m_x);
                EXPECT_DOUBLE_EQ(star->CentreY(), witch->m_y) << "centred on her feet";
                EXPECT_NEAR(speedOf(*star), 1, 1e-12);
            }
        }
        EXPECT_GT(onScreenRings, 3);
        // The frames 4, 12, 20 and 28 pass while she still waits at (600, 600), which already
        // makes four.
        EXPECT_GT(offScreenFrames, 3) << "none while she is off the field";
    }
}

TEST_F(LastWitchAttacks, TheMagicBulletsLastEightHundredFramesWithTwoMoreBulletsAVolley) {
    state_.difficulty = 1;
    CKasrinLast* witch = witchIn(LastMagicBullets, 240, 300);
    platform::seedRand(4);
    // 59 steps, then the bullets so far are dropped, so that the count below holds the volley of
    // frame 60 alone. With those 60 frames the state lasts 801 steps in all.
    for (int frame = 1; frame < 60; ++frame) step(*witch);
    clearBullets();
    step(*witch);
    EXPECT_EQ(int(bulletsOfKind(TamaCircle).size()), 5 + 2);
    EXPECT_EQ(runUntil(*witch, LastReturn, 1000), 801 - 60);
    EXPECT_EQ(witch->m_stateTimer, 0);
}

struct ReturnCase {
    const char* name;
    double x, centreY;
    bool drawsX, drawsY;
};

TEST_F(LastWitchAttacks, SheWalksBackIntoTheFieldFromNearAnEdgeInSixtyFrames) {
    const ReturnCase cases[] = {
        {"inside", 200, 300, false, false}, {"left", 10, 300, true, false},  {"right", 470, 200, true, false},
        {"above", 200, -50, false, true},   {"below", 240, 500, false, true}, {"corner", -40, 520, true, true},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        // On the dash sheet her centre lies 40 pixels above m_y, so the wanted centre is turned
        // into m_y here.
        CKasrinLast* witch = witchIn(LastReturn, c.x, c.centreY + 40);
        // Leftover speed from a run. Where an axis needs no correction the state must set it to 0,
        // and starting from 0 would hide a missing reset.
        witch->m_vx = 10;
        witch->m_vy = -10;
        // What she should draw, in order: x first, each only when needed.
        platform::seedRand(21);
        // Aims at a random point around the middle, 240, to be reached in 60 frames. From x = 10
        // with a draw of 0 that is 230 / 60, about 3.83 pixels a frame.
        const double vx = c.drawsX ? (RandSym(120) + 240 - c.x) / 60 : 0;
        const double vy = c.drawsY ? (RandSym(120) + 240 - c.centreY) / 60 : 0;
        // A probe of the generator's position: if the witch draws once too often or too seldom,
        // the same call after her step gives another number.
        const int next = RandInt(1000);
        platform::seedRand(21);
        step(*witch);
        EXPECT_EQ(witch->m_vx, vx);
        EXPECT_EQ(witch->m_vy, vy);
        EXPECT_EQ(RandInt(1000), next) << "no other draw";
        EXPECT_EQ(runUntil(*witch, LastPause, 100), 59);
        // Of the 60 frames two do not move her, which leaves 58 moves. From x = 10 at 3.83 a frame
        // she stops near 232, a little short of the point aimed at.
        EXPECT_NEAR(witch->m_x, c.x + 58 * vx, 1e-9);
        EXPECT_NEAR(witch->CentreY(), c.centreY + 58 * vy, 1e-9);
        EXPECT_EQ(witch->m_stateTimer, 0);
    }
}

TEST_F(LastWitchAttacks, TheWholeCycleComesBackToThePause) {
    // At Lunatic the text "13" does not lead to the finale, whatever the cleaning rate, so the
    // cycle can close.
    state_.difficulty = 3;
    CKasrinLast* witch = placeLast("13", 240, 150);
    platform::seedRand(77);
    // She starts in LastPause, so finding it again at the end of the list proves the return. Each
    // wait begins where the one before stopped, which ties the states to this order.
    const int order[] = {LastFirstDash, LastDashSeries, LastEdgeLaser, LastMagicBullets, LastReturn, LastPause};
    for (int state : order) {
        SCOPED_TRACE(state);
        ASSERT_GT(runUntil(*witch, state, 3000), 0);
    }
    EXPECT_FALSE(witch->IsOffScreen(0)) << "back in the field for the next dash";
}

}  // namespace
}  // namespace bosstest
