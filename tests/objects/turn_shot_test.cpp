// Spiral shots and vacuum shots: the spiral's centre and radius at chosen
// frames against the closed form of r' = F sin w + r cos w, the sprite that
// turns with the motion, the pre-behaviour that takes over, and the vacuum
// shot's 250-frame prediction on a line and on an inward spiral.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/collision.h"
#include "objects/turn_shot.h"
#include "objects/vacumo_shot.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

// Radius after k spiral steps from 0: F sin w (1 - cos^k w) / (1 - cos w).
double spiralRadius(double f, double w, int k) {
    // The closed form is the geometric sum F sin w (1 + cos w + ... + cos^(k-1) w), so k = 0 gives
    // 0 and k = 1 gives F sin w. It divides by 1 - cos w, so w must not be 0.
    return f * std::sin(w) * (1 - std::pow(std::cos(w), k)) / (1 - std::cos(w));
}

class SpiralShot : public WeaponsTest {
protected:
    // The new shot is handed to AddBullet and the same pointer is returned, so a test can call
    // Update on that one shot directly and read its fields after each step.
    CTurnShot* fire(double x, double yc, double f, double theta0, double spin, TurnShotBehavior pre = nullptr) {
        auto* shot = new CTurnShot(x, yc, f, theta0, spin, pre, TamaWedge);
        AddBullet(shot);
        return shot;
    }
};

TEST_F(SpiralShot, StartsOnItsCentreWithoutMotion) {
    CTurnShot* shot = fire(200, 150, 160, 0.3, 0.01);
    EXPECT_EQ(shot->m_state, 0) << "a spiral shot lives though it starts still";
    EXPECT_EQ(shot->m_x, 200);
    EXPECT_EQ(shot->CentreY(), 150);
    EXPECT_EQ(shot->m_vx, 0);
    EXPECT_EQ(shot->m_vy, 0);
    EXPECT_EQ(shot->m_radius, 0);
    EXPECT_EQ(shot->m_offMargin, 480);
    EXPECT_DOUBLE_EQ(shot->m_spinCos, std::cos(0.01));
    EXPECT_DOUBLE_EQ(shot->m_spinSin, std::sin(0.01));
}

TEST_F(SpiralShot, CentreFollowsTheSpiralAtChosenFrames) {
    const double f = 160, theta0 = 0.3, w = 0.01;
    CTurnShot* shot = fire(200, 150, f, theta0, w);
    int done = 0;
    // One shot runs through all checkpoints and `done` carries over, so the frames must ascend:
    // the loop below makes 1, 9, 90 and 200 updates.
    for (int frame : {1, 10, 100, 300}) {
        while (done < frame) {
            shot->Update();
            ++done;
        }
        // Radius and angle have both taken `frame` full steps when the position is read. At frame
        // 100 the radius is about 159.6 and the angle 0.3 + 1.0 = 1.3.
        const double r = spiralRadius(f, w, frame), theta = theta0 + frame * w;
        EXPECT_NEAR(shot->m_radius, r, 1e-9) << "frame " << frame;
        EXPECT_NEAR(shot->m_theta, theta, 1e-12) << "frame " << frame;
        EXPECT_NEAR(shot->m_x, 200 + r * std::cos(theta), 1e-9) << "frame " << frame;
        EXPECT_NEAR(shot->CentreY(), 150 + r * std::sin(theta), 1e-9) << "frame " << frame;
        EXPECT_EQ(shot->m_state, 0);
    }
    // For small w the radius first grows by about F w per frame.
    EXPECT_NEAR(spiralRadius(f, w, 1), f * w, 1e-3);
}

// As cos^k w goes to 0 the radius tends to F sin w / (1 - cos w), about 99.7 here. After 2000
// steps the remaining term is near 1e-17, far below the tolerance.
TEST_F(SpiralShot, RadiusLevelsOffAtItsLimit) {
    const double f = 10, w = 0.2;
    CTurnShot* shot = fire(240, 240, f, 0, w);
    for (int i = 0; i < 2000; ++i) shot->Update();
    EXPECT_NEAR(shot->m_radius, f * std::sin(w) / (1 - std::cos(w)), 1e-6);
    EXPECT_EQ(shot->m_state, 0);
}

// With F = 0 each step adds nothing to a radius of 0, which is why the radius and position can be
// compared exactly.
TEST_F(SpiralShot, WithoutRadialFactorItStaysOnItsCentre) {
    CTurnShot* shot = fire(200, 150, 0, 1.0, 0.05);
    for (int i = 0; i < 50; ++i) shot->Update();
    EXPECT_EQ(shot->m_radius, 0);
    EXPECT_EQ(shot->m_x, 200);
    EXPECT_EQ(shot->CentreY(), 150);
    EXPECT_NEAR(shot->m_theta, 1.0 + 50 * 0.05, 1e-12) << "only its angle turns";
}

TEST_F(SpiralShot, AnAngledSpriteTurnsWithTheMotion) {
    CTurnShot* plain = fire(200, 150, 160, 0.3, 0.01);
    CTurnShot* facing = fire(200, 150, 160, 0.3, 0.01);
    // This call is the only difference between the two shots, so a differing flag or angle can
    // only come from it.
    facing->SetAnimFull("blue", 0.3, 1, false);
    EXPECT_TRUE(facing->m_faceMotion);
    EXPECT_FALSE(plain->m_faceMotion);
    for (int i = 0; i < 20; ++i) {
        plain->Update();
        facing->Update();
    }
    // The angle must match the velocity of the latest update; a sprite turned before the velocity
    // was renewed would lag one step behind.
    EXPECT_DOUBLE_EQ(facing->GetAnim().angle(), std::atan2(facing->m_vy, facing->m_vx));
    EXPECT_EQ(plain->GetAnim().angle(), 0);
}

// Records the radius seen before the step and stops the spiral at radius 30,
// as the bosses' holding behaviours do.
double radiusSeenByPreBehaviour = -1;
void holdAtThirty(CTurnShot& shot) {
    radiusSeenByPreBehaviour = shot.m_radius;
    // The limit is overshot, not hit: with F = 160 and w = 0.05 the radii are about 8.0, 16.0,
    // 24.0 and 31.9, so the fifth call is the first to see 30 or more.
    if (shot.m_radius >= 30) shot.m_orbit = false;
}

TEST_F(SpiralShot, ThePreBehaviourRunsFirstAndCanStopTheSpiral) {
    // The global outlives a single test. A radius of -1 cannot occur in this spiral, so reading 0
    // later proves that the behaviour was called.
    radiusSeenByPreBehaviour = -1;
    CTurnShot* shot = fire(240, 240, 160, 0, 0.05, holdAtThirty);
    shot->Update();
    EXPECT_EQ(radiusSeenByPreBehaviour, 0) << "called before the first spiral step";
    while (shot->m_orbit) shot->Update();
    const double radius = shot->m_radius, vx = shot->m_vx, vy = shot->m_vy, x = shot->m_x;
    shot->Update();
    EXPECT_EQ(shot->m_radius, radius) << "no spiral step any more";
    EXPECT_EQ(shot->m_vx, vx) << "it keeps its last velocity";
    EXPECT_EQ(shot->m_vy, vy);
    EXPECT_DOUBLE_EQ(shot->m_x, x + vx);
}

TEST_F(SpiralShot, LeavesOnlyFarBeyondTheField) {
    // Gone once its feet are more than 480 above the field.
    CTurnShot* near = fire(240, -440, 0, 0, 0.1);
    // The feet lie half of the 32-pixel wedge cell below the centre, at -484 here and at -424 for
    // the near shot. F = 0 keeps both in place, so one update decides.
    CTurnShot* far = fire(240, -500, 0, 0, 0.1);
    near->Update();
    far->Update();
    EXPECT_EQ(near->m_state, 0);
    EXPECT_EQ(far->m_state, 1);
}

TEST_F(SpiralShot, ASweptSpiralShotStopsWhereItWasSwept) {
    CTurnShot* shot = fire(240, 198, 160, 0, 0.05);
    putPlayerCentre(240, 198);
    player->m_playerState = PlayerDamaged;  // no graze, no hit
    // Five steps take the shot to a radius of about 40, so it is in motion when swept and standing
    // still afterwards means something.
    for (int i = 0; i < 5; ++i) shot->Update();
    player->m_barrierActive = true;
    RunCollisionPass();
    player->m_barrierActive = false;
    ASSERT_TRUE(shot->m_swept);
    const double x = shot->m_x, y = shot->m_y;
    for (int i = 0; i < 10; ++i) shot->Update();
    EXPECT_EQ(shot->m_x, x);
    EXPECT_EQ(shot->m_y, y);
}

// A boss whose finale point moves along a known line: feet at (100 + t, 50 + 2t).
class LineShooter : public CEnemy, public OrbitingShooter {
public:
    const CEnemy& ShooterBody() const override { return *this; }
    // The point depends on t alone, not on where the enemy stands, so a target taken from the
    // body's position would show up as wrong.
    OrbitPosition OrbitPoint(int t) const override { return {100.0 + t, 50.0 + 2.0 * t}; }
    void Update() override {}
};

class VacuumShot : public WeaponsTest {
protected:
    VacuumShot() {
        AddEnemy(new LineShooter(), 200, 100, "");
        shooter = static_cast<LineShooter*>(enemyTable[0].get());
        // The clock must be set before a shot is built, because the target is already fixed when
        // the constructor returns.
        shooter->m_stateTimer = 10;
    }
    LineShooter* shooter = nullptr;
};

TEST_F(VacuumShot, AimsAtWhereTheShooterWillBe250FramesOn) {
    auto* shot = new CVacumoShot(*shooter, 1.2, -0.8, 0, 0, false);
    AddBullet(shot);
    // Orbit clock 10 + 250: feet (360, 570), centre 12 higher.
    EXPECT_EQ(shot->m_targetX, 360);
    EXPECT_EQ(shot->m_targetY, 558);
    EXPECT_EQ(shot->m_width, 24) << "a medium bullet";
    EXPECT_EQ(shot->m_owner, shooter);
}

TEST_F(VacuumShot, AStraightShotReachesItsTargetExactlyAtAge250AndEndsThere) {
    const double stepX = 1.2, stepY = -0.8;
    auto* shot = new CVacumoShot(*shooter, stepX, stepY, 0, 0, false);
    AddBullet(shot);
    EXPECT_NEAR(shot->m_x, 360 - 250 * stepX, 1e-9);
    EXPECT_NEAR(shot->CentreY(), 558 - 250 * stepY, 1e-9);
    // The update at age 0 leaves the shot at its start, (60, 758), so reaching the target takes
    // 251 updates. The state check at the top of the loop shows that it survives the first 250.
    for (int age = 0; age <= 250; ++age) {
        ASSERT_EQ(shot->m_state, 0) << "age " << age;
        shot->Update();
        if (age == 0 || age == 100 || age == 249 || age == 250) {
            EXPECT_NEAR(shot->m_x, 360 - (250 - age) * stepX, 1e-9) << "age " << age;
            EXPECT_NEAR(shot->CentreY(), 558 - (250 - age) * stepY, 1e-9) << "age " << age;
        }
    }
    EXPECT_EQ(shot->m_state, 1) << "ends after the update that reaches the target";
}

// The start height is 558 + 250 * 0.6 = 708 and the first update does not change it, so the shot
// is well past 580 when its state is read.
TEST_F(VacuumShot, NeverLeavesByTheOffScreenTest) {
    // Starts 700 pixels below the field and still lives.
    auto* shot = new CVacumoShot(*shooter, 0, -0.6, 0, 0, false);
    AddBullet(shot);
    shot->Update();
    EXPECT_GT(shot->CentreY(), 480 + 100);
    EXPECT_EQ(shot->m_state, 0);
}

TEST_F(VacuumShot, AnInwardShotStartsWhere250OutwardStepsLeadAndWindsBackIn) {
    const double f = 100, theta0 = 0.5, w = 0.02;
    auto* shot = new CVacumoShot(*shooter, f, 1, theta0, w, true);
    AddBullet(shot);
    // The start is the outward spiral's 250th step: a radius of about 487.7 at angle 0.5 + 5 =
    // 5.5.
    const double r250 = spiralRadius(f, w, 250), theta250 = theta0 + 250 * w;
    EXPECT_NEAR(shot->m_radius, r250, 1e-9);
    EXPECT_NEAR(shot->m_x, 360 + r250 * std::cos(theta250), 1e-9);
    EXPECT_NEAR(shot->CentreY(), 558 + r250 * std::sin(theta250), 1e-9);
    EXPECT_EQ(shot->m_radialFactor, -f) << "negated: the radius now shrinks";
    EXPECT_EQ(shot->m_originX, 360);
    EXPECT_EQ(shot->m_originY, 558);

    // r' = -F sin w + r cos w, while the angle keeps turning the same way.
    double r = r250, theta = theta250;
    int frames = 0;
    while (shot->m_state == 0) {
        const double before = r;
        r = -f * std::sin(w) + std::cos(w) * r;
        theta += w;
        // Unlike the straight shot, an inward one already moves on its first update, so the
        // expected radius and angle are stepped before this call.
        shot->Update();
        ++frames;
        ASSERT_NEAR(shot->m_radius, r, 1e-9);
        if (shot->m_state == 0) {
            ASSERT_GT(r, 0);
            ASSERT_NEAR(shot->m_x, 360 + r * std::cos(theta), 1e-9);
        } else {
            // The product is zero or negative both when the radius lands on 0 and when it changes
            // sign, so no exact hit is needed.
            EXPECT_LE(before * r, 0) << "ends when the radius reaches or crosses zero";
        }
        // This bound makes a shot that never ends fail the test instead of looping forever.
        ASSERT_LE(frames, 251);
    }
    // The inward steps do not mirror the outward ones: the shrinking term r cos w now works with
    // -F sin w, so zero is crossed at about update 239.
    EXPECT_LT(frames, 250) << "with these numbers the radius crosses zero first";
}

// F = 0 gives a starting radius of 0, and the first step leaves it at 0, which already counts as
// having reached the centre.
TEST_F(VacuumShot, AnInwardShotWithoutRadiusEndsAtOnce) {
    auto* shot = new CVacumoShot(*shooter, 0, 1, 0, 0.02, true);
    AddBullet(shot);
    shot->Update();
    EXPECT_EQ(shot->m_state, 1);
}

}  // namespace
}  // namespace objectstest
