// The witch's magic circles: how many she has, their orbits, their growth and
// shrinking, the stars they fire and the spiral stars' steering.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kasrin_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Checks the circles from their creation with the witch to the flight of the stars they fire.
// Placing her sets up the circles in m_circles. After that the tests call Update on a single
// circle, so its age, orbit and shots advance without her own update. What it fires lands in the
// shared bullet table, which is emptied between frames to tell one age's stars from the next. The
// spiral stars carry their angle and turning value with them, and SpiralBehavior steers by these
// alone.
class KasrinCircles : public KasrinTest {};

struct CountCase {
    int difficulty;
    const char* extra;
    int circles;
};

// The cases fit the number in the text plus -1, 0, 1, 2 or 7 for difficulties 0 to 4, held between
// 1 and 8. Text 5 on difficulty 3 gives 7, and -5 there gives -3 and so 1. Text that does not
// start with a number counts as 0. The largest and smallest int are there because adding the
// difficulty's share must not wrap round to the other end.
TEST_F(KasrinCircles, CountComesFromTheDifficultyAndThePlacementText) {
    const CountCase cases[] = {
        {1, "0", 1}, {0, "9", 8}, {0, "2", 1},  {1, "2", 2},  {2, "2", 3}, {3, "2", 4}, {4, "2", 8},
        {4, "", 7},  {4, "0", 7}, {3, "-5", 1}, {2, "x3", 1}, {3, "5", 7}, {1, "30", 8},
        {4, "2147483647", 8}, {0, "-2147483648", 1}, {4, "99999999999", 8},  // damaged texts
    };
    for (const CountCase& c : cases) {
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CKasrin* kasrin = placeKasrin(240, 300, c.extra);
        EXPECT_EQ(kasrin->m_circleCount, c.circles) << "difficulty " << c.difficulty << " text \"" << c.extra << '"';
        // A slot beyond the count is marked as unused by its null owner.
        for (int i = 0; i < kKasrinCircles; ++i)
            EXPECT_EQ(kasrin->m_circles[std::size_t(i)].m_owner, i < c.circles ? kasrin : nullptr) << i;
    }
}

// Inner circles turn faster, and neighbours turn in opposite senses: circle 0 has radius 45 and
// speed -0.08, circle 7 has radius 150 and speed 0.01. They start at radius 0 on her own position
// and grow outward from there.
TEST_F(KasrinCircles, EachOrbitHasItsRadiusSpeedAndTurningSense) {
    state_.difficulty = 4;
    CKasrin* kasrin = placeKasrin(240, 300, "9");
    ASSERT_EQ(kasrin->m_circleCount, 8);
    for (int i = 0; i < 8; ++i) {
        const CMagicCircle& circle = kasrin->m_circles[std::size_t(i)];
        EXPECT_EQ(circle.m_orbitRadius, (i + 3) * 15) << i;
        const double speed = (8 - i) / 100.0;
        EXPECT_DOUBLE_EQ(circle.m_orbitSpeed, i % 2 == 1 ? speed : -speed) << i;
        EXPECT_EQ(circle.m_curRadius, 0);
        EXPECT_EQ(circle.m_orbitAngle, 0);
        EXPECT_EQ(circle.m_x, 240);
        EXPECT_EQ(circle.m_y, 300);
        EXPECT_EQ(circle.GetAnim().set(), &animSet(kMagicCircleSheet));
        EXPECT_STREQ(circle.GetAnim().wanted(), "magic");
        EXPECT_EQ(circle.m_state, CircleAttacking);
    }
}

TEST_F(KasrinCircles, GrowOutToTheOrbitInSixtyFramesAroundHerCentreAndShrinkBack) {
    state_.difficulty = 1;
    CKasrin* kasrin = placeKasrin(200, 350, "3");  // three circles on Normal
    CMagicCircle& circle = kasrin->m_circles[2];
    const double cx = kasrin->m_x, cy = kasrin->CentreY();
    for (int age = 0; age < 90; ++age) {
        // Taken before the update, which places the circle by the old angle and only then advances
        // it.
        const double angle = circle.m_orbitAngle;
        circle.Update();
        // The age counts from before the update, so the first one still has radius 0. Age 30 gives
        // 37.5, and from age 60 the radius stays at 75.
        const double factor = std::min(age / 60.0, 1.0);
        ASSERT_DOUBLE_EQ(circle.m_curRadius, 75 * factor) << age;
        EXPECT_NEAR(circle.m_x, cx + 75 * factor * std::cos(angle), 1e-9) << age;
        EXPECT_NEAR(circle.CentreY(), cy + 75 * factor * std::sin(angle), 1e-9) << age;
        EXPECT_DOUBLE_EQ(circle.m_orbitAngle, angle - 0.06) << "circle 2 turns by -0.06 a frame";
        EXPECT_DOUBLE_EQ(circle.GetAnim().scale(), factor);
        EXPECT_DOUBLE_EQ(circle.GetAnim().angle(), circle.m_orbitAngle);
        clearBullets();
    }
    // The change of state must also restart the age. At the 90 frames reached here the shrinking
    // would otherwise be over at once.
    kasrin->SetCirclesState(CircleShrinking);
    EXPECT_EQ(circle.m_age, 0);
    for (int age = 0; age <= 70; ++age) {
        circle.Update();
        EXPECT_DOUBLE_EQ(circle.m_curRadius, 75 * (1 - std::min(age / 60.0, 1.0))) << age;
    }
    // The table was emptied after the last growing frame, and the 71 shrinking updates pass ages
    // 0, 20, 40 and 60, at which an attacking circle fires.
    EXPECT_TRUE(bulletTable[0] == nullptr) << "a shrinking circle holds its fire";
}

struct SpiralTable {
    int difficulty;
    int every;  // frames between spiral stars: 2 x (10, 8, 5, 4, 5)
    int turns;  // the spiral's turning cycle: (10, 10, 12, 14, 12)
};

// Spiral shot f takes one of five directions around the aim, starting half a step off it, and its
// turning value rises by 2 after five shots. On Normal, age 96 is shot 6: direction 1, 108 degrees
// from the aim, with value 7.
TEST_F(KasrinCircles, FireStraightStarsEveryTwentyFramesAndSpiralStarsByDifficulty) {
    const SpiralTable cases[] = {{0, 20, 10}, {1, 16, 10}, {2, 10, 12}, {3, 8, 14}, {4, 10, 12}};
    for (const SpiralTable& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CKasrin* kasrin = placeKasrin(240, 300, "9");
        CMagicCircle& circle = kasrin->m_circles[1];
        // Five shots share a value, so a cycle lasts 5 x every x turns frames. The extra round
        // shows the value falling back to 5. On Normal this makes 881 frames.
        const int frames = 5 * c.every * (c.turns + 1) + 1;  // one whole turning cycle and the next value
        std::set<long long> spiralValues;
        for (int age = 0; age < frames; ++age) {
            const double angle = circle.m_orbitAngle;
            // Stars leave from where the circle stood before this update moved it, so place and
            // aim are read first.
            const double cx = circle.m_x, cy = circle.CentreY();
            const double aim = std::atan2(player->CentreY() - cy, player->m_x - cx);
            circle.Update();
            std::vector<CTama*> fired = bulletsOfKind(TamaLittleStar);
            const bool straight = age % 20 == 0, spiral = age % c.every == 0;
            ASSERT_EQ(fired.size(), std::size_t(straight) + std::size_t(spiral)) << age;
            for (CTama* star : fired) {
                EXPECT_EQ(star->m_x, cx);
                EXPECT_EQ(star->CentreY(), cy);
                EXPECT_EQ(star->GetAnim().blendMode(), int(AnimBlend::Add));
                EXPECT_EQ(star->GetAnim().blendParam(), 255);
                EXPECT_NEAR(speedOf(*star), 0.5, 1e-12);
                // Both kinds look alike and can come in the same frame. Only the spiral star has a
                // behavior.
                if (star->m_behavior == nullptr) {
                    EXPECT_NEAR(angleDiff(angleOf(star->m_vx, star->m_vy), angle), 0, 1e-9) << "along the orbit";
                    continue;
                }
                EXPECT_EQ(star->m_behavior, kasrin::SpiralBehavior);
                const int f = age / c.every;
                const double a = aim + ((f % 5) + 0.5) / 5 * 2 * kPi;
                EXPECT_NEAR(star->m_param, a, 1e-9);
                EXPECT_NEAR(angleDiff(angleOf(star->m_vx, star->m_vy), a), 0, 1e-9);
                EXPECT_EQ(star->m_maxVx, 2);
                EXPECT_EQ(star->m_maxVy, 2);
                EXPECT_EQ(star->m_value, ((f / 5) % c.turns) * 2 + 5);
                spiralValues.insert(star->m_value);
            }
            clearBullets();
        }
        EXPECT_EQ(int(spiralValues.size()), c.turns);
        EXPECT_EQ(*spiralValues.rbegin(), (c.turns - 1) * 2 + 5);
    }
}

TEST_F(KasrinCircles, HoldFireInAFrameInWhichABulletWasSwept) {
    CKasrin* kasrin = placeKasrin();
    CMagicCircle& circle = kasrin->m_circles[0];
    auto* swept = new CTama(50, 50, 1, 0, nullptr, TamaSmall);
    swept->m_swept = true;
    AddBullet(swept);
    UpdateBulletTable();  // the swept bullet's update enters the sweep list
    ASSERT_TRUE(AnySweptThisFrame());
    circle.Update();
    EXPECT_TRUE(bulletsOfKind(TamaLittleStar).empty()) << "age 0 would fire both kinds of star";
    sweeplist::finishFrame();
    // Back to an age at which both kinds are due, so that the ended sweep is the only difference
    // from the first try.
    circle.m_age = 0;
    circle.Update();
    EXPECT_EQ(bulletsOfKind(TamaLittleStar).size(), 2u);
}

// The push has a constant strength of 0.02 and turns by 1 / m_value radians a frame. With 9 it
// goes round once in about 57 frames, and a larger value gives a wider spiral. The behavior is
// called by hand on a star outside the table, so the ages can be picked freely.
TEST_F(KasrinCircles, SpiralStarsSteerForTheirFirst240FramesThenKeepTheLastPush) {
    CTama star(100, 100, 0.5, 0, kasrin::SpiralBehavior, TamaLittleStar);
    star.m_param = 1.2;
    star.m_value = 9;
    for (int age : {0, 1, 100, 239}) {
        star.m_age = age;
        kasrin::SpiralBehavior(star);
        const double a = age / 9.0 + 1.2;
        EXPECT_DOUBLE_EQ(star.m_ax, 0.02 * std::cos(a)) << age;
        EXPECT_DOUBLE_EQ(star.m_ay, 0.02 * std::sin(a)) << age;
        EXPECT_EQ(star.m_offMargin, 10);
    }
    // Left from age 239, the last steering frame. At 240 the behavior must leave the push as it
    // is, neither turning it nor setting it to zero.
    const double ax = star.m_ax, ay = star.m_ay;
    star.m_age = 240;
    kasrin::SpiralBehavior(star);
    EXPECT_EQ(star.m_ax, ax);
    EXPECT_EQ(star.m_ay, ay);
}

}  // namespace
}  // namespace bosstest
