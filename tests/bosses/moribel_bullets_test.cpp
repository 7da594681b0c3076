// The behaviours of the magician's bullets and lasers: spiral shots that hold
// on a circle, sliding lasers, blooms, drop markers, ring bullets that split,
// and the familiars' common life and their five ways of firing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "moribel_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Most tests here drive one bullet by calling Update directly, with no boss, and look at what it
// adds to the table. The helpers keep the bullet under test apart from its offspring.
class MoribelBullets : public MoribelTest {
protected:
    // The bullets in the table other than `except`.
    static std::vector<CTama*> othersThan(const CTama* except) {
        // Collected in slot order, which the tests rely on when they match shots to draws by
        // index. The pointers do not own the bullets and are dead once a slot is reset.
        std::vector<CTama*> found;
        for (auto& slot : bulletTable)
            if (slot && slot.get() != except) found.push_back(slot.get());
        return found;
    }
    static void removeOthersThan(const CTama* except) {
        for (auto& slot : bulletTable)
            if (slot && slot.get() != except) slot.reset();
    }
    // A bullet registered in the table; the table owns it.
    template <class T>
    static T* registered(T* bullet) {
        // EXPECT rather than ASSERT, since the fatal form cannot be used in a function that
        // returns a value.
        EXPECT_NE(AddBullet(bullet), -1);
        return bullet;
    }
};

// Takes one shot through its three stages: winding outwards, holding the circle for m_value
// frames, and straight flight.
TEST_F(MoribelBullets, SpiralShotsWindOutToTheirRadiusCircleThereThenFlyOffAlongTheTangent) {
    auto* shot = registered(new CTurnShot(240, 240, 160, 0.3, 0.01, moribel::HoldOrbit, TamaWedge));
    // For HoldOrbit, m_param is the radius at which the winding ends and m_value the number of
    // frames on the circle.
    shot->m_param = 160;
    shot->m_value = 50;
    int frames = 0;
    while (shot->m_radius < 160) {
        ASSERT_TRUE(shot->m_orbit);
        shot->Update();
        // The cap keeps the test from hanging if the radius stops growing. With 160 * 0.01 = 1.6
        // pixels a frame, about 100 frames are expected.
        ASSERT_LT(++frames, 400);
    }
    EXPECT_GT(frames, 90) << "it winds out at about 1.6 pixels a frame";
    // Read from the shot and not taken as 160, because the last outward step may carry it past the
    // mark.
    const double radius = shot->m_radius;
    for (int i = 0; i < 50; ++i) {
        const double theta = shot->m_theta;
        shot->Update();
        // Once holding, the shot no longer uses its own orbit motion; the behaviour places it on
        // the circle.
        ASSERT_FALSE(shot->m_orbit);
        EXPECT_EQ(shot->m_radius, radius) << "it holds its radius";
        EXPECT_DOUBLE_EQ(shot->m_theta, theta + 0.01);
        EXPECT_NEAR(std::hypot(shot->m_x - 240, shot->CentreY() - 240), radius, 1e-9) << "on its circle";
        EXPECT_NEAR(shot->GetAnim().angle(), std::atan2(shot->m_vy, shot->m_vx), 1e-12);
        // The wide margin keeps a shot alive when its circle reaches outside the field.
        EXPECT_EQ(shot->m_offMargin, 480);
    }
    EXPECT_EQ(shot->m_value, 0);
    // The velocity of the last frame on the circle is the tangent it must keep afterwards.
    const double vx = shot->m_vx, vy = shot->m_vy;
    // The frame after the count reaches 0 removes the behaviour and restores the usual margin.
    shot->Update();
    EXPECT_EQ(shot->m_preBehavior, nullptr);
    EXPECT_EQ(shot->m_offMargin, shot->m_width) << "free to leave the field";
    for (int i = 0; i < 5; ++i) {
        const double x = shot->m_x;
        shot->Update();
        EXPECT_EQ(shot->m_vx, vx);
        EXPECT_EQ(shot->m_vy, vy);
        EXPECT_DOUBLE_EQ(shot->m_x, x + vx) << "straight on along the tangent";
    }
}

struct SlideCase {
    double angle;
    int framesToEnd;  // -1: still alive after 600 frames
};

// From (240, 240) at 4 pixels a frame: the bottom and the sides end it, the top does not.
TEST_F(MoribelBullets, SlidingLasersEndPastTheBottomOrTheSidesButNotTheTop) {
    // Straight down, y is 480 after 60 frames, which is not yet past the edge; frame 61 makes it
    // 484 and ends the laser. At -45 degrees x gains 2.83 a frame and passes 480 in frame 85,
    // though the laser left through the top at about the same time.
    const SlideCase cases[] = {{kPi / 2, 61}, {0, 61}, {kPi, 61}, {-kPi / 2, -1}, {-kPi / 4, 85}};
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.angle);
        clearBullets();
        auto* laser = registered(
            new CLaser(nullptr, 240, 240, 5, 60, c.angle, 1, 999, true, 255, 255, 255, moribel::SlideLaser, 0));
        laser->m_param = 4;
        int frames = 0;
        // Stops at 600 frames, since a laser going straight up does not end by itself.
        while (laser->m_state == 0 && frames < 600) {
            laser->Update();
            ++frames;
        }
        EXPECT_EQ(laser->m_state == 0 ? -1 : frames, c.framesToEnd);
        if (c.framesToEnd < 0) {
            EXPECT_NEAR(laser->m_y, 240 - 4.0 * 600, 1e-6) << "it slid on above the field";
        }
    }
}

TEST_F(MoribelBullets, FaceVelocityTurnsTheSpriteAlongTheFlight) {
    CTama bullet(100, 100, -1, 2, moribel::FaceVelocity, TamaBullet6);
    bullet.m_ax = 0.5;
    for (int i = 0; i < 4; ++i) {
        bullet.Update();
        // The sprite is turned before the acceleration acts, so frame i shows vx = -1 + 0.5 * i.
        // In frame 2 vx is 0 and the angle is exactly a quarter turn.
        EXPECT_DOUBLE_EQ(bullet.GetAnim().angle(), std::atan2(2.0, -1 + 0.5 * i)) << "the velocity before the step";
    }
}

TEST_F(MoribelBullets, BloomsFadeInShrinkingThenBurstAndKeepFalling) {
    auto* bloom = registered(new CTama(200, 100, 0, 4, moribel::BloomBurst, TamaBig));
    // The number of shards the burst will throw.
    bloom->m_value = 9;
    // Ages 0 to 20 take 21 updates, in which the scale falls from 2 to 1. The burst belongs to the
    // 22nd.
    for (int age = 0; age <= 20; ++age) {
        bloom->Update();
        EXPECT_DOUBLE_EQ(bloom->GetAnim().scale(), 2 - age / 20.0) << age;
        EXPECT_EQ(bloom->GetAnim().blendMode(), int(AnimBlend::Add));
        // The opacity is cut down to a whole number: age 1 gives 12.75 and so 12.
        EXPECT_EQ(bloom->GetAnim().blendParam(), int(age / 20.0 * 255)) << age;
        EXPECT_TRUE(bloom->m_canHit) << "it can hit while it grows";
    }
    EXPECT_TRUE(othersThan(bloom).empty());
    platform::seedRand(3);
    std::vector<double> angles;
    for (int i = 0; i < 9; ++i) angles.push_back(RandRealTo(2 * kPi));
    platform::seedRand(3);
    // Saved before the update, because the burst happens first and the bloom falls 4 pixels in the
    // same frame.
    const double x = bloom->m_x, cy = bloom->CentreY();
    bloom->Update();
    const std::vector<CTama*> shards = othersThan(bloom);
    ASSERT_EQ(shards.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(shards[i]->m_x, x);
        EXPECT_EQ(shards[i]->CentreY(), cy) << "from the bloom's centre before its fall";
        EXPECT_DOUBLE_EQ(shards[i]->m_vx, 2 * std::cos(angles[i]));
        EXPECT_DOUBLE_EQ(shards[i]->m_vy, 2 * std::sin(angles[i]));
        EXPECT_EQ(shards[i]->GetAnim().set(), &animSet(TamaSmall));
        EXPECT_STREQ(shards[i]->GetAnim().wanted(), "green");
    }
    // Without its behaviour the bloom is an ordinary falling bullet, which is why it cannot burst
    // twice.
    EXPECT_EQ(bloom->m_behavior, nullptr);
    EXPECT_EQ(bloom->m_state, 0);
    const double y = bloom->m_y;
    bloom->Update();
    EXPECT_EQ(bloom->m_y, y + 4) << "it keeps falling";
    EXPECT_EQ(othersThan(bloom).size(), 9u) << "one burst only";
}

TEST_F(MoribelBullets, DropMarkersFadeInHarmlessThenLetOneDropFall) {
    auto* marker = registered(new CTama(300, 50, 0, 0, moribel::DropSpawner, TamaSmall));
    for (int age = 0; age < 20; ++age) {
        marker->Update();
        EXPECT_FALSE(marker->m_canHit);
        // Shrinks from 5 towards 1 and reaches 1.2 at age 19. The opacity is computed in whole
        // numbers, so age 19 gives 128 * 19 / 20 = 121.
        EXPECT_DOUBLE_EQ(marker->GetAnim().scale(), 5 - 4 * age / 20.0) << age;
        EXPECT_EQ(marker->GetAnim().blendMode(), int(AnimBlend::Alpha));
        EXPECT_EQ(marker->GetAnim().blendParam(), 128 * age / 20) << age;
        EXPECT_EQ(marker->m_state, 0);
    }
    EXPECT_TRUE(othersThan(marker).empty());
    platform::seedRand(60);
    // A draw from 0 to 69, which gives falling speeds from 1 to 4.45.
    const int step = RandInt(70);
    platform::seedRand(60);
    marker->Update();
    // Ending sets the state but leaves the marker in its slot, so it can still be read here and
    // still has to be excluded from the search.
    EXPECT_EQ(marker->m_state, 1) << "the marker ends with the drop";
    const std::vector<CTama*> drops = othersThan(marker);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->m_x, 300);
    EXPECT_EQ(drops[0]->CentreY(), 50);
    EXPECT_EQ(drops[0]->m_vx, 0);
    EXPECT_DOUBLE_EQ(drops[0]->m_vy, 1 + 0.05 * step);
    EXPECT_EQ(drops[0]->GetAnim().set(), &animSet(TamaBullet6));
    EXPECT_STREQ(drops[0]->GetAnim().wanted(), "blue");
    EXPECT_DOUBLE_EQ(drops[0]->GetAnim().angle(), kPi / 2);
}

TEST_F(MoribelBullets, RingBulletsFadeInHarmlessHangThenSplitInThreeThatSlowDown) {
    auto* ring = registered(new CTama(150, 150, 0, 0, moribel::RingSplit, TamaMiddle));
    // The direction of the first piece; the others follow a third of a turn apart.
    ring->m_param = 0.4;
    // Forty frames of fading in and forty of hanging solid; the split comes with the 81st update.
    for (int age = 0; age < 80; ++age) {
        ring->Update();
        const bool fading = age < 40;
        EXPECT_EQ(ring->m_canHit, !fading) << age;
        EXPECT_DOUBLE_EQ(ring->GetAnim().scale(), fading ? 5 - 4 * age / 40.0 : 1) << age;
        EXPECT_EQ(ring->GetAnim().blendMode(), fading ? int(AnimBlend::Alpha) : int(AnimBlend::None));
        if (fading) {
            EXPECT_EQ(ring->GetAnim().blendParam(), 128 * age / 40);
        }
        EXPECT_EQ(ring->m_x, 150) << "it hangs still";
    }
    EXPECT_TRUE(othersThan(ring).empty());
    ring->Update();
    EXPECT_EQ(ring->m_state, 1);
    EXPECT_EQ(ring->m_behavior, nullptr);
    const std::vector<CTama*> pieces = othersThan(ring);
    ASSERT_EQ(pieces.size(), 3u);
    for (std::size_t j = 0; j < 3; ++j) {
        // The three directions are 0.4, 2.494 and 4.589 radians.
        const double b = 0.4 + 2 * kPi * double(j) / 3;
        CTama& piece = *pieces[j];
        EXPECT_EQ(piece.m_x, 150);
        EXPECT_EQ(piece.CentreY(), 150);
        EXPECT_EQ(piece.GetAnim().set(), &animSet(TamaMiddle));
        EXPECT_STREQ(piece.GetAnim().wanted(), "red");
        EXPECT_DOUBLE_EQ(piece.m_vx, std::cos(b));
        EXPECT_DOUBLE_EQ(piece.m_vy, std::sin(b));
        EXPECT_DOUBLE_EQ(piece.m_ax, -0.01 * std::cos(b));
        // The limits are sizes without a sign, hence the absolute value even where a piece flies
        // left or up.
        EXPECT_DOUBLE_EQ(piece.m_minVx, std::fabs(0.8 * std::cos(b)));
        EXPECT_DOUBLE_EQ(piece.m_minVy, std::fabs(0.8 * std::sin(b)));
        // Slowing from 1 to 0.8 by 0.01 a frame takes 20 steps, so 100 show that the piece stays
        // at the limit.
        for (int i = 0; i < 100; ++i) piece.StepVelocity();
        EXPECT_NEAR(std::hypot(piece.m_vx, piece.m_vy), 0.8, 1e-9) << "it slows to 0.8 and keeps going";
        // atan2 answers within half a turn either way, so the expected angle is folded alike:
        // 4.589 becomes -1.694.
        EXPECT_NEAR(std::atan2(piece.m_vy, piece.m_vx), std::remainder(b, 2 * kPi), 1e-9);
    }
}

// --- Familiars ---

struct TickCase {
    int age;
    bool sweptLastFrame;
    // 1 tells the familiar to fire and -1 means solid but between shots. 0 covers fading, the end,
    // and any solid frame just after a sweep.
    int result;
    double scale;
    int blendMode;
    int alive;
};

TEST_F(MoribelBullets, FamiliarsFadeInFireEvery45FramesUnlessJustSweptFadeOutAndEnd) {
    // The ages sit on the boundaries of a life of 1200. Fading in ends at 45; fading out uses
    // (1200 - age) / 45, so 1155 is still solid and 1156 is at 44 / 45. Age 1200 is a multiple of
    // 45 but does not fire, as it is fading.
    const TickCase cases[] = {
        {0, false, 0, 0, 1, 1},          {22, false, 0, 22 / 45.0, 1, 1}, {44, false, 0, 44 / 45.0, 1, 1},
        {45, false, 1, 1, 0, 1},         {46, false, -1, 1, 0, 1},        {90, false, 1, 1, 0, 1},
        {90, true, 0, 1, 0, 1},          {91, true, 0, 1, 0, 1},          {1125, false, 1, 1, 0, 1},
        {1155, false, -1, 1, 0, 1},
        {1156, false, 0, 44 / 45.0, 1, 1}, {1200, false, 0, 0, 1, 1},     {1201, false, 0, 0, 1, 0},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << (c.sweptLastFrame ? " after a sweep" : ""));
        sweeplist::clear();
        if (c.sweptLastFrame) {
            sweepOneBullet();
            // The familiars ask about the frame before, so the sweep has to be closed off as a
            // finished frame to count.
            sweeplist::finishFrame();
            ASSERT_TRUE(AnySweptLastFrame());
        }
        CTama familiar(100, 100, 0, 0, moribel::FamiliarFan, TamaCircle);
        familiar.m_value = 1200;
        familiar.m_age = c.age;
        // A marker value: at age 1201 it must still be there, which shows that the ending tick
        // leaves the scale alone. At the other ages the tick overwrites it.
        familiar.SetAnimScale(0.5);
        EXPECT_EQ(moribel::FamiliarTick(familiar), c.result);
        EXPECT_DOUBLE_EQ(familiar.GetAnim().scale(), c.age > 1200 ? 0.5 : c.scale);
        if (c.age <= 1200) {
            EXPECT_EQ(familiar.GetAnim().blendMode(), c.blendMode);
            if (c.blendMode == 1) {
                EXPECT_EQ(familiar.GetAnim().blendParam(), int(c.scale * 255));
            }
        }
        EXPECT_EQ(familiar.m_state == 0, c.alive == 1);
        clearBullets();
    }
}

TEST_F(MoribelBullets, AFamiliarFiresTwentyFiveTimesOverItsLife) {
    player->m_x = 240;
    player->m_y = 440;
    auto* familiar = registered(new CTama(96, 68, 0, 0, moribel::FamiliarFan, TamaCircle));
    familiar->m_value = 1200;
    // The familiar must live out its full time for the count of volleys.
    familiar->m_sweepable = false;
    int volleys = 0;
    while (familiar->m_state == 0) {
        familiar->Update();
        const std::vector<CTama*> fan = othersThan(familiar);
        if (!fan.empty()) {
            ++volleys;
            ASSERT_EQ(fan.size(), 7u);
            const double aim = std::atan2(player->CentreY() - familiar->CentreY(), player->m_x - familiar->m_x);
            // Seven shots 11.25 degrees apart, the middle one aimed, which reaches 33.75 degrees
            // to either side.
            for (int i = -3; i <= 3; ++i) {
                const CTama& shot = *fan[std::size_t(i + 3)];
                const double a = aim + i * kPi / 16;
                EXPECT_DOUBLE_EQ(shot.m_vx, 1.5 * std::cos(a));
                EXPECT_DOUBLE_EQ(shot.m_vy, 1.5 * std::sin(a));
                EXPECT_STREQ(shot.GetAnim().wanted(), "aqua");
                EXPECT_DOUBLE_EQ(shot.GetAnim().angle(), a);
                EXPECT_EQ(shot.GetAnim().set(), &animSet(TamaBullet6));
            }
            // Clears the volley but keeps the familiar, so that the next one is seen alone and
            // does not count twice.
            removeOthersThan(familiar);
        }
        ASSERT_LT(familiar->m_age, 1300);
    }
    EXPECT_EQ(volleys, 25) << "ages 45, 90, ... 1125";
    // The tick at age 1201 ends it, and that same update still adds one to the age.
    EXPECT_EQ(familiar->m_age, 1202) << "it ends in the frame after its 1200th";
}

TEST_F(MoribelBullets, TheScatteringFamiliarDrawsFiveDirections) {
    auto* familiar = registered(new CTama(160, 60, 0, 0, moribel::FamiliarScatter, TamaCircle));
    familiar->m_value = 1200;
    // Setting the age to a multiple of 45 makes the next update a firing one without running the
    // fade.
    familiar->m_age = 45;
    platform::seedRand(19);
    std::vector<double> angles;
    for (int i = 0; i < 5; ++i) angles.push_back(RandRealTo(2 * kPi));
    platform::seedRand(19);
    familiar->Update();
    const std::vector<CTama*> shots = othersThan(familiar);
    ASSERT_EQ(shots.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(shots[i]->m_vx, 1.5 * std::cos(angles[i]));
        EXPECT_DOUBLE_EQ(shots[i]->m_vy, 1.5 * std::sin(angles[i]));
        EXPECT_STREQ(shots[i]->GetAnim().wanted(), "yellow");
        EXPECT_DOUBLE_EQ(shots[i]->GetAnim().angle(), angles[i]);
        EXPECT_EQ(shots[i]->m_x, 160);
        EXPECT_EQ(shots[i]->CentreY(), 60);
    }
}

TEST_F(MoribelBullets, TheSpiralFamiliarFiresTenArmsOfTwoTheSecondTurnedAndSlower) {
    for (std::uint32_t seed : {4u, 5u}) {
        SCOPED_TRACE(seed);
        clearBullets();
        auto* familiar = registered(new CTama(240, 96, 0, 0, moribel::FamiliarSpiral, TamaCircle));
        familiar->m_value = 1200;
        familiar->m_age = 90;
        platform::seedRand(seed);
        const double a = RandRealTo(2 * kPi);
        const int b = RandInt(2);
        // The second bullet of an arm is turned by between 5.6 and 11.25 degrees; the separate
        // draw of 0 or 1 decides to which side.
        const double c = (RandRealTo(kPi / 32) + kPi / 32) * (b != 0 ? 1 : -1);
        platform::seedRand(seed);
        familiar->Update();
        const std::vector<CTama*> shots = othersThan(familiar);
        ASSERT_EQ(shots.size(), 20u);
        for (int arm = 0; arm < 10; ++arm) {
            // The arms are 36 degrees apart, and the first already stands one step beyond the
            // drawn angle.
            const double d = a + (arm + 1) * kPi / 5;
            for (int e = 0; e < 2; ++e) {
                // The shots come in pairs, arm by arm: the straight one, then the turned one.
                CTama& shot = *shots[std::size_t(2 * arm + e)];
                const double f = d + e * c;
                EXPECT_NEAR(std::atan2(shot.m_vy, shot.m_vx), std::remainder(f, 2 * kPi), 1e-9);
                // The tiny speed is not zero, so the shot has a direction from its first frame.
                EXPECT_NEAR(std::hypot(shot.m_vx, shot.m_vy), 1e-4, 1e-12) << "it starts all but still";
                EXPECT_DOUBLE_EQ(shot.m_maxVx, std::fabs(1.5 * std::cos(f)));
                EXPECT_STREQ(shot.GetAnim().wanted(), "red");
                EXPECT_NEAR(shot.GetAnim().angle(), f, 1e-9);
                // The turned bullet accelerates more slowly, so it trails the straight one
                // although both end at 1.5.
                const int frames = e == 0 ? 3 : 13;
                for (int i = 0; i < frames; ++i) shot.StepVelocity();
                EXPECT_NEAR(std::hypot(shot.m_vx, shot.m_vy), 1.5, 1e-9) << "full speed after " << frames;
            }
        }
    }
}

struct VolleyCase {
    bool even;
    const char* look;
};

TEST_F(MoribelBullets, TheVolleyFamiliarsFireEightThatDriftDownAndLeft) {
    const VolleyCase cases[] = {{true, "white"}, {false, "green"}};
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(c.look);
        clearBullets();
        auto* familiar = registered(new CTama(320, 60, 0, 0,
                                              c.even ? moribel::FamiliarVolley<true> : moribel::FamiliarVolley<false>,
                                              TamaCircle));
        familiar->m_value = 1200;
        // The third firing age, 3 * 45.
        familiar->m_age = 135;
        platform::seedRand(23);
        std::vector<double> directions;
        // Both kinds make this first draw. The even kind builds on it in steps of 45 degrees, its
        // first shot already one step on; the other kind throws it away and draws eight more.
        double b = RandRealTo(2 * kPi);
        for (int i = 0; i < 8; ++i) {
            if (c.even) b += kPi / 4;
            else b = RandRealTo(2 * kPi);
            directions.push_back(b);
        }
        platform::seedRand(23);
        familiar->Update();
        const std::vector<CTama*> shots = othersThan(familiar);
        ASSERT_EQ(shots.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            CTama& shot = *shots[i];
            EXPECT_DOUBLE_EQ(shot.m_vx, 1.5 * std::cos(directions[i]));
            EXPECT_DOUBLE_EQ(shot.m_vy, 1.5 * std::sin(directions[i]));
            EXPECT_EQ(shot.m_ax, -0.012);
            EXPECT_EQ(shot.m_ay, 0.012);
            EXPECT_EQ(shot.m_minVx, -1);
            // The maximum holds in both directions, as the final -1.5 below shows; the minimum of
            // -1 does not stop vx there.
            EXPECT_EQ(shot.m_maxVx, 1.5);
            EXPECT_EQ(shot.m_behavior, moribel::FaceVelocity);
            EXPECT_STREQ(shot.GetAnim().wanted(), c.look);
            // Turning a component from 1.5 to -1.5 at 0.012 a frame takes 250 steps, so after 300
            // each shot has settled whatever its first direction.
            for (int k = 0; k < 300; ++k) shot.StepVelocity();
            EXPECT_EQ(shot.m_vx, -1.5) << "in the end it drifts left";
            EXPECT_EQ(shot.m_vy, 1.5) << "and down";
        }
    }
}

}  // namespace
}  // namespace bosstest
