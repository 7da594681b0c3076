// The last witch's placement, her hover, and the dashes that open her cycle:
// the fast first dash from where she stands with its fans of stars, and the
// slow series on the player's line whose sides follow from the first one.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sound.h"
#include "kasrin_last_fixture.h"
#include "objects/random_helpers.h"

namespace bosstest {
namespace {

// Follows the witch from her placement text through the pause and the first dash to the end of the
// dash series. placeLast builds her, runUntil and step carry her forward, and the tests read her
// fields, the bullet table and the draw queue after each frame. A side is chosen by seeding the
// generator directly before the step that draws it, and the waiting time is known only after that
// step. Tests that look for warning marks call Update themselves and empty the draw queue
// afterwards.
class LastWitchDash : public LastWitchTest {};

// One placement text and what is read from it. The pair side and the plain shots depend on the
// whole text, the number of circles on its second character.
struct PlaceCase {
    const char* text;
    int pairSide;
    bool plainOnly;
    int circles;  // at Normal, where the count adds nothing of its own
};

TEST_F(LastWitchDash, ThePlacementTextGivesHerSideHerShotsAndHerCircles) {
    // The second character gives the circles: "13" has 3, "15" has 5 and "x7" has 7. A text with
    // no second character gives one, so "3" has a single circle. "-2" shows that a minus alone
    // makes no twin: it has two circles and pair side 0.
    const PlaceCase cases[] = {
        {"13", 0, false, 3}, {"-1", -1, false, 1}, {"1", 1, false, 1}, {"2", 0, true, 1},  {"", 0, false, 1},
        {"3", 0, false, 1},  {"-2", 0, false, 2},  {"15", 0, false, 5}, {"x7", 0, false, 7}, {"0", 0, false, 1},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.text);
        ClearObjectTables();
        CKasrinLast* witch = placeLast(c.text, 240, 150);
        EXPECT_EQ(witch->m_pairSide, c.pairSide);
        EXPECT_EQ(witch->m_plainOnly, c.plainOnly);
        EXPECT_EQ(witch->m_circleCount, c.circles);
        EXPECT_EQ(witch->m_state, LastPause);
        EXPECT_TRUE(onDashSheet(*witch));
        EXPECT_STREQ(witch->GetAnim().wanted(), "Front");
        EXPECT_EQ(witch->GetAnim().lift(), 5);
        EXPECT_TRUE(witch->m_canHit);
        // Her dashes start and end beyond the field's edges, at x = -40 or 520 for instance, so
        // she must not be held inside it.
        EXPECT_FALSE(witch->m_clampToField);
        EXPECT_FALSE(witch->m_mapCollision);
    }
}

TEST_F(LastWitchDash, HerCirclesStayWhereTheyWereAttachedAndAreDrawnThere) {
    state_.difficulty = 4;
    CKasrinLast* witch = placeLast("13", 240, 150);
    // The text asks for 3 and Extra adds 5 of its own.
    ASSERT_EQ(witch->m_circleCount, 8);
    platform::seedRand(5);
    for (int i = 0; i < 200; ++i) {
        witch->Update();
        // The queue of the last frame is kept, so the count below sees one frame's drawings and
        // not the sum of 200.
        if (i < 199) drawQueue.discard();
    }
    int drawnAtHome = 0;
    for (int i = 0; i < drawQueue.count(); ++i) {
        const DrawEntry& entry = drawQueue.entry(i);
        // Matched by sheet and by the exact spot of her placement; a circle that followed her
        // would drop out of the count once she moved.
        if (entry.set == &animSet(kMagicCircleSheet) && entry.x == 240 && entry.y == 150) ++drawnAtHome;
    }
    drawQueue.discard();
    EXPECT_EQ(drawnAtHome, 8);
    for (const CMagicCircle& circle : witch->m_circles) {
        EXPECT_EQ(circle.m_x, 240);
        EXPECT_EQ(circle.m_y, 150);
        EXPECT_EQ(circle.m_age, 0) << "never updated";
    }
    EXPECT_TRUE(bulletsOfKind(TamaLittleStar).empty()) << "the circles never shoot";
}

TEST_F(LastWitchDash, SheBobsThreeToSevenPixelsAboveHerFeet) {
    CKasrinLast* witch = placeLast();
    platform::seedRand(3);
    // 30 frames stay within the pause, which ends on frame 31. They cover the rising part of the
    // wave: frame 30 gives 2 * sin(1.2) + 5, about 6.86.
    for (int frame = 1; frame <= 30; ++frame) {
        step(*witch);
        EXPECT_DOUBLE_EQ(witch->GetAnim().lift(), 2 * std::sin(0.04 * frame) + 5) << frame;
        EXPECT_EQ(witch->m_bobFrames, frame);
    }
}

TEST_F(LastWitchDash, AfterAPauseOf31FramesSheDashesFromWhereSheStands) {
    struct SideCase {
        int side;
        double vx, vy;
        const char* pose;
    };
    const SideCase cases[] = {
        {DashUp, 0, -20, "Back"}, {DashRight, 20, 0, "Right"}, {DashLeft, -20, 0, "Left"}, {DashDown, 0, 20, "Front"}};
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.side);
        ClearObjectTables();
        CKasrinLast* witch = placeLast("13", 200, 250);
        // Thirty steps leave her in the pause and the next one changes the state, which pins the
        // length at 31.
        for (int i = 0; i < 30; ++i) step(*witch);
        EXPECT_EQ(witch->m_state, LastPause);
        step(*witch);
        ASSERT_EQ(witch->m_state, LastFirstDash);
        EXPECT_EQ(witch->m_stateTimer, 0);

        // The side is drawn in the very next step, so the seed has to be set here and not before
        // the pause.
        platform::seedRand(seedForSide(c.side));
        step(*witch);  // the side is drawn, the dash set up where she stands
        EXPECT_EQ(witch->m_sideBase, c.side);
        EXPECT_EQ(witch->m_x, 200);
        EXPECT_EQ(witch->m_y, 250);
        EXPECT_EQ(witch->m_vx, c.vx);
        EXPECT_EQ(witch->m_vy, c.vy);
        EXPECT_STREQ(witch->GetAnim().wanted(), c.pose);
        EXPECT_GE(witch->m_dashDelay, 120);
        EXPECT_LT(witch->m_dashDelay, 180);

        // She waits without a warning mark, then runs 33 steps of 20 pixels.
        bool anyMark = false;
        // Update is called directly because the marks must be read from the draw queue before it
        // is emptied.
        while (witch->m_stateTimer < witch->m_dashDelay) {
            witch->Update();
            anyMark |= !marks().empty();
            drawQueue.discard();
        }
        EXPECT_FALSE(anyMark) << "her first dash shows no warning";
        EXPECT_EQ(witch->m_x, 200);
        EXPECT_EQ(witch->m_y, 250);
        // The last step changes the state without moving her, hence the 1 taken off. 33 moves of
        // 20 pixels make 660, more than the field's 480, so she ends outside from wherever she
        // stood.
        const int moves = runUntil(*witch, LastDashSeries, 100) - 1;
        EXPECT_EQ(moves, 33);
        EXPECT_EQ(witch->m_x, 200 + 33 * c.vx);
        EXPECT_EQ(witch->m_y, 250 + 33 * c.vy);
    }
}

TEST_F(LastWitchDash, WhileTheFirstDashWaitsSheThrowsStarFansAwayFromIt) {
    // The star count rises by one with each difficulty, from 4 to 8, and the fan points against
    // the dash: a dash to the right throws its stars around kPi, to the left.
    struct FanCase {
        int difficulty;
        int side;
        int stars;
        double away;  // the fan's middle direction
    };
    const FanCase cases[] = {{0, DashRight, 4, kPi},     {1, DashLeft, 5, 0},     {2, DashDown, 6, -kPi / 2},
                             {3, DashUp, 7, kPi / 2}, {4, DashRight, 8, kPi}};
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CKasrinLast* witch = placeLast("13", 240, 260);
        runUntil(*witch, LastFirstDash);
        platform::seedRand(seedForSide(c.side));
        step(*witch);
        // Read after the step above, since the delay is drawn together with the side.
        const int delay = witch->m_dashDelay;
        int fans = 0;
        while (witch->m_stateTimer < delay) {
            clearBullets();
            forgetSounds();
            step(*witch);
            const auto stars = bulletsOfKind(TamaStar);
            const int t = witch->m_stateTimer;
            // Fans come at 40, 60, 80 and so on, with none at 20 and none on the frame the run
            // begins.
            if (t > 20 && t < delay && t % 20 == 0) {
                ++fans;
                ASSERT_EQ(int(stars.size()), c.stars) << t;
                EXPECT_TRUE(soundRequested(SeSpecialShot));
                for (const CTama* star : stars) {
                    EXPECT_STREQ(star->GetAnim().wanted(), "white");
                    EXPECT_DOUBLE_EQ(star->m_x, witch->m_x);
                    EXPECT_DOUBLE_EQ(star->CentreY(), witch->CentreY());
                    EXPECT_NEAR(speedOf(*star), 1, 1e-12);
                    // The fan is at most kPi / 8 wide. angleDiff is needed for the fans around
                    // kPi, where stars on either side of the middle can have angles of opposite
                    // sign.
                    EXPECT_LE(std::fabs(angleDiff(angleOf(star->m_vx, star->m_vy), c.away)), kPi / 16);
                }
            } else {
                EXPECT_TRUE(stars.empty()) << t;
            }
        }
        // A delay of 120 gives 119 / 20 - 1 = 4 fans, at 40, 60, 80 and 100. A delay of 121 lets
        // the one at 120 through and gives 5.
        EXPECT_EQ(fans, (delay - 1) / 20 - 1);
    }
}

TEST_F(LastWitchDash, SheHoldsHerHeightWhileTheFirstDashRuns) {
    CKasrinLast* witch = placeLast();
    runUntil(*witch, LastFirstDash);
    // Draws the delay that the loop below compares with; before this step the field does not hold
    // it yet.
    step(*witch);
    while (witch->m_stateTimer < witch->m_dashDelay) step(*witch);
    // Makes sure she was hovering while she waited, or the zero found during the run would prove
    // nothing.
    EXPECT_GT(witch->m_bobFrames, 0);
    while (witch->m_state == LastFirstDash) {
        step(*witch);
        // The step that ends the dash already counts the first hover frame of the series, so the
        // checks for a still height must not run on it.
        if (witch->m_state != LastFirstDash) break;
        EXPECT_EQ(witch->m_bobFrames, 0);
        EXPECT_EQ(witch->GetAnim().lift(), 5);
    }
    EXPECT_EQ(witch->m_bobFrames, 1) << "the hover starts again when the series begins";
}

TEST_F(LastWitchDash, TheSeriesDashesSlowlyOnThePlayersLineAndItsSidesFollowTheFirstDash) {
    for (int difficulty = 0; difficulty <= 4; ++difficulty) {
        for (int first = 0; first < 4; ++first) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << ", first side " << first);
            ClearObjectTables();
            state_.difficulty = difficulty;
            player->m_x = 300;
            player->m_y = 400;
            CKasrinLast* witch = placeLast("13", 240, 260);
            runUntil(*witch, LastFirstDash);
            platform::seedRand(seedForSide(first));
            ASSERT_GT(runUntil(*witch, LastDashSeries), 0);
            // The series has one dash more than this number: 2 at Easy, up to 5 at Extra.
            const int n = state_.byDifficulty(1, 2, 3, 3, 4);
            EXPECT_EQ(witch->m_dashesLeft, n + 1);
            EXPECT_TRUE(onDashSheet(*witch));

            for (int dash = 0; dash < n + 1; ++dash) {
                SCOPED_TRACE(dash);
                // Each dash lines up with where the player is as the last one ends
                // (the first series dash: at once, in the frame after the first dash).
                player->m_x = 100 + 40 * dash;
                // The player is moved before each dash, so a line kept from an earlier dash would
                // be noticed.
                player->m_y = 300 + 10 * dash;
                step(*witch);
                ASSERT_EQ(witch->m_state, LastDashSeries);
                // Each dash takes the side one below the last, starting one below the first dash:
                // from first side 0 the series goes 3, 2, 1, 0, 3. The added 4 keeps the value
                // from going negative on the fifth dash, where 0 + 3 - 4 is -1.
                const int side = (first + 3 - dash + 4) % 4;
                EXPECT_EQ(witch->m_dashSide, side);
                EXPECT_EQ(witch->m_stateTimer, 0);
                EXPECT_TRUE(onDashSheet(*witch));
                // 71 / 2 is integer division and gives 35, while her centre on the dash sheet is
                // 40 above m_y. Her centre therefore runs 5 pixels above the player's.
                const double lineY = player->CentreY() + 71 / 2;  // set while the walking sheet was bound
                const double x = side == DashRight ? -40 : side == DashLeft ? 520 : player->m_x;
                // The upright dashes use the same 35, so a dash down starts at m_y = -5 and a dash
                // up at 555.
                const double y = side == DashDown ? 35 - 40 : side == DashUp ? 35 + 520 : lineY;
                EXPECT_EQ(witch->m_x, x);
                EXPECT_EQ(witch->m_y, y);

                step(*witch);  // the set-up, straight into the run
                // The timer is put just short of the delay, so the series skips the long wait of
                // the first dash.
                EXPECT_EQ(witch->m_stateTimer, witch->m_dashDelay - 1);
                EXPECT_EQ(std::hypot(witch->m_vx, witch->m_vy), 10);
                bool anyMark = false;
                int moves = 0;
                // From one below the delay this takes 58 updates, and the first does not move her.
                // The 57 moves of 10 pixels make 570: a dash to the right goes from -40 to 530.
                while (witch->m_stateTimer < witch->m_dashDelay + 57) {
                    const double beforeX = witch->m_x, beforeY = witch->m_y;
                    witch->Update();
                    anyMark |= !marks().empty();
                    drawQueue.discard();
                    if (witch->m_x != beforeX || witch->m_y != beforeY) ++moves;
                }
                EXPECT_FALSE(anyMark);
                EXPECT_EQ(moves, 57);
                EXPECT_TRUE(witch->IsOffScreen(0)) << "a dash ends outside the field";
            }
            player->m_x = 300;
            step(*witch);  // the last dash ends
            EXPECT_EQ(witch->m_state, LastEdgeLaser);
        }
    }
}

}  // namespace
}  // namespace bosstest
