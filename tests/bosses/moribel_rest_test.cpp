// The magician's placement and her rest: the rings of turning magic circles,
// the drift, the call to the intruder, the picture under her feet over a
// whole rest and attack, her bob, and the draws of a rest.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "moribel_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Steps the boss through her states one Update at a time and compares her fields with values
// worked out beforehand. Her m_stateTimer is the clock: it reads 1 after the first update of a
// rest, and update 700 replaces the rest with an attack. Long runs discard drawQueue and clear
// bullets as they go, so the checks see her own behaviour and not a growing crowd of objects.
// Where chance is involved, a test seeds the generator, draws the expected numbers itself, then
// reseeds so that she draws the same ones in the same order.
class MoribelResting : public MoribelTest {};

TEST_F(MoribelResting, PlacementBindsHerSheetAndStartsTheRestFacingFront) {
    CMoribel* boss = placeMoribel(240, 120);
    // Compares addresses, so she must use the very set that animSet returns for her sheet, not an
    // equal one.
    EXPECT_EQ(boss->GetAnim().set(), &animSet(kMoribelSheet));
    EXPECT_EQ(boss->GetAnim().layer(), LayerCharacters);
    EXPECT_EQ(boss->GetAnim().depth(), 10);
    EXPECT_STREQ(boss->GetAnim().wanted(), "Front");
    EXPECT_EQ(boss->m_width, 50);
    EXPECT_EQ(boss->m_height, 75);
    EXPECT_EQ(boss->m_shadowIndex, 1);
    EXPECT_TRUE(boss->m_clampToField);
    EXPECT_TRUE(boss->m_mapCollision) << "she drifts with wall collision";
    EXPECT_TRUE(boss->m_canHit) << "her body grazes and hits";
    EXPECT_EQ(boss->m_state, MoribelRest);
    EXPECT_EQ(boss->m_stateTimer, 0);
    EXPECT_EQ(boss->m_glow, 0);
    EXPECT_EQ(boss->m_fanBonus, 0);
    EXPECT_EQ(boss->m_vx, 0);
    EXPECT_EQ(boss->m_vy, 0);
    EXPECT_EQ(boss->m_x, 240);
    EXPECT_EQ(boss->m_y, 120);
}

// Positions over one rest: still until frame 550, drifting at half a pixel a frame from 551 to 699.
TEST_F(MoribelResting, StandsThenDriftsAndChoosesAfterSevenHundredFrames) {
    CMoribel* boss = placeMoribel(240, 200);
    std::vector<double> xs, ys;
    for (int t = 1; t < 700; ++t) {
        boss->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_EQ(boss->m_state, MoribelRest) << t;
        ASSERT_EQ(boss->m_stateTimer, t);
        xs.push_back(boss->m_x);
        ys.push_back(boss->m_y);
        if (t <= 550) {
            ASSERT_EQ(boss->m_x, 240) << t;
            ASSERT_EQ(boss->m_y, 200) << t;
        }
        // A velocity of length 0.25 is set on the first frame although the position checks hold
        // her still through frame 550, so a nonzero velocity does not mean that she moves.
        if (t == 1) {
            EXPECT_DOUBLE_EQ(std::hypot(boss->m_vx, boss->m_vy), 0.25);
        }
        if (t == 550) {
            EXPECT_DOUBLE_EQ(std::hypot(boss->m_vx, boss->m_vy), 0.5) << "the drift replaces the first velocity";
            // The larger component picks the facing, and the strict comparison gives a tie to
            // Front or Back. A drift of (-0.4, 0.3) is sideways with a negative m_vx, hence Left.
            const bool sideways = std::fabs(boss->m_vy) < std::fabs(boss->m_vx);
            const char* facing = sideways ? (boss->m_vx >= 0 ? "Right" : "Left") : (boss->m_vy >= 0 ? "Front" : "Back");
            EXPECT_STREQ(boss->GetAnim().wanted(), facing);
        }
    }
    // Frames 551 to 699 make 149 steps, 74.5 pixels in a straight line. The start at (240, 200)
    // has to leave that much open ground in whatever direction was drawn, since a wall or the
    // field's edge would shorten the distance.
    EXPECT_NEAR(std::hypot(xs.back() - 240, ys.back() - 200), 149 * 0.5, 1e-6) << "149 steps of the drift";
    boss->Update();
    drawQueue.discard();
    EXPECT_NE(boss->m_state, MoribelRest) << "frame 700 chooses an attack";
    EXPECT_EQ(boss->m_stateTimer, 0);
}

// One row per difficulty; perRing is the number of circles expected to appear together in one
// frame.
struct CircleRingCase {
    int difficulty;
    int perRing;
};

TEST_F(MoribelResting, FourRingsOfTurningMagicCirclesPerRestByDifficulty) {
    const CircleRingCase cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 7}};
    // 39 degrees in radians, so the two ring offsets below come to 42.9 and -31.2 degrees from the
    // line to the player.
    const double c39 = 0.6806784082777885;
    for (const CircleRingCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        player->m_x = 100;
        player->m_y = 400;
        CMoribel* boss = placeMoribel(240, 150);
        std::vector<int> ringFrames;
        for (int t = 1; t <= 699; ++t) {
            boss->Update();
            drawQueue.discard();
            const std::vector<CNon_Directional*> circles = bulletsOfType<CNon_Directional>();
            // Circles are cleared at the end of every frame that has them, so a list that is not
            // empty means a ring was created in this very frame.
            if (circles.empty()) continue;
            ringFrames.push_back(t);
            ASSERT_EQ(int(circles.size()), c.perRing) << t;
            // True for frames 100 and 300; frames 180 and 380 both leave a remainder of 80 and
            // take the other offset and the opposite turn.
            const bool first = (t - 100) % 200 == 0;
            const double h = boss->AngleTo(*player) + (first ? 1.1 : -0.8) * c39;
            for (int i = 0; i < c.perRing; ++i) {
                const CNon_Directional& circle = *circles[std::size_t(i)];
                EXPECT_DOUBLE_EQ(circle.m_angleSpeed, first ? -kPi / 600 : kPi / 600) << t;
                // The table order matters here. With five circles, number 0 sits 72 degrees past h
                // and number 4 a full turn past it, which is h again.
                EXPECT_NEAR(angleDiff(circle.m_angle, h + 2 * kPi * (i + 1) / c.perRing), 0, 1e-9) << t << " " << i;
                EXPECT_EQ(circle.m_growFrames, 40);
                EXPECT_EQ(circle.m_fullFrames, 70);
                EXPECT_EQ(circle.m_owner, boss);
            }
            clearBullets();
        }
        EXPECT_EQ(ringFrames, (std::vector<int>{100, 180, 300, 380}));
    }
}

TEST_F(MoribelResting, FacesFrontAgainEarlyInTheRest) {
    CMoribel* boss = placeMoribel();
    runUntilFrame(*boss, 64);
    // The pose is put on by hand as a marker: if it is still wanted after an update, that update
    // did not set her animation. It must last through frame 64 and be gone at 65; put on again
    // after frame 97, it must survive 98.
    boss->SetAnim("test2", false);
    runUntilFrame(*boss, 64);
    EXPECT_STREQ(boss->GetAnim().wanted(), "test2");
    runUntilFrame(*boss, 65);
    EXPECT_STREQ(boss->GetAnim().wanted(), "Front");
    runUntilFrame(*boss, 97);
    boss->SetAnim("test2", false);
    runUntilFrame(*boss, 98);
    EXPECT_STREQ(boss->GetAnim().wanted(), "test2") << "only frames 65 to 97 turn her front";
}

// The called field is read only when an intruder is placed; without one, the case just has to get
// through frame 200.
struct CallCase {
    bool intruder;
    int cleaningRate;
    bool called;
};

TEST_F(MoribelResting, CallsTheIntruderInAtFrame200OnceTheGroundIsCleanerThan40Percent) {
    const CallCase cases[] = {{true, 40, false}, {true, 41, true}, {true, 90, true}, {false, 90, false}};
    for (const CallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "intruder " << c.intruder << " rate " << c.cleaningRate);
        ClearObjectTables();
        // This global outlives a pass of the loop, so it is reset to give the last case no
        // intruder at all.
        IntruderBoss = nullptr;
        state_.difficulty = 4;
        StageBossKind = StageMoribel;
        setCleaningRate(c.cleaningRate);
        CKasrinEx* intruder = c.intruder ? placeIntruder() : nullptr;
        CMoribel* boss = placeMoribel();
        runUntilFrame(*boss, 199);
        if (intruder) {
            EXPECT_EQ(intruder->m_callRequest, 0) << "not before frame 200";
        }
        runUntilFrame(*boss, 200);
        if (intruder) {
            EXPECT_EQ(intruder->m_callRequest, c.called ? 1 : 0);
            EXPECT_EQ(intruder->m_callDelay, 0);
            // Taking the request back by hand lets a second call between frames 201 and 699 show
            // up as a new 1.
            intruder->m_callRequest = 0;
            runUntilFrame(*boss, 699);
            EXPECT_EQ(intruder->m_callRequest, 0) << "one call a rest";
        }
    }
}

TEST_F(MoribelResting, TheCallSendsTheWaitingIntruderOnADash) {
    state_.difficulty = 4;
    StageBossKind = StageMoribel;
    setCleaningRate(50);
    CKasrinEx* intruder = placeIntruder();
    CMoribel* boss = placeMoribel();
    for (int t = 1; t <= 200; ++t) {
        // The intruder updates before the boss, so a request made in frame 200 is not seen until
        // her next update. That is why she is still waiting at the end of the loop and dashes on
        // the extra update after it.
        intruder->Update();
        boss->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_EQ(intruder->m_state, IntruderWaiting) << "on her stage the intruder only comes when called";
    }
    intruder->Update();
    EXPECT_EQ(intruder->m_state, IntruderDashing);
}

// m_glow and the drawn scale over the first rest, an attack, a pose and the next rest.
TEST_F(MoribelResting, ThePictureUnderHerSwellsInAttacksAndShrinksInRests) {
    state_.difficulty = 1;
    CMoribel* boss = placeMoribel();
    for (int t = 1; t < 700; ++t) {
        boss->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_EQ(boss->m_glow, -2 * t) << "the first rest never flashes";
        ASSERT_EQ(boss->GlowScale(), 0);
    }
    // An attack that needs no pose: mercury, forced in by hand.
    boss->Update();  // frame 700 chooses
    drawQueue.discard();
    EXPECT_EQ(boss->m_glow, 0);
    startState(*boss, MoribelMercury);
    for (int t = 1; t <= 100; ++t) {
        boss->Update();
        drawQueue.discard();
        clearBullets();
        ASSERT_EQ(boss->m_glow, t);
        // Growth is capped at 0.3: frame 76 gives 76 / 255 = 0.298, and frame 77 would give 0.302.
        ASSERT_DOUBLE_EQ(boss->GlowScale(), std::min(t / 255.0, 0.3)) << t;
    }
    EXPECT_DOUBLE_EQ(boss->GlowScale(), 0.3) << "full size after 77 frames";
    // The pose keeps it.
    startState(*boss, MoribelPose);
    // Naming the rest as the next pattern makes the pose lead straight into it, with no attack
    // between to change the glow.
    boss->m_nextPattern = MoribelRest;
    for (int i = 0; i < 7; ++i) {
        boss->Update();
        drawQueue.discard();
        ASSERT_EQ(boss->m_glow, 100);
    }
    // The next rest starts at full size and shrinks away.
    ASSERT_EQ(boss->m_state, MoribelRest);
    // The first update of this rest lifts the glow from 100 to 255, whereas the first rest went
    // from 0 to -2.
    boss->Update();
    drawQueue.discard();
    EXPECT_EQ(boss->m_glow, 255);
    EXPECT_DOUBLE_EQ(boss->GlowScale(), 0.3);
    // One update has already run. Frame n of this rest has glow 257 - 2n, and each loop stops on
    // the first frame that fails its test: frame 91 with 75 / 255 = 0.294, then frame 129 with a
    // glow of -1.
    int frames = 1;
    while (boss->GlowScale() >= 0.3) {
        boss->Update();
        drawQueue.discard();
        ++frames;
    }
    EXPECT_EQ(frames, 91) << "255 - 2 x 89 = 77 is the last glow at full size, in the rest's 90th frame";
    while (boss->GlowScale() > 0) {
        boss->Update();
        drawQueue.discard();
        ++frames;
    }
    EXPECT_EQ(frames, 129) << "the glow of frame 128 is 1, the last above nothing";
    clearBullets();
}

TEST_F(MoribelResting, BobsFivePixelsUpAndDown) {
    CMoribel* boss = placeMoribel();
    for (int age = 0; age < 200; ++age) {
        boss->Update();
        drawQueue.discard();
        // The lift follows the updates already completed, so the first one shows 0. The peak comes
        // near age 39, and 200 frames cover a little more than one full swing, which takes about
        // 157.
        ASSERT_DOUBLE_EQ(boss->GetAnim().lift(), 5 * std::sin(0.04 * age)) << age;
    }
    clearBullets();
}

TEST_F(MoribelResting, PickDirectionLeansUpwardOnlyFromTheLowerHalf) {
    CMoribel* boss = placeMoribel(240, 120);
    for (std::uint32_t seed : {5u, 6u, 7u}) {
        platform::seedRand(seed);
        const double upper = RandRealTo(2 * kPi);
        // Angles from pi to 2 pi have a negative sine, which points up the screen because y grows
        // downward.
        const double lower = RandRealTo(kPi) + kPi;
        const double anyLower = RandRealTo(2 * kPi);
        platform::seedRand(seed);
        // m_y is at her feet and 75 / 2 is integer division, giving 37: feet at 157 put the centre
        // at 120.
        boss->m_y = 120 + 75 / 2;  // centre 120: upper half
        EXPECT_EQ(boss->PickDirection(true), upper);
        boss->m_y = 241 + 75 / 2;  // centre 241: lower half
        EXPECT_EQ(boss->PickDirection(true), lower);
        EXPECT_EQ(boss->PickDirection(false), anyLower);
    }
    boss->m_y = 240 + 75 / 2;  // centre exactly 240 still counts as the upper half
    platform::seedRand(9);
    const double any = RandRealTo(2 * kPi);
    platform::seedRand(9);
    EXPECT_EQ(boss->PickDirection(true), any);
}

TEST_F(MoribelResting, ARestDrawsTwiceAtFrames1And550ThenTheChoice) {
    CMoribel* boss = placeMoribel(240, 150);
    platform::seedRand(41);
    const double first = RandRealTo(2 * kPi);
    const double drift = RandRealTo(2 * kPi);
    // The third number of the sequence serves as a probe: an additional draw during the rest would
    // leave the generator at another place, and the final comparison would fail.
    const int next = RandInt(1 << 20);
    platform::seedRand(41);
    runUntilFrame(*boss, 1);
    EXPECT_DOUBLE_EQ(boss->m_vx, 0.25 * std::cos(first));
    EXPECT_DOUBLE_EQ(boss->m_vy, 0.25 * std::sin(first));
    for (int t = 2; t <= 550; ++t) {
        runUntilFrame(*boss, t);
        clearBullets();  // the circles' bursts draw too, but only when the bullet table updates
    }
    EXPECT_DOUBLE_EQ(boss->m_vx, 0.5 * std::cos(drift));
    EXPECT_DOUBLE_EQ(boss->m_vy, 0.5 * std::sin(drift));
    // Stops one frame short of 700, where choosing the attack could draw as well.
    runUntilFrame(*boss, 699);
    EXPECT_EQ(RandInt(1 << 20), next) << "no other draw in a rest";
}

}  // namespace
}  // namespace bosstest
