// The witch's wandering over the lower half, the choice of her attack every
// 300 frames, the circles shrinking for it, and the star burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kasrin_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Drives the witch frame by frame through Update and checks her placement, her walks, her choice
// of attack and the star burst. The tests set her state, timer and walk counter directly to reach
// a moment at once, while one lets her wander for the full 300 frames. Seeding the random
// generator makes her draws predictable, so their order and number are part of what is checked.
// After updates the draw queue is discarded, and long loops also clear the bullets so that each
// frame is judged alone.
class KasrinWander : public KasrinTest {};

TEST_F(KasrinWander, PlacementBindsHerSheetAndStandsFacingFront) {
    state_.difficulty = 1;
    CKasrin* kasrin = placeKasrin(240, 120, "2");
    EXPECT_EQ(kasrin->GetAnim().set(), &animSet(kKasrinSheet));
    EXPECT_EQ(kasrin->GetAnim().layer(), LayerCharacters);
    EXPECT_STREQ(kasrin->GetAnim().wanted(), "FrontStop");
    EXPECT_EQ(kasrin->m_width, 42);
    EXPECT_EQ(kasrin->m_height, 71);
    EXPECT_EQ(kasrin->m_shadowIndex, 1);
    EXPECT_TRUE(kasrin->m_canHit) << "her body grazes and hits";
    EXPECT_TRUE(kasrin->m_clampToField);
    // Her target starts at her own position; the first walk replaces it.
    EXPECT_EQ(kasrin->m_targetX, 240);
    EXPECT_EQ(kasrin->m_targetY, 120);
    EXPECT_EQ(kasrin->m_state, KasrinWandering);
}

TEST_F(KasrinWander, WalksStraightTowardARandomPointOfTheLowerHalf) {
    for (std::uint32_t seed : {3u, 77u, 2024u}) {
        SCOPED_TRACE(seed);
        ClearObjectTables();
        state_.difficulty = 0;  // the Easy star burst draws nothing, should it come during the walk
        CKasrin* kasrin = placeKasrin(240, 120);
        // The same draws, made by hand in their order.
        platform::seedRand(seed);
        const int tx = RandInt(480);
        const int ty = RandInt(240) + 240;
        const int jx = RandSym(50);
        const int jy = RandSym(50);
        // A fifth draw taken as a probe: it is the value the generator yields next if choosing a
        // walk uses exactly four draws. The check after the walk draws again and expects the same
        // number, so an extra draw anywhere along the way shows up.
        const int afterWalkDraws = RandInt(1 << 20);
        // The jitter of up to 50 bends only the heading; the stored target stays the unjittered
        // point.
        const double dx = tx + jx - 240.0, dy = ty + jy - 120.0;
        const double a = std::atan2(dy, dx);

        // Seeding again rewinds the generator, so Update meets the same four draws from the start.
        platform::seedRand(seed);
        kasrin->Update();
        drawQueue.discard();
        EXPECT_EQ(kasrin->m_targetX, tx);
        EXPECT_EQ(kasrin->m_targetY, ty);
        EXPECT_DOUBLE_EQ(kasrin->m_vx, 0.7 * std::cos(a));
        EXPECT_DOUBLE_EQ(kasrin->m_vy, 0.7 * std::sin(a));
        // The walk length is cut down to whole frames. For an aim point of (380, 260) from (240,
        // 120), dx is 140 and the x speed about 0.495, so 282.8 becomes 282 and she stops just
        // short of it.
        const int frames = int(dx / kasrin->m_vx);
        EXPECT_EQ(kasrin->m_moveFrames, frames);
        EXPECT_STREQ(kasrin->GetAnim().wanted(), "FrontWalk") << "the lower half lies below her";
        EXPECT_EQ(kasrin->m_x, 240) << "the frame that chooses does not move";
        // She walks the whole way without another draw.
        clearBullets();
        for (int i = 0; i < frames; ++i) {
            kasrin->Update();
            drawQueue.discard();
            clearBullets();
        }
        EXPECT_EQ(kasrin->m_moveFrames, 0);
        EXPECT_NEAR(kasrin->m_x, 240 + frames * kasrin->m_vx, 1e-6);
        EXPECT_NEAR(kasrin->m_y, 120 + frames * kasrin->m_vy, 1e-6);
        EXPECT_EQ(RandInt(1 << 20), afterWalkDraws) << "no draw while walking";
    }
}

struct ChoiceCase {
    int difficulty;
    int stage;
    bool picks;  // false: always the star burst
};

TEST_F(KasrinWander, OnTheFirstStageBelowExtraTheStarBurstIsAllSheKnows) {
    // She picks freely once either condition is met: Extra on the first stage, or a later stage at
    // a lower difficulty, Easy included.
    const ChoiceCase cases[] = {{0, 0, false}, {1, 0, false}, {3, 0, false}, {4, 0, true}, {1, 1, true}, {0, 3, true}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " stage " << c.stage);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        state_.stage = c.stage;
        platform::seedRand(11);
        CKasrin* kasrin = placeKasrin(240, 300);
        kasrin->m_moveFrames = 1 << 30;  // keep the walk from drawing
        std::vector<int> picks;
        for (int attack = 0; attack < 60; ++attack) {
            kasrin->m_state = KasrinWandering;
            // Setting the timer to 300 makes the very next Update choose, so 60 choices take 60
            // updates.
            kasrin->m_stateTimer = 300;
            kasrin->Update();
            drawQueue.discard();
            clearBullets();
            picks.push_back(kasrin->m_state);
            EXPECT_EQ(kasrin->m_stateTimer, 0);
            for (int i = 0; i < kasrin->m_circleCount; ++i) {
                EXPECT_EQ(kasrin->m_circles[std::size_t(i)].m_state, CircleShrinking);
                EXPECT_EQ(kasrin->m_circles[std::size_t(i)].m_age, 1) << "restarted, then updated once";
            }
        }
        // The states themselves are the indices, so every pick has to lie between 0 and 3.
        int seen[4] = {};
        for (int pick : picks) ++seen[pick];
        if (!c.picks) {
            EXPECT_EQ(seen[KasrinStarBurst], 60);
            continue;
        }
        EXPECT_EQ(seen[0], 0);
        // An even split of 60 picks would give 20 each; more than 5 leaves wide room for chance.
        for (int attack : {KasrinMagicBullets, KasrinBigLaser, KasrinStarBurst}) EXPECT_GT(seen[attack], 5) << attack;
        // Two equal attacks running are allowed, three are not, hence the start at the third pick.
        for (std::size_t i = 2; i < picks.size(); ++i)
            EXPECT_FALSE(picks[i] == picks[i - 1] && picks[i] == picks[i - 2]) << "the same attack thrice at " << i;
    }
}

TEST_F(KasrinWander, AttacksAfter300FramesOfWanderingAndTheCirclesGrowBackAfterward) {
    state_.difficulty = 1;
    CKasrin* kasrin = placeKasrin(240, 300);
    for (int frame = 1; frame <= 300; ++frame) {
        kasrin->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_EQ(kasrin->m_state, KasrinWandering) << frame;
    }
    // The timer has counted 300 frames by now, and update 301 makes the choice.
    kasrin->Update();
    drawQueue.discard();
    ASSERT_EQ(kasrin->m_state, KasrinStarBurst);
    int frames = 0;
    // The state is read before each update, so the one that ends the burst is counted among the
    // 400.
    while (kasrin->m_state == KasrinStarBurst) {
        ++frames;
        kasrin->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, 400);
    EXPECT_EQ(kasrin->m_state, KasrinWandering);
    EXPECT_EQ(kasrin->m_stateTimer, 0);
    EXPECT_EQ(kasrin->m_circles[0].m_state, CircleAttacking);
    EXPECT_EQ(kasrin->m_circles[0].m_age, 1);
}

struct BurstCase {
    int difficulty;
    int fans;
    int perFan;
};

TEST_F(KasrinWander, StarBurstFansByDifficultyStartAimedAndSlowDown) {
    const BurstCase cases[] = {{0, 1, 2}, {1, 4, 3}, {2, 5, 4}, {3, 7, 5}, {4, 9, 6}};
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CKasrin* kasrin = placeKasrin(240, 300);
        kasrin->m_moveFrames = 1 << 30;
        // Standing still keeps the angle to the player measured before Update equal to the one the
        // volley uses.
        kasrin->m_vx = kasrin->m_vy = 0;
        kasrin->m_state = KasrinStarBurst;
        // Her state was set by hand, skipping the choice that normally shrinks the circles.
        kasrin->SetCirclesState(CircleShrinking);
        std::vector<int> volleyFrames;
        for (int t = 1; t <= 400; ++t) {
            const double aim = kasrin->AngleTo(*player);
            kasrin->Update();
            drawQueue.discard();
            // Her fans slow down (a minimum speed); the circles' stars do not.
            std::vector<CTama*> stars;
            for (CTama* star : bulletsOfKind(TamaLittleStar))
                if (star->m_minVx >= 0) stars.push_back(star);
            if (stars.empty()) {
                clearBullets();
                continue;
            }
            volleyFrames.push_back(t);
            ASSERT_EQ(int(stars.size()), c.fans * c.perFan) << t;
            // The first fan starts at the player and steps by pi/16.
            for (int j = 0; j < c.perFan; ++j) {
                const CTama& star = *stars[std::size_t(j)];
                // The first star is already one step off the line to the player: on Easy the two
                // stars fly at pi/16 and 2 pi/16 from it.
                const double b = aim + (j + 1) * kPi / 16;
                EXPECT_NEAR(angleDiff(angleOf(star.m_vx, star.m_vy), b), 0, 1e-9);
            }
            for (CTama* star : stars) {
                const double c0 = std::cos(angleOf(star->m_vx, star->m_vy));
                const double s0 = std::sin(angleOf(star->m_vx, star->m_vy));
                EXPECT_NEAR(speedOf(*star), 3, 1e-12);
                // The braking points against the flight, so speed 3 falls to 2 in 50 steps of
                // 0.02.
                EXPECT_NEAR(star->m_ax, -0.02 * c0, 1e-12);
                EXPECT_NEAR(star->m_ay, -0.02 * s0, 1e-12);
                // The minimum is a size without sign: a star flying straight left has velocity -3,
                // acceleration +0.02 and minimum 2.
                EXPECT_NEAR(star->m_minVx, std::fabs(2 * c0), 1e-12);
                EXPECT_NEAR(star->m_minVy, std::fabs(2 * s0), 1e-12);
                EXPECT_EQ(star->m_maxVx, 1024);
                EXPECT_EQ(star->m_behavior, nullptr);
            }
            clearBullets();
        }
        // Nine volleys, the last at frame 180; the rest of the 400 frames bring no more fans.
        EXPECT_EQ(volleyFrames, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180}));
        EXPECT_EQ(kasrin->m_state, KasrinWandering);
    }
}

TEST_F(KasrinWander, StarBurstStarsSettleAtSpeedTwo) {
    CKasrin* kasrin = placeKasrin(240, 300);
    kasrin->m_state = KasrinStarBurst;
    // One update takes the timer from 19 to 20, the frame of the first volley.
    kasrin->m_stateTimer = 19;
    kasrin->m_moveFrames = 1 << 30;
    kasrin->Update();
    drawQueue.discard();
    std::vector<CTama*> stars = bulletsOfKind(TamaLittleStar);
    ASSERT_FALSE(stars.empty());
    CTama& star = *stars.front();
    // Twice the 50 steps the braking needs, so this also shows that the speed stays at its floor.
    for (int i = 0; i < 100; ++i) star.StepVelocity();
    EXPECT_NEAR(std::fabs(star.m_vx), star.m_minVx, 1e-12);
    EXPECT_NEAR(std::fabs(star.m_vy), star.m_minVy, 1e-12);
    // Both axes shrink in proportion and reach their minimums together, which keeps the direction
    // and gives a total of 2.
    EXPECT_NEAR(speedOf(star), 2, 1e-9);
}

}  // namespace
}  // namespace bosstest
