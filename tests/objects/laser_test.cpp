// Lasers: growth and shrink, the beam-shaped hit test at its edges, grazing
// and hitting the player, the anchor, the barrier (and the chain that cannot
// break a beam) and the off-field check of the vampire's star.
#include <gtest/gtest.h>

#include "objects/collision.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

// Checks beams mostly by stepping Update a set number of times and then asking PointHit about
// single points, in its narrow form for hits and its wide form for grazes. Update works with the
// age the beam had before the call and raises it afterwards, so after n updates the last age
// looked at is n - 1. The same call moves the beam to its anchor, runs its behaviour, tests the
// player and lists the beam for sweeping and drawing. The barrier and chain tests therefore run a
// collision pass after it, which is where a beam can be pushed into its shrink.
class Laser : public WeaponsTest {
protected:
    // A beam that is already at full strength (no growth) after one update,
    // with the player far away from it.
    CLaser* fullBeam(double x, double y, int width, int length, double angle, bool fromOrigin) {
        auto* laser = new CLaser(nullptr, x, y, width, length, angle, 0, 500, fromOrigin, 255, 0, 0, nullptr, 0);
        AddBullet(laser);
        // The player is moved before the update because the update itself tests for touching.
        // Tests that want contact move the player back afterwards.
        putPlayerCentre(470, 20);
        laser->Update();
        return laser;
    }
};

// One row per age worth checking, read right after the update that ran at that age.
struct AgeCase {
    int age;              // the age of the update looked at
    double widthFactor;   // after that update
    bool hits;            // the narrow shape holds the beam's middle
};

TEST_F(Laser, GrowsHoldsAndShrinksTwiceAsFast) {
    // Grows for 40, full strength to age 110, shrinks in 20 more.
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 40, 70, true, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    // Growth gives 20/40 = 0.5 and 39/40 = 0.975. From age 110 on, each frame takes off 1/20, so
    // 111 gives 0.95 and 129 gives 1 - 19/20 = 0.05.
    const AgeCase cases[] = {
        {0, 0, false},     {20, 0.5, false},   {39, 0.975, false}, {40, 1, true},
        {110, 1, true},    {111, 0.95, false}, {129, 0.05, false},
    };
    int next = 0;
    for (int age = 0; age < 130; ++age) {
        ASSERT_EQ(laser->m_age, age);
        laser->Update();
        // The index only moves forward, so the rows must be in rising order of age. The check
        // after the loop shows that none was passed over.
        if (next < int(std::size(cases)) && cases[next].age == age) {
            EXPECT_NEAR(laser->m_widthFactor, cases[next].widthFactor, 1e-12) << "age " << age;
            // The point lies right on the axis, so a miss at width 0.975 means the narrow shape is
            // switched off below full strength, not merely too thin.
            EXPECT_EQ(laser->PointHit(200, 200, false), cases[next].hits) << "age " << age;
            EXPECT_EQ(laser->m_lengthFactor, 1) << "a beam from its origin is at full length at once";
            EXPECT_EQ(laser->m_state, 0) << "age " << age;
            ++next;
        }
    }
    EXPECT_EQ(next, int(std::size(cases)));
    laser->Update();  // age 130: the width would be 0
    EXPECT_EQ(laser->m_state, 1);
    EXPECT_EQ(laser->m_age, 130) << "the update ends where the beam dies";
}

TEST_F(Laser, ABeamThatNeverGrewHoldsItsFullFramesThenVanishes) {
    // With no growth and 3 hold frames, ages 0 to 3 are all at full strength, which makes four
    // updates. The fifth runs at age 4 and ends the beam.
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 0, 3, true, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    for (int age = 0; age <= 3; ++age) {
        laser->Update();
        EXPECT_EQ(laser->m_widthFactor, 1) << "age " << age;
        EXPECT_EQ(laser->m_state, 0) << "age " << age;
    }
    laser->Update();
    EXPECT_EQ(laser->m_state, 1) << "no growth to mirror: gone in one frame";
}

TEST_F(Laser, ACentredBeamGrowsInLengthWithItsWidth) {
    auto* laser = new CLaser(nullptr, 200, 200, 40, 200, 0, 40, 70, false, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    // This makes 21 updates, the last of them at age 20, so the growth is 20/40.
    for (int i = 0; i <= 20; ++i) laser->Update();
    EXPECT_DOUBLE_EQ(laser->m_lengthFactor, 0.5);
    // Half grown: 100 long, 20 wide, centred on its origin. Wide shape: 50 along, 15 across.
    EXPECT_TRUE(laser->PointHit(249, 200, true));
    // This point is 51 from the centre, just past the half-length of 50. The other two are 49
    // away, one on each side.
    EXPECT_FALSE(laser->PointHit(251, 200, true));
    EXPECT_TRUE(laser->PointHit(151, 200, true)) << "a centred beam reaches behind its origin too";
}

// The narrow answer is what hurts the player and the wide one is what counts as a graze.
struct PointCase {
    const char* where;
    double x, y;
    bool narrow, wide;
};

TEST_F(Laser, PointHitAtTheEdgesOfAFullBeam) {
    // Origin (100, 200), pointing right, 200 long, 40 wide: centre (200, 200),
    // half-length 100, narrow half-width 0.8 x 20 = 16, wide 1.5 x 20 = 30.
    CLaser* laser = fullBeam(100, 200, 40, 200, 0, true);
    // The last row shows that the shape is no rectangle. The point is 90 along and 12 across,
    // within both narrow half-sizes, yet it misses. An ellipse explains it: 0.9 squared plus 0.75
    // squared is about 1.37, over 1, while the wide half-width gives 0.81 + 0.16 = 0.97.
    const PointCase cases[] = {
        {"middle", 200, 200, true, true},
        {"just inside the tip", 299.9, 200, true, true},
        {"exactly at the tip", 300, 200, false, false},
        {"just beyond the tip", 300.1, 200, false, false},
        {"just in front of the origin", 100.1, 200, true, true},
        {"just behind the origin", 99.9, 200, false, false},
        {"just inside the narrow side", 200, 215.9, true, true},
        {"exactly on the narrow side", 200, 216, false, true},
        {"between narrow and wide", 200, 223, false, true},
        {"just inside the wide side", 200, 170.1, false, true},
        {"exactly on the wide side", 200, 230, false, false},
        {"near the tip, off the axis", 290, 212, false, true},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(laser->PointHit(c.x, c.y, false), c.narrow) << c.where << " (narrow)";
        EXPECT_EQ(laser->PointHit(c.x, c.y, true), c.wide) << c.where << " (wide)";
    }
}

TEST_F(Laser, PointHitFollowsTheBeamsDirection) {
    // Pointing down from (100, 50): the tip is at (100, 250).
    CLaser* laser = fullBeam(100, 50, 40, 200, kPi / 2, true);
    // The centre is (100, 150), so these two points are 99 and 101 along the beam. The next two
    // are 15 and 17 to the side, around the narrow half-width of 16.
    EXPECT_TRUE(laser->PointHit(100, 249, false));
    EXPECT_FALSE(laser->PointHit(100, 251, false));
    EXPECT_TRUE(laser->PointHit(115, 150, false));
    EXPECT_FALSE(laser->PointHit(117, 150, false));
    EXPECT_FALSE(laser->PointHit(250, 50, false)) << "where a beam pointing right would be";
}

TEST_F(Laser, ThinBeamsUseTheSegmentTestWithRoundEnds) {
    // 8 wide (half-width 4 < 5): a capsule of radius 4, 19 for grazing.
    CLaser* laser = fullBeam(100, 200, 8, 200, 0, true);
    // The radius here is the whole half-width of 4, without the 0.8 used for broad beams. Grazing
    // adds 15 to it, and both limits are strict.
    EXPECT_TRUE(laser->PointHit(200, 203.9, false));
    EXPECT_FALSE(laser->PointHit(200, 204, false));
    // The tip is at 300 and this point is 3.9 beyond it, where a broad beam would already have
    // ended.
    EXPECT_TRUE(laser->PointHit(303.9, 200, false)) << "round cap beyond the tip";
    EXPECT_FALSE(laser->PointHit(304, 200, false));
    EXPECT_TRUE(laser->PointHit(200, 218.9, true));
    EXPECT_FALSE(laser->PointHit(200, 219, true));
}

TEST_F(Laser, AZeroWidthBeamNeverHitsButGrazesWithin15) {
    CLaser* laser = fullBeam(100, 200, 0, 200, 0, true);
    EXPECT_FALSE(laser->PointHit(200, 200, false)) << "radius 0 with a strict test";
    // The graze margin of 15 is added to the radius and not multiplied, so it is left over even
    // when the width is 0.
    EXPECT_TRUE(laser->PointHit(200, 214.9, true));
    EXPECT_FALSE(laser->PointHit(200, 215, true));
}

TEST_F(Laser, AZeroLengthBeamHasNoInside) {
    CLaser* wide = fullBeam(200, 200, 40, 0, 0, true);
    // A width of 40 selects the broad test, where a half-length of 0 leaves nothing inside, not
    // even the centre.
    EXPECT_FALSE(wide->PointHit(200, 200, false));
    EXPECT_FALSE(wide->PointHit(200, 200, true));
    // A thin one is a point of its half-width radius.
    CLaser* thin = fullBeam(100, 100, 4, 0, 0, true);
    // At width 4 the segment shrinks to the point (100, 100) with radius 2, so 1.9 away hits and
    // exactly 2 does not.
    EXPECT_TRUE(thin->PointHit(101.9, 100, false));
    EXPECT_FALSE(thin->PointHit(102, 100, false));
}

TEST_F(Laser, AGrowingBeamOnlyGrazesAndAHarmlessOneNeither) {
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 40, 70, true, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    // The last of these 31 updates runs at age 30, giving 30/40 of the full width.
    for (int i = 0; i <= 30; ++i) laser->Update();  // three quarters grown
    EXPECT_FALSE(laser->PointHit(200, 200, false));
    EXPECT_TRUE(laser->PointHit(200, 200, true));
    // This switch turns off the wide shape as well, so a harmless beam cannot be grazed either.
    laser->SetCanHit(false);
    EXPECT_FALSE(laser->PointHit(200, 200, true));
}

TEST_F(Laser, TheAnchorCarriesTheOriginToItsCentre) {
    StandInBoss* boss = placeBoss(300, 300);  // 24 high: centre (300, 288)
    // The beam is created at (0, 0) on purpose: the first update has to replace that with the
    // anchor's centre.
    auto* laser = new CLaser(boss, 0, 0, 40, 200, kPi, 0, 100, true, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    laser->Update();
    EXPECT_EQ(laser->m_x, 300);
    EXPECT_EQ(laser->m_y, 288);
    boss->m_x = 250;
    // Moving the anchor alone does nothing to the beam, which follows on its next update.
    laser->Update();
    EXPECT_EQ(laser->m_x, 250);
    EXPECT_TRUE(laser->PointHit(100, 288, false)) << "pointing left from the anchor";
    // Angles are measured from the origin itself, not from a centre below it.
    EXPECT_DOUBLE_EQ(laser->AngleToPoint(250, 388), kPi / 2);
}

TEST_F(Laser, TheBehaviourRunsAfterTheAnchorStep) {
    StandInBoss* boss = placeBoss(300, 300);
    auto* laser = new CLaser(boss, 0, 0, 40, 200, 0, 0, 100, true, 255, 0, 0, AdvanceLaser, 0);
    AddBullet(laser);
    laser->Update();
    // If the behaviour ran first, the anchor step would overwrite its move and x would be 300.
    EXPECT_DOUBLE_EQ(laser->m_x, 302) << "anchored, then advanced 2 pixels along the beam";
    // Without an anchor the beam goes on from where it was, (302, 288). Turned to point down, it
    // gains 2 in y and keeps its x apart from rounding.
    laser->m_anchor = nullptr;
    laser->SetAngle(kPi / 2);
    laser->Update();
    EXPECT_NEAR(laser->m_x, 302, 1e-12);
    EXPECT_DOUBLE_EQ(laser->m_y, 290);
}

TEST_F(Laser, GrazesFirstThenHitsOnlyAtFullStrength) {
    // A stamp of 0 stands for not grazed, so the player needs an age above 0 for the graze to be
    // visible.
    player->m_age = 100;
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 10, 100, true, 255, 0, 0, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(200, 200);
    laser->Update();  // age 0: the wide shape grazes even at width 0
    EXPECT_EQ(laser->m_grazeStamp, 100);
    EXPECT_EQ(player->m_gauge, 2 * 50) << "graze gain, doubled when not sweeping";
    // At age 9 the width is still 9/10. The wide shape has been touching the player since age 0,
    // but the narrow one stays off until the growth is complete.
    for (int age = 1; age < 10; ++age) {
        laser->Update();
        EXPECT_FALSE(player->m_hitThisFrame) << "still growing at age " << age;
    }
    laser->Update();  // age 10: full width
    EXPECT_TRUE(player->m_hitThisFrame);
}

TEST_F(Laser, CanBeGrazedAgain33FramesLater) {
    player->m_age = 100;
    CLaser* laser = fullBeam(100, 200, 40, 200, 0, true);
    putPlayerCentre(200, 225);  // inside the wide shape only: grazes, never hits
    laser->Update();
    EXPECT_EQ(laser->m_grazeStamp, 100);
    // The gap is measured from the stamp of 100: at 132 it is 32 and the stamp stays, at 133 it is
    // 33 and the stamp is cleared.
    player->m_age = 132;
    laser->Update();
    EXPECT_EQ(laser->m_grazeStamp, 100) << "32 frames later: still grazed";
    player->m_age = 133;
    laser->Update();  // the stamp is cleared by this frame's hit test
    EXPECT_EQ(laser->m_grazeStamp, 0);
    // The update that clears the stamp does not graze again itself. The next one does, and it
    // writes the player's age, which is still 133.
    laser->Update();
    EXPECT_EQ(laser->m_grazeStamp, 133) << "grazed again";
    EXPECT_FALSE(player->m_hitThisFrame);
}

TEST_F(Laser, TheBarrierSendsTheBeamIntoItsShrinkAndMakesItHarmless) {
    struct BarrierCase {
        const char* name;
        int updates;       // updates before the barrier touches it
        int ageAfter;      // the jump
        double nextWidth;  // width factor after the next update
    };
    // The jump lands where the shrink has the same width as the growth: 110 plus half of the
    // growth frames still to go. Age 60 has none left and gives 110, age 20 gives 110 + 20/2 =
    // 120, and age 1 gives 110 + 39/2, cut to 19, so 129.
    const BarrierCase cases[] = {
        {"at full strength", 60, 110, 1.0},
        {"half grown", 20, 120, 0.5},
        {"just born", 1, 129, 0.05},
    };
    for (const BarrierCase& c : cases) {
        // The previous case's beam has to go first, and the map is made dirty again so that any
        // cleaning would show up in the cell count below.
        ClearObjectTables();
        fillMap(CellDirty);
        stageMap->prepare(1, 1);
        auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 40, 70, true, 255, 0, 0, nullptr, 0);
        AddBullet(laser);
        putPlayerCentre(200, 210);  // within 15 of the axis: touched even at width 0
        player->m_playerState = PlayerDamaged;  // only the sweep matters here: no graze, no hit
        // The last update is kept out of the loop so that the barrier is active only for the pass
        // right after it. For the newborn beam the loop does not run at all.
        for (int i = 0; i < c.updates - 1; ++i) {
            laser->Update();
            RunCollisionPass();
        }
        laser->Update();
        player->m_barrierActive = true;
        RunCollisionPass();
        player->m_barrierActive = false;
        EXPECT_EQ(laser->m_age, c.ageAfter) << c.name;
        EXPECT_FALSE(laser->m_canHit) << c.name;
        EXPECT_FALSE(laser->m_swept) << c.name << ": a beam is never a swept bullet";
        EXPECT_TRUE(items().empty()) << c.name << ": no score item";
        EXPECT_EQ(stageMap->countCells(CellClean), 0) << c.name << ": no cleaning";
        // The update at the new age turns the jump into a width: 110 is still full, 120 has lost
        // 10/20 and 129 has lost 19/20.
        laser->Update();
        EXPECT_NEAR(laser->m_widthFactor, c.nextWidth, 1e-12) << c.name;
    }
}

TEST_F(Laser, TheBarrierMissesABeamOutsideItsWideShape) {
    CLaser* laser = fullBeam(100, 200, 40, 200, 0, true);
    // This is 40 from the axis, outside the wide half-width of 30.
    putPlayerCentre(200, 240);
    // The update puts the beam up for sweeping, so the miss that follows is due to its shape and
    // not to its absence.
    laser->Update();
    const int age = laser->m_age;
    player->m_barrierActive = true;
    RunCollisionPass();
    EXPECT_EQ(laser->m_age, age);
    EXPECT_TRUE(laser->m_canHit);
}

TEST_F(Laser, AChainOfSweptBulletsCannotBreakABeam) {
    // A swept bullet lying on the beam and a plain bullet just as close to it:
    // the chain sweeps the bullet and leaves the beam alone.
    CLaser* laser = fullBeam(100, 200, 40, 200, 0, true);
    addSwept(200, 200, 2);
    CTama* neighbour = addBullet(210, 200);
    // The beam has already listed itself once while being set up, so only the growth of the count
    // is compared.
    const int sweepableBefore = SweepableCount();
    UpdateBulletTable();
    EXPECT_EQ(SweepableCount(), sweepableBefore + 2) << "the beam is in the sweepable list with the bullet";
    // The age is read after the table update, which ages the beam by one. From here on only a
    // barrier-style jump could change it.
    const int age = laser->m_age;
    RunCollisionPass();
    EXPECT_TRUE(neighbour->m_swept);
    // Each link of the chain is one level above its source, here 2 + 1.
    EXPECT_EQ(neighbour->m_sweepLevel, 3);
    EXPECT_EQ(laser->m_age, age);
    EXPECT_TRUE(laser->m_canHit);
    EXPECT_FALSE(laser->m_swept);
    // Asked directly, the beam refuses the chain's radius as well, so its escape above does not
    // depend on the order of the pass.
    EXPECT_FALSE(laser->SweepTest(*neighbour, kChainRadius, 2)) << "a radius of 20 never counts";
}

TEST_F(Laser, ABeamKilledByItsBehaviourIsNeitherSweepableNorDrawn) {
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0, 0, 100, true, 255, 0, 0,
                             [](CLaser& beam) { beam.m_state = 1; }, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    // The behaviour ends the beam halfway through this update. The state has to be looked at again
    // after it, or a dead beam would still be listed.
    laser->Update();
    EXPECT_EQ(SweepableCount(), 0);
    EXPECT_EQ(QueuedLaserCount(), 0);
}

// The last field is both the expected return value and, inverted, the expected state.
struct ScreenCase {
    const char* name;
    double x, y;
    int width, length;
    double angle;
    bool fromOrigin;
    bool keeps;
};

TEST_F(Laser, KeepOnScreenKillsBeamsEndingTooFarOut) {
    // In these rows the far end may lie outside the field by less than the beam's length. At
    // length 599 pointing left, an x of 0 puts it at -599 and ends the beam, while 1 puts it at
    // -598 and keeps it. At the bottom, 481 + 300 = 781 is past 480 + 300.
    const ScreenCase cases[] = {
        {"long beam reaching out to the right", 240, 240, 40, 600, 0, true, true},
        {"far end 600 left of the field, size 600", -1, 240, 40, 599, kPi, true, false},
        {"far end exactly on the margin", 0, 240, 40, 599, kPi, true, false},
        {"far end just inside the margin", 1, 240, 40, 599, kPi, true, true},
        {"centred node far above", 240, -36, 35, 35, 0, false, false},
        {"centred node just inside the margin", 240, -34, 35, 35, 0, false, true},
        {"far end below", 240, 400, 25, 300, kPi / 2, true, true},
        {"far end beyond the bottom margin", 240, 481, 25, 300, kPi / 2, true, false},
    };
    for (const ScreenCase& c : cases) {
        // This beam is never updated or put in the table, so the check works on what the
        // constructor set, even though the width has not started to grow.
        CLaser laser(nullptr, c.x, c.y, c.width, c.length, c.angle, 60, 50, c.fromOrigin, 255, 0, 0, nullptr, 0);
        EXPECT_EQ(laser.KeepOnScreen(), c.keeps) << c.name;
        // Failing the check only marks the beam as ended; the object itself is still there to be
        // read.
        EXPECT_EQ(laser.m_state, c.keeps ? 0 : 1) << c.name;
    }
}

TEST_F(Laser, AccessorsTellItsPhase) {
    auto* laser = new CLaser(nullptr, 100, 200, 40, 200, 0.5, 40, 70, true, 1, 2, 3, nullptr, 0);
    AddBullet(laser);
    putPlayerCentre(470, 20);
    // After 50 updates the age is 50, which is 10 past the growth of 40 and 60 short of the shrink
    // at 40 + 70.
    for (int i = 0; i < 50; ++i) laser->Update();
    EXPECT_EQ(laser->FramesSinceFull(), 10);
    EXPECT_EQ(laser->FramesLeftFull(), 60);
    EXPECT_EQ(laser->GetGrowFrames(), 40);
    laser->RotateBy(0.25);
    EXPECT_DOUBLE_EQ(laser->GetAngle(), 0.75);
    EXPECT_EQ(laser->GetAnchor(), nullptr);
    laser->SetColor(9, 8, 7);
    EXPECT_EQ(laser->m_colorR, 9);
    EXPECT_EQ(laser->m_colorB, 7);
    EXPECT_EQ(laser->m_value, 0);
    // A beam is never marked as swept, but it must be sweepable to get onto the list that the
    // barrier goes through.
    EXPECT_TRUE(laser->m_sweepable);
}

}  // namespace
}  // namespace objectstest
