// The turning magic circle with its beam: parts that stay out of the bullet
// table, the circle turning around the boss with the beam on it, the single
// burst 20 frames after full width, the colours, and the end that takes the
// parts along (also when the table is full).
#include <gtest/gtest.h>

#include <cmath>

#include "app/config.h"
#include "app/sound.h"
#include "objects/collision.h"
#include "objects/non_directional.h"
#include "platform/random.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

// Runs a controller bullet frame by frame, through its own Update or UpdateBulletTable, and
// compares its circle and beam with positions and ages worked out by hand. The bullet table owns
// the controller once it is added, and the controller owns its two parts through smart pointers.
// The controller's age is the clock for growth, burst, shrinking and end. Burst bullets do land in
// the table, so takeOthers clears them out between frames where they would disturb a count. Tests
// of destruction swap in tracked parts that raise a flag when they go.
class MagicCircleBeam : public WeaponsTest {
protected:
    MagicCircleBeam() {
        boss = placeBoss(240, 150);  // centre (240, 138)
        putPlayerCentre(20, 20);     // behind the beams, which all point down and right here
        platform::seedRand(2024);
    }
    // With the defaults the beam grows until age 40, stays full for 70 frames and shrinks for 20,
    // which ends it at age 130. The returned pointer is borrowed: it is dead as soon as the table
    // drops the controller. A full table destroys the controller inside AddBullet, so the
    // full-table test does without this helper.
    CNon_Directional* spawn(double angle, double speed, int grow = 40, int full = 70) {
        auto* controller = new CNon_Directional(*boss, grow, full, angle, speed);
        EXPECT_GE(AddBullet(controller), 0);
        return controller;
    }
    // Takes every bullet except the controller out of the table and returns them.
    std::vector<std::unique_ptr<CTama>> takeOthers(const CTama* controller) {
        // The vector owns what it takes. A caller that ignores the result destroys the bullets at
        // once and leaves their slots empty.
        std::vector<std::unique_ptr<CTama>> taken;
        for (auto& slot : bulletTable)
            if (slot && slot.get() != controller) taken.push_back(std::move(slot));
        return taken;
    }
    StandInBoss* boss = nullptr;
};

TEST_F(MagicCircleBeam, ThePartsStayOutOfTheBulletTable) {
    CNon_Directional* controller = spawn(0.3, 0.01);
    EXPECT_EQ(occupiedSlots(), 1);
    ASSERT_TRUE(controller->m_circle && controller->m_laser);
    EXPECT_EQ(controller->m_circle->m_slot, -1);
    EXPECT_EQ(controller->m_laser->m_slot, -1);
    // The beam keeps a plain pointer to the circle, so whoever replaces the circle must replace
    // the beam too before the next update.
    EXPECT_EQ(controller->m_laser->GetAnchor(), controller->m_circle.get());
    EXPECT_STREQ(controller->m_circle->GetAnim().wanted(), "magic");
    EXPECT_EQ(controller->m_circle->GetAnim().blendMode(), int(AnimBlend::Add));
    EXPECT_EQ(controller->m_circle->GetAnim().blendParam(), 196);
    EXPECT_FALSE(controller->m_circle->m_canHit);
    EXPECT_FALSE(controller->m_circle->m_sweepable);
    EXPECT_EQ(controller->m_laser->m_width, 40);
    EXPECT_EQ(controller->m_laser->m_height, 600);
    EXPECT_TRUE(controller->m_laser->m_fromOrigin);
}

TEST_F(MagicCircleBeam, TheCircleTurnsAroundTheBossWithTheBeamOnIt) {
    const double angle0 = 0.3, speed = 0.01;
    CNon_Directional* controller = spawn(angle0, speed);
    CTama& circle = *controller->m_circle;
    CLaser& laser = *controller->m_laser;
    // The circle starts on the boss's centre and jumps out to its radius of 50 in the first
    // update. With angle 0.31 it then stands near (287.6, 153.3), while the beam still starts at
    // (240, 138).
    double circleX = 240, circleYc = 138;  // where the circle stood before the frame
    for (int frame = 1; frame <= 60; ++frame) {
        controller->Update();
        const double angle = angle0 + frame * speed;
        // The controller adds the speed once per frame and the test multiplies, so rounding may
        // differ slightly; the parts below are compared with m_angle itself.
        EXPECT_NEAR(controller->m_angle, angle, 1e-12);
        EXPECT_NEAR(circle.m_x, 240 + 50 * std::cos(angle), 1e-9) << frame;
        EXPECT_NEAR(circle.CentreY(), 138 + 50 * std::sin(angle), 1e-9) << frame;
        EXPECT_DOUBLE_EQ(circle.GetAnim().angle(), controller->m_angle);
        EXPECT_DOUBLE_EQ(laser.GetAngle(), controller->m_angle);
        EXPECT_NEAR(laser.m_x, circleX, 1e-9) << "the beam starts where the circle was when it updated";
        EXPECT_NEAR(laser.m_y, circleYc, 1e-9);
        EXPECT_EQ(circle.GetAnim().scale(), laser.GetWidthFactor()) << "the circle swells with its beam";
        // Saved after the checks, because the beam trails the circle by one frame and must be
        // compared with the position before this update.
        circleX = circle.m_x;
        circleYc = circle.CentreY();
        takeOthers(controller);
    }
    // The controller itself never moves.
    EXPECT_EQ(controller->m_x, 240);
    EXPECT_EQ(controller->CentreY(), 138);
    boss->m_x = 100;  // the circle follows its boss
    controller->Update();
    EXPECT_NEAR(controller->m_circle->m_x, 100 + 50 * std::cos(controller->m_angle), 1e-9);
}

// The expected burst is rays times perRay: 3, 8, 15, 24 and 21 bullets for difficulties 0 to 4.
// The last one has more rays but fewer bullets on each, so the total falls.
struct BurstCase {
    int difficulty;
    int rays, perRay;
};

TEST_F(MagicCircleBeam, BurstsOnce20FramesAfterFullWidth) {
    const BurstCase cases[] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 3}, {3, 6, 4}, {4, 7, 3}};
    for (const BurstCase& c : cases) {
        state_.difficulty = c.difficulty;
        ClearObjectTables();
        // The boss is placed again after the clear, so that the new controller does not refer to
        // the one from the round before.
        boss = placeBoss(240, 150);
        CNon_Directional* controller = spawn(0.3, 0.01);
        int burstAge = -1, total = 0;
        // Runs the whole life, not just up to the burst, so that a second burst would be noticed.
        while (controller->m_state == 0) {
            // Read before the update, which advances it: the burst belongs to the update that
            // begins at age 60, not to the value found afterwards.
            const int age = controller->m_age;
            controller->Update();
            const int spawned = int(takeOthers(controller).size());
            if (spawned > 0) {
                EXPECT_EQ(burstAge, -1) << "difficulty " << c.difficulty << ": a second burst at age " << age;
                burstAge = age;
            }
            total += spawned;
        }
        EXPECT_EQ(burstAge, 40 + 20) << "difficulty " << c.difficulty;
        EXPECT_EQ(total, c.rays * c.perRay) << "difficulty " << c.difficulty;
    }
}

TEST_F(MagicCircleBeam, TheBurstAimsAtThePlayerAndSpeedsUpRayByRay) {
    state_.difficulty = 0;  // one bullet per ray, no spread
    putPlayerCentre(240, 400);
    CNon_Directional* controller = spawn(0.3, 0.01);
    config.seVolume = 100;  // lets the sound step take the pending requests
    soundStep();
    // Stops with age 60 reached but not yet processed, so the single update further down is the
    // one that fires.
    while (controller->m_age < 60) {
        controller->Update();
        takeOthers(controller);
    }
    EXPECT_FALSE(soundRequested(SeSpecialShot));
    controller->Update();
    EXPECT_TRUE(soundRequested(SeSpecialShot));
    // The circle moves before it fires within the same update, so its position now is still the
    // one the aim was taken from.
    const double aim = controller->m_circle->AngleTo(*player);  // from where the circle fired
    const std::vector<CTama*> rays = bulletsBut(controller);
    ASSERT_EQ(rays.size(), 3u);
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const double u = aim + i * 2 * kPi / 3;
        // remainder brings the angle into the range of atan2. The aim is about 98 degrees here, so
        // the third ray at 338 degrees has to be compared as -22.
        EXPECT_NEAR(std::atan2(rays[i]->m_vy, rays[i]->m_vx), std::remainder(u, 2 * kPi), 1e-12) << i;
        EXPECT_NEAR(rays[i]->m_x, controller->m_circle->m_x, 1e-12) << "from the circle's centre";
        EXPECT_STREQ(rays[i]->GetAnim().wanted(), "red");
        // The direction is checked before this update and the speed after it, since full speed is
        // promised only once the bullet has run a frame.
        rays[i]->Update();
        EXPECT_NEAR(std::hypot(rays[i]->m_vx, rays[i]->m_vy), 3, 1e-12) << "the first bullet of a ray is at full speed";
    }
    config.seVolume = 0;
    soundStep();
}

TEST_F(MagicCircleBeam, LaterBulletsOfARayTake30FramesMoreEach) {
    state_.difficulty = 1;  // two per ray
    CNon_Directional* controller = spawn(0.3, 0.01);
    while (controller->m_age <= 60) {
        controller->Update();
        // The age is 61 after the firing update, so that burst is left in the table for the
        // checks.
        if (controller->m_age <= 60) takeOthers(controller);
    }
    const std::vector<CTama*> burst = bulletsBut(controller);
    ASSERT_EQ(burst.size(), 8u);
    CTama* second = burst[1];  // ray 0, bullet 1
    // The first bullet of a ray is at full speed after 1 update, the second after 1 + 30 = 31.
    // Thirty updates must therefore still fall short of 3.
    for (int i = 0; i < 30; ++i) second->Update();
    EXPECT_LT(std::hypot(second->m_vx, second->m_vy), 3 - 1e-6);
    second->Update();
    EXPECT_NEAR(std::hypot(second->m_vx, second->m_vy), 3, 1e-9);
}

// The sign of the speed decides: positive gives red, negative blue with an aqua burst. Zero is a
// case of its own, with a black beam but the red burst.
struct ColourCase {
    double speed;
    int r, g, b;
    const char* burst;
};

TEST_F(MagicCircleBeam, TheTurningDirectionPicksTheColours) {
    const ColourCase cases[] = {{0.01, 255, 0, 0, "red"}, {-0.01, 0, 0, 255, "aqua"}, {0, 0, 0, 0, "red"}};
    for (const ColourCase& c : cases) {
        ClearObjectTables();
        boss = placeBoss(240, 150);
        CNon_Directional* controller = spawn(0.3, c.speed);
        EXPECT_EQ(controller->m_laser->m_colorR, c.r) << c.speed;
        EXPECT_EQ(controller->m_laser->m_colorG, c.g) << c.speed;
        EXPECT_EQ(controller->m_laser->m_colorB, c.b) << c.speed;
        while (controller->m_age <= 60) controller->Update();
        const std::vector<CTama*> burst = bulletsBut(controller);
        // Must stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(burst.empty());
        EXPECT_STREQ(burst.back()->GetAnim().wanted(), c.burst) << c.speed;
    }
}

TEST_F(MagicCircleBeam, DrawsItsPartsOnlyWhileAlive) {
    CNon_Directional* controller = spawn(0.3, 0.01);
    controller->Update();
    drawQueue.discard();
    controller->Draw();
    EXPECT_EQ(drawQueue.count(), 1) << "the circle's sprite";
    EXPECT_EQ(QueuedLaserCount(), 1) << "the beam";
    drawQueue.discard();
    // Set by hand, so the parts themselves are still alive and it is the controller's state alone
    // that stops the drawing.
    controller->m_state = 1;
    controller->Draw();
    EXPECT_EQ(drawQueue.count(), 0);
    EXPECT_EQ(QueuedLaserCount(), 0);
}

TEST_F(MagicCircleBeam, EndsWithItsBeamAndTakesThePartsAlong) {
    CNon_Directional* controller = spawn(0.3, 0.01, 40, 70);
    bool circleGone = false, laserGone = false;
    // The circle comes first because the new beam is anchored to it. Both are swapped before the
    // first update, so their ages run along with the controller's.
    controller->m_circle = std::make_unique<TrackedTama>(240, 138, &circleGone);
    controller->m_laser = std::make_unique<TrackedLaser>(controller->m_circle.get(), 40, 70, &laserGone);
    for (int age = 0; age < 130; ++age) {
        UpdateBulletTable();
        // Has to be an assert: once the state is 1, the next table update destroys the controller
        // and the pointer can no longer be read.
        ASSERT_EQ(controller->m_state, 0) << "age " << age;
        // Burst bullets left behind would still hold slots when the table is expected to be empty
        // at the end.
        takeOthers(controller);
    }
    EXPECT_FALSE(laserGone);
    UpdateBulletTable();  // age 130: the beam has shrunk away
    // Ending takes two table updates. This one only marks the controller, which is why it and its
    // beam can still be read here.
    EXPECT_EQ(controller->m_state, 1);
    EXPECT_EQ(controller->m_laser->m_state, 1);
    UpdateBulletTable();  // the table destroys the controller
    EXPECT_EQ(occupiedSlots(), 0);
    EXPECT_TRUE(circleGone);
    EXPECT_TRUE(laserGone);
}

TEST_F(MagicCircleBeam, TheBarrierShortensItsLife) {
    CNon_Directional* controller = spawn(0.0, 0.0, 40, 70);
    // With angle and speed 0 the circle rests at (290, 138) and the beam runs level to the right,
    // so the player at (390, 138) is on its axis.
    putPlayerCentre(240 + 50 + 100, 138);  // on the beam, 100 out from the circle
    player->m_playerState = PlayerDamaged;
    // Fifty updates pass the growing time of 40, so the barrier meets a beam of full width.
    for (int i = 0; i < 50; ++i) {
        controller->Update();
        takeOthers(controller);
    }
    player->m_barrierActive = true;
    RunCollisionPass();
    player->m_barrierActive = false;
    EXPECT_FALSE(controller->m_laser->m_canHit);
    int frames = 0;
    // The limit of 200 keeps a beam that never ends from hanging the test.
    while (controller->m_state == 0 && frames < 200) {
        controller->Update();
        takeOthers(controller);
        ++frames;
    }
    EXPECT_EQ(frames, 21) << "shrinks from full width in 20 frames instead of living to age 130";
}

TEST_F(MagicCircleBeam, StageStartDestroysItWithItsParts) {
    CNon_Directional* controller = spawn(0.3, 0.01);
    bool circleGone = false, laserGone = false;
    controller->m_circle = std::make_unique<TrackedTama>(240, 138, &circleGone);
    controller->m_laser = std::make_unique<TrackedLaser>(controller->m_circle.get(), 40, 70, &laserGone);
    controller->Update();
    ClearObjectTables();
    EXPECT_TRUE(circleGone);
    EXPECT_TRUE(laserGone);
}

TEST_F(MagicCircleBeam, SpawnedIntoANearlyFullTableItTakesTheLastSlotAlone) {
    fillBulletTable(1);
    auto* controller = new CNon_Directional(*boss, 40, 70, 0.3, 0.01);
    // One slot is taken for three objects, as the circle and the beam never ask for one.
    EXPECT_EQ(AddBullet(controller), kBulletSlots - 1);
    EXPECT_EQ(occupiedSlots(), kBulletSlots);
    // The parts work without slots, and a burst into the full table is lost quietly.
    while (controller->m_age <= 60) controller->Update();
    EXPECT_EQ(occupiedSlots(), kBulletSlots);
    EXPECT_GT(controller->m_laser->GetWidthFactor(), 0.99);
    EXPECT_EQ(controller->m_state, 0);
}

TEST_F(MagicCircleBeam, SpawnedIntoAFullTableItGoesWithItsParts) {
    fillBulletTable(0);
    auto* controller = new CNon_Directional(*boss, 40, 70, 0.3, 0.01);
    bool circleGone = false, laserGone = false;
    // The parts must be swapped before AddBullet, since the refusal destroys the controller and
    // the pointer is dead afterwards. The flags are locals of the test and outlive it.
    controller->m_circle = std::make_unique<TrackedTama>(240, 138, &circleGone);
    controller->m_laser = std::make_unique<TrackedLaser>(controller->m_circle.get(), 40, 70, &laserGone);
    EXPECT_EQ(AddBullet(controller), -1);
    EXPECT_TRUE(circleGone);
    EXPECT_TRUE(laserGone);
}

}  // namespace
}  // namespace objectstest
