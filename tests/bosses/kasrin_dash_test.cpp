// The witch's dash: its set-up on the player's line, the blinking warning at
// the edge she comes through, the run with its scattered stars (bouncing ones
// on the swordswoman's stage, all obeying the freeze), the slow form of the
// last boss, and the side dash a stage boss asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/sound.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/hansya.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class KasrinDash : public KasrinTest {
protected:
    // The value 55 is only a recognisable image handle by which marks() finds the warning in the
    // draw queue. The stage boss is one other than the swordswoman, so stars are plain unless a
    // test sets StageZenkira.
    KasrinDash() {
        state_.difficulty = 4;
        state_.images.digitFont = 55;
        player->m_x = 300;
        player->m_y = 400;
        StageBossKind = StageFrizel;
    }
    // A seed whose first RandInt(4) is the side.
    static std::uint32_t seedForSide(int side) {
        // The search leaves the generator one draw further on, so a caller has to seed again with
        // the result before using it.
        for (std::uint32_t seed = 1;; ++seed) {
            platform::seedRand(seed);
            if (RandInt(4) == side) return seed;
        }
    }
    // The warning marks queued this frame.
    static std::vector<const DrawEntry*> marks() {
        // The pointers lead into the draw queue, so they have to be read before
        // drawQueue.discard() is called.
        std::vector<const DrawEntry*> found;
        for (int i = 0; i < drawQueue.count(); ++i) {
            const DrawEntry& entry = drawQueue.entry(i);
            if (entry.image == 55 && entry.layer == LayerAboveGauge) found.push_back(&entry);
        }
        return found;
    }
};

struct SideCase {
    int side;
    double x, centreY;  // where she waits, 0 = on the player's line
    double vx, vy;
    double markX, markY;
    const char* runPose;
};

TEST_F(KasrinDash, SetsUpOnThePlayersLineBlinksAWarningAndRunsAcross) {
    const double px = 300, pcy = player->CentreY();
    // She waits 40 pixels outside the 480-pixel field. The mark is 70 by 20 pixels, so a centre 35
    // from the left or right edge, or 10 from the top or bottom, puts it flush with the edge.
    const SideCase cases[] = {
        {DashRight, -40, pcy, 20, 0, 35, pcy, "Right"},
        {DashLeft, 520, pcy, -20, 0, 445, pcy, "Left"},
        {DashDown, px, -40, 0, 20, px, 10, "Front"},
        {DashUp, px, 520, 0, -20, px, 470, "Back"},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.side);
        ClearObjectTables();
        CKasrinEx* intruder = placeIntruder();
        const std::uint32_t seed = seedForSide(c.side);
        // The draws are made here first to learn the result: the side, then a delay of 120 to 179
        // frames. Seeding again lets the set-up make the same two draws.
        platform::seedRand(seed);
        RandInt(4);
        const int delay = RandInt(60) + 120;
        platform::seedRand(seed);
        EXPECT_FALSE(intruder->DashAttack(false, false));  // the set-up
        drawQueue.discard();
        EXPECT_EQ(intruder->m_dashDelay, delay);
        EXPECT_EQ(intruder->m_x, c.x);
        EXPECT_EQ(intruder->CentreY(), c.centreY);
        EXPECT_EQ(intruder->m_vx, c.vx);
        EXPECT_EQ(intruder->m_vy, c.vy);
        EXPECT_EQ(intruder->m_targetX, c.markX);
        EXPECT_EQ(intruder->m_targetY, c.markY);
        // A side is preset by writing this field before the first call, as the next test does;
        // here none was, and the set-up leaves it at DashLineUp.
        EXPECT_EQ(intruder->m_dashSide, DashLineUp);
        // The warning: 4 frames on, 4 off, until the run starts; she does not move.
        for (int e = 2; e < delay; ++e) {
            EXPECT_FALSE(intruder->DashAttack(false, false));
            const auto shown = marks();
            ASSERT_EQ(shown.size(), std::size_t(e % 8 < 4)) << e;
            if (!shown.empty()) {
                EXPECT_EQ(shown[0]->x, int(c.markX));
                // An entry is placed by its bottom edge, so half of the mark's height of 20 is
                // added.
                EXPECT_EQ(shown[0]->y, int(c.markY) + 10) << "centred on the mark's point";
                EXPECT_EQ(shown[0]->player->sourceX(), 100);
                EXPECT_EQ(shown[0]->player->sourceY(), 25);
                EXPECT_EQ(shown[0]->player->sourceW(), 70);
                EXPECT_EQ(shown[0]->player->sourceH(), 20);
            }
            drawQueue.discard();
            ASSERT_EQ(intruder->m_x, c.x);
        }
        // The start: the dash sheet, facing the way she runs, and the whoosh.
        soundStep();
        intruder->BindSheet(true, LayerCharacters);
        EXPECT_FALSE(intruder->DashAttack(false, false));
        EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinDashSheet));
        EXPECT_STREQ(intruder->GetAnim().wanted(), c.runPose);
        EXPECT_TRUE(soundRequested(SeOpening));
        // The starting call changes only sheet, pose and sound; the first move comes with the call
        // after it.
        EXPECT_EQ(intruder->m_x, c.x);
        // The run: 33 moves of 20 pixels, then the walking sheet again.
        int moves = 0;
        // The call that returns true makes no move of its own, so the count and the final position
        // agree: from -40, 33 moves of 20 end at 620.
        while (!intruder->DashAttack(false, false)) {
            ++moves;
            drawQueue.discard();
            clearBullets();
            ASSERT_LT(moves, 100);
        }
        EXPECT_EQ(moves, 33);
        EXPECT_EQ(intruder->m_x, c.x + 33 * c.vx);
        // The feet are compared, not the centre, because the walking sheet is 71 high instead of
        // 80 and the change of sheet shifts the centre while the feet stay.
        EXPECT_EQ(intruder->m_y, c.centreY + 40 + 33 * c.vy) << "her feet, 40 below her centre on the dash sheet";
        EXPECT_TRUE(intruder->IsOffScreen(0)) << "she ends beyond the opposite edge";
        EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinSheet));
        EXPECT_EQ(intruder->m_height, 71);
    }
}

TEST_F(KasrinDash, APresetSideDashesFromWhereSheStandsAndASilentOneShowsNoMark) {
    CKasrinEx* intruder = placeIntruder();
    intruder->m_x = 200;
    intruder->m_y = 150;
    // With a side already chosen, the set-up gives her only the speed and leaves her position
    // alone. The second argument true is what hides the mark.
    intruder->m_dashSide = DashLeft;
    intruder->DashAttack(false, true);
    EXPECT_EQ(intruder->m_x, 200);
    EXPECT_EQ(intruder->m_y, 150);
    EXPECT_EQ(intruder->m_vx, -20);
    for (int e = 2; e < intruder->m_dashDelay; ++e) {
        intruder->DashAttack(false, true);
        ASSERT_TRUE(marks().empty());
        drawQueue.discard();
    }
}

struct StarsCase {
    bool slow;
    int every;  // frames between bursts of four stars
    int moves;  // moves of the run
    double step;
};

TEST_F(KasrinDash, TheRunScattersStarsThatStartStillAndSpeedUp) {
    // The number of moves is fixed and does not depend on where she starts: the fast run takes 33
    // from x = 0 here, just as it does from the edge in the first test.
    const StarsCase cases[] = {{false, 2, 33, 20}, {true, 6, 57, 10}};
    for (const StarsCase& c : cases) {
        SCOPED_TRACE(c.slow ? "slow" : "fast");
        ClearObjectTables();
        CKasrinEx* intruder = placeIntruder();
        intruder->m_dashSide = DashRight;
        intruder->m_x = 0;
        intruder->DashAttack(c.slow, true);
        EXPECT_EQ(intruder->m_vx, c.step);
        intruder->m_stateTimer = intruder->m_dashDelay;  // the run begins with the next call
        int moves = 0, bursts = 0;
        // The loop condition makes the call and the body checks it, so e is the frame number of
        // the call just made. Bursts follow multiples of that number, not the time since the run
        // began.
        for (int e = intruder->m_dashDelay + 1; !intruder->DashAttack(c.slow, true); ++e) {
            ++moves;
            const std::vector<CTama*> stars = bulletsOfKind(TamaStar);
            ASSERT_EQ(stars.size(), e % c.every == 0 ? 4u : 0u) << e;
            if (!stars.empty()) ++bursts;
            for (CTama* star : stars) {
                EXPECT_EQ(star->m_behavior, FreezeBehavior);
                EXPECT_EQ(dynamic_cast<CHansya*>(star), nullptr) << "plain stars away from the swordswoman";
                // The speed is almost nothing but not zero, so the star already has its direction
                // while it seems to stand still.
                EXPECT_NEAR(speedOf(*star), 0.0001, 1e-12);
                EXPECT_EQ(star->m_x, intruder->m_x - c.step) << "born where she stood before the move";
            }
            clearBullets();
            drawQueue.discard();
        }
        EXPECT_EQ(moves, c.moves);
        // The delay is random, so the count of bursts depends on where the run falls among the
        // multiples: 16 or 17 in 33 frames at every second one, 9 or 10 in 57 frames at every
        // sixth.
        int expectedBursts = 0;
        for (int e = intruder->m_dashDelay + 1; e <= intruder->m_dashDelay + c.moves; ++e)
            expectedBursts += e % c.every == 0;
        EXPECT_EQ(bursts, expectedBursts);
        EXPECT_GE(bursts, c.slow ? 9 : 16);
    }
}

TEST_F(KasrinDash, EachStarDrawsItsDirectionThenItsSpeed) {
    StageBossKind = StageZenkira;
    CKasrinEx* intruder = placeIntruder();
    intruder->m_dashSide = DashDown;
    intruder->m_x = 240;
    intruder->m_y = 100;
    intruder->DashAttack(false, true);
    intruder->m_dashDelay = 150;
    intruder->m_stateTimer = 151;  // the next call is run frame 152, which scatters stars
    // Seeded only after the set-up, so that its draws do not shift the stars' draws. Each star
    // takes its direction and speed before the next star draws, with speeds from 1.0 to 2.4 in
    // steps of 0.1.
    platform::seedRand(404);
    double h[4], s[4];
    for (int i = 0; i < 4; ++i) {
        h[i] = RandRealTo(2 * kPi);
        s[i] = (RandInt(15) + 10) * 0.1;
    }
    platform::seedRand(404);
    intruder->DashAttack(false, true);
    const std::vector<CTama*> stars = bulletsOfKind(TamaStar);
    ASSERT_EQ(stars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CTama& star = *stars[std::size_t(i)];
        EXPECT_NE(dynamic_cast<CHansya*>(&star), nullptr) << "on the swordswoman's stage they bounce";
        EXPECT_DOUBLE_EQ(star.m_vx, 0.0001 * std::cos(h[i]));
        EXPECT_DOUBLE_EQ(star.m_vy, 0.0001 * std::sin(h[i]));
        // The limits are kept per axis and without a sign; the direction lives in the velocity
        // alone.
        EXPECT_DOUBLE_EQ(star.m_maxVx, std::fabs(s[i] * std::cos(h[i])));
        EXPECT_DOUBLE_EQ(star.m_maxVy, std::fabs(s[i] * std::sin(h[i])));
        EXPECT_GE(s[i], 1.0);
        EXPECT_LE(s[i], 2.4);
        // Full speed after 60 frames of flight.
        for (int frame = 0; frame < 60; ++frame) star.StepVelocity();
        EXPECT_NEAR(std::fabs(star.m_vx), star.m_maxVx, 1e-9);
        EXPECT_NEAR(std::fabs(star.m_vy), star.m_maxVy, 1e-9);
    }
}

TEST_F(KasrinDash, TheStarsHoldStillWhileTheFreezeCounts) {
    CKasrinEx* intruder = placeIntruder();
    intruder->m_dashSide = DashRight;
    intruder->DashAttack(false, true);
    intruder->m_dashDelay = 150;
    intruder->m_stateTimer = 151;
    intruder->DashAttack(false, true);
    std::vector<CTama*> stars = bulletsOfKind(TamaStar);
    ASSERT_EQ(stars.size(), 4u);
    // Set by hand, and nothing in this test counts it down, so the star stays frozen for all five
    // updates.
    FreezeCounter = 3;
    CTama& star = *stars.front();
    const double x = star.m_x;
    for (int i = 0; i < 5; ++i) star.Update();
    drawQueue.discard();
    // The comparison has to be exact: a new star moves by at most 0.0001 a frame, and a tolerance
    // would hide a star that creeps on.
    EXPECT_EQ(star.m_x, x);
    EXPECT_STREQ(star.GetAnim().wanted(), "white");
}

TEST_F(KasrinDash, TheSwordswomansCallBringsASideDashOnThePlayersLineWithoutWarning) {
    StageBossKind = StageZenkira;
    CKasrinEx* intruder = placeIntruder();
    run(*intruder, 2);
    intruder->CallIn(-1, 30);
    run(*intruder, 1);
    ASSERT_EQ(intruder->m_state, IntruderSideDash);
    // She waits out the delay, and longer while the slow motion lasts.
    state_.slowMotion = true;
    run(*intruder, 60);
    EXPECT_EQ(intruder->m_state, IntruderSideDash);
    state_.slowMotion = false;
    // The side has to be the first draw of the frame in which the wait ends, 0 for a run from the
    // left and 1 for one from the right. That same frame already places her and sets her speed.
    platform::seedRand(12);
    const int side = RandInt(2);
    platform::seedRand(12);
    run(*intruder, 1);
    ASSERT_EQ(intruder->m_state, IntruderDashing);
    EXPECT_EQ(intruder->m_x, side == 0 ? -40 : 520);
    EXPECT_EQ(intruder->m_vx, side == 0 ? 20 : -20);
    EXPECT_EQ(intruder->m_vy, 0);
    EXPECT_EQ(intruder->CentreY(), player->CentreY());
    // The height is that of the dash sheet although the sheet itself comes a frame later; her feet
    // are placed by it, so the centre falls on the player's line.
    EXPECT_EQ(intruder->m_height, 80);
    // The next frame starts the run (sheet, pose, sound) without a mark; the one after moves.
    soundStep();
    // Update is called directly because the marks have to be looked for before the queue is
    // discarded.
    intruder->Update();
    EXPECT_TRUE(marks().empty());
    drawQueue.discard();
    EXPECT_TRUE(soundRequested(SeOpening));
    EXPECT_STREQ(intruder->GetAnim().wanted(), side == 0 ? "Right" : "Left");
    EXPECT_EQ(intruder->m_x, side == 0 ? -40 : 520);
    run(*intruder, 1);
    EXPECT_EQ(intruder->m_x, side == 0 ? -20 : 500);
}

TEST_F(KasrinDash, TheSideDashWaitsForItsDelay) {
    StageBossKind = StageZenkira;
    CKasrinEx* intruder = placeIntruder();
    run(*intruder, 2);
    intruder->CallIn(-1, 30);
    run(*intruder, 1);
    // The wait ends only once its count has passed the delay: with 30, she stays through 31 more
    // frames, t = 0 to 30, and dashes in the one after.
    for (int t = 0; t <= 30; ++t) {
        run(*intruder, 1);
        ASSERT_EQ(intruder->m_state, IntruderSideDash) << t;
    }
    run(*intruder, 1);
    EXPECT_EQ(intruder->m_state, IntruderDashing);
}

}  // namespace
}  // namespace bosstest
