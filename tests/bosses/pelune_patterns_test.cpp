// Pelune's attacks and how she chooses them: the choice by the cleaning rate,
// the dolls' flight to the player and the aimed shots, her stream with its
// difficulty table, the ring burst with its splitting wedges, and the shrinking
// and bombing cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "objects/random_helpers.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

constexpr double kPi = 3.141592653589793;

// Fixture for the pattern tests. It fixes the cleaning rate and the player's place, so that her
// choices depend only on the rate, her position, her earlier picks and the seeded random stream.
class PelunePatterns : public PeluneTest {
protected:
    // A small ground: ten floor cells in the bottom row, everything else wall,
    // so each cleaned cell is ten percent.
    PelunePatterns() {
        fillMap(CellWall);
        for (int column = 10; column < 20; ++column) setCell(column, 29, CellDirty);
        stageMap->prepare(1, 1);
        cleanCells(0);
        player->m_x = 100;
        player->m_y = 420;
    }
    // The count is absolute, not added to the last one, because the whole row is rewritten:
    // cleanCells(2) and then cleanCells(3) leaves three clean cells, 30 %, not 50 %.
    void cleanCells(int count) {
        for (int column = 10; column < 20; ++column) setCell(column, 29, column < 10 + count ? CellClean : CellDirty);
        // The cells are written directly, so the rate has to be worked out again here before her
        // next choice reads it.
        state_.updateCleaning();
    }
    // Runs her choice frame and returns the pick (the bullets, the entrance and her walk put back).
    static int nextChoice(CPelune& pelune) {
        // State and timer together make the very next Update a choice frame, whatever attack the
        // previous pick left her in. What she remembers of earlier picks is kept, and the
        // never-twice checks rely on that.
        pelune.m_state = PeluneChoose;
        pelune.m_stateTimer = 0;
        pelune.m_walkTimer = 1000;  // no walk starts: her position stays put
        game->bossEntering = nullptr;
        pelune.Update();
        drawQueue.discard();
        // The callers loop hundreds of times on one boss; without this, bullets from one pick
        // could pile up in the table over the following ones.
        clearBullets();
        // Every attack starts with the same 80 frames on her timer, so this is checked on each
        // pick, not in one test alone.
        EXPECT_EQ(pelune.m_stateTimer, 80);
        return pelune.m_state;
    }
};

TEST_F(PelunePatterns, BelowThirtyPercentOnlyTheThreeDollAttacksComeNeverTwiceInARow) {
    platform::seedRand(123);
    CPelune* pelune = placePelune(400, 420);
    cleanCells(2);
    // Indexed by the state number, so every state she can pick must stay below 16.
    std::array<int, 16> picks{};
    // No state is -1, so the first pick is left unconstrained.
    int previous = -1;
    for (int i = 0; i < 300; ++i) {
        const int pick = nextChoice(*pelune);
        picks[std::size_t(pick)] += 1;
        EXPECT_NE(pick, previous);
        previous = pick;
    }
    // An even split of 300 picks would be 100 each; 60 leaves room for chance but still catches an
    // attack that is strongly neglected.
    EXPECT_GT(picks[PeluneDollsToPlayer], 60);
    EXPECT_GT(picks[PeluneAimedShots], 60);
    EXPECT_GT(picks[PeluneOutwardFire], 60);
    // The three counts must add up to all 300 picks, which proves that no other attack slipped in
    // at 20 %.
    EXPECT_EQ(picks[PeluneDollsToPlayer] + picks[PeluneAimedShots] + picks[PeluneOutwardFire], 300);
}

TEST_F(PelunePatterns, ThirtyPercentBringsTheBombingAtOnceThenFiftyTheRingBurst) {
    platform::seedRand(9);
    CPelune* pelune = placePelune(400, 420);
    cleanCells(2);
    for (int i = 0; i < 5; ++i) EXPECT_NE(nextChoice(*pelune), PeluneShrink);
    cleanCells(3);
    EXPECT_EQ(nextChoice(*pelune), PeluneShrink) << "the first choice at 30 % is the shrink";
    // Seeded with the forced shrink, so the first pass also checks that the shrink is not chosen
    // again straight after it.
    int last = PeluneShrink;
    for (int i = 0; i < 5; ++i) {
        const int choice = nextChoice(*pelune);
        EXPECT_NE(choice, PeluneRingBurst);
        EXPECT_NE(choice, last) << "never twice in a row, the forced shrink included";
        last = choice;
    }
    cleanCells(5);
    EXPECT_EQ(nextChoice(*pelune), PeluneRingBurst) << "the first choice at 50 % is the ring burst";
    // This request replaces the 1000 that nextChoice had set before the Update, so the value can
    // only come from the choice itself.
    EXPECT_EQ(pelune->m_walkTimer, -100) << "it asks for its walk across";
    EXPECT_NE(nextChoice(*pelune), PeluneRingBurst) << "and not again right after";
    // Afterwards all of them come, the ring burst half as often.
    std::array<int, 16> picks{};
    for (int i = 0; i < 600; ++i) picks[std::size_t(nextChoice(*pelune))] += 1;
    EXPECT_GT(picks[PeluneShrink], 80);
    EXPECT_GT(picks[PeluneRingBurst], 30);
    // Both counts come from the same 600 picks, so this compares their weights without fixing an
    // exact ratio that would depend on the seed.
    EXPECT_LT(picks[PeluneRingBurst], picks[PeluneShrink]);
    EXPECT_EQ(picks[PeluneIntruderVisit], 0) << "no witch, no visit";
}

TEST_F(PelunePatterns, NoRingBurstNearTheMiddle) {
    platform::seedRand(10);
    // The whole ground is clean, so the rate allows the ring burst and only her position can hold
    // it back, even for the forced first one.
    cleanCells(10);
    // Her centre 99 pixels below the middle: too close to cross.
    CPelune* pelune = placePelune(240, 240 + 99 + 37);
    for (int i = 0; i < 300; ++i) EXPECT_NE(nextChoice(*pelune), PeluneRingBurst);
    // Her centre lies 37 pixels above m_y: 376 puts it at 339, 99 below the middle at 240, and 377
    // puts it at 340. Her x is 240 in both loops, so the distance is purely vertical.
    pelune->m_y += 1;  // 100 pixels
    int rings = 0;
    for (int i = 0; i < 300; ++i) rings += nextChoice(*pelune) == PeluneRingBurst;
    EXPECT_GT(rings, 0);
}

TEST_F(PelunePatterns, ChoiceWaitsItsEightyFrames) {
    CPelune* pelune = placePelune(400, 420);
    EXPECT_EQ(pelune->m_stateTimer, 100);
    // The timer counts 100 down to 0 in these frames, and she is still waiting at 0; the choice
    // belongs to the frame that starts with 0.
    for (int frame = 0; frame < 100; ++frame) {
        run(*pelune, 1);
        ASSERT_EQ(pelune->m_state, PeluneChoose) << frame;
    }
    run(*pelune, 1);
    EXPECT_NE(pelune->m_state, PeluneChoose) << "the 101st frame chooses";
}

// --- 1 and 3: to the player, then the aimed shots ---

TEST_F(PelunePatterns, DollsFlyToThePlayerThenEachFiresOnceAtHer) {
    state_.difficulty = 2;  // four dolls
    platform::seedRand(77);
    CPelune* pelune = placePelune(400, 420);
    pelune->m_walkTimer = 10000;  // she stands
    pelune->m_state = PeluneDollsToPlayer;
    pelune->m_stateTimer = 80;
    // Setting the state by hand skips the choice frame, so the dolls have to be given their order
    // separately or they would go on circling her.
    pelune->CommandDolls(PeluneDollsToPlayer);
    int frames = 0;
    // The cap ends the loop if a doll never arrives; the assertion after it then reports the
    // failure instead of the test hanging.
    while (pelune->m_state == PeluneDollsToPlayer && frames < 300) {
        run(*pelune, 1);
        ++frames;
    }
    ASSERT_EQ(pelune->m_state, PeluneAimedShots);
    EXPECT_EQ(pelune->m_stateTimer, 40);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_state, DollAimedShot) << i;
        // Her doll count plus 50, less the frame they have already counted.
        EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_stateTimer, 4 + 50 - 1) << i;
    }
    // Sixty frames outlast both the dolls' 53 and her own 40. The rest that follows is at least
    // 180 - 15 = 165 frames on this difficulty, so she cannot have chosen again yet.
    run(*pelune, 60);
    EXPECT_EQ(bulletsOfKind(TamaSmall).size(), 4u) << "one shot per doll";
    EXPECT_EQ(pelune->m_state, PeluneChoose);
}

// --- 3 and 4: her stream ---

struct StreamCase {
    int difficulty;
    int bullets;      // her stream bullets while the timer runs from 40 to 20
    // RandSym(n) stays within n - 1 either way, so 40 means at most 0.039 radians off the aim and
    // 0 means no wobble.
    int spread;       // RandSym range of the aim's wobble, in thousandths of a radian
    int restOffset;   // subtracted from the rest that follows
};
// Gives a failing case a readable name in the test output instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const StreamCase& c) { return out << "difficulty " << c.difficulty; }

class Stream : public PelunePatterns, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Stream, FiresHerAimedStreamThenRests) {
    const StreamCase c = GetParam();
    state_.difficulty = c.difficulty;
    // Both attacks end in the same stream, so one table of expected values serves for the two.
    for (int pattern : {int(PeluneAimedShots), int(PeluneOutwardFire)}) {
        SCOPED_TRACE(pattern);
        clearBullets();
        platform::seedRand(500 + std::uint32_t(pattern));
        CPelune* pelune = placePelune(400, 420);
        pelune->m_walkTimer = 10000;
        pelune->m_state = pattern;
        // The run of 41 frames takes the timer from 41 to 0, through the whole firing window. She
        // still holds the attack at 0 and leaves it on the frame after.
        pelune->m_stateTimer = 41;
        pelune->CommandDolls(pattern);
        run(*pelune, 41);
        EXPECT_EQ(pelune->m_state, pattern);
        const auto stream = bulletsOfKind(TamaMiddle);
        ASSERT_EQ(int(stream.size()), c.bullets);
        // The aim is measured after the shots were fired. That works only because her walk is held
        // off and the player stays put, so the angle is the same as at each shot.
        const double aim = pelune->AngleTo(*player);
        for (const CTama* bullet : stream) {
            const double theta = direction(*bullet);
            EXPECT_LE(std::fabs(turnDifference(theta, aim)), std::max(c.spread - 1, 0) / 1000.0 + 1e-9);
            EXPECT_NEAR(bullet->m_maxVx, 8 * std::fabs(std::cos(theta)), 1e-9);
            EXPECT_NEAR(bullet->m_maxVy, 8 * std::fabs(std::sin(theta)), 1e-9);
            // From speed 1 to 8 in 20 frames is 0.35 a frame along the heading. The bullets still
            // have speed 1 and her own x, so run steps her and her dolls but not the bullets.
            EXPECT_NEAR(bullet->m_vx + 20 * bullet->m_ax, 8 * std::cos(theta), 1e-9) << "full speed in 20 frames";
            EXPECT_NEAR(speed(*bullet), 1, 1e-12);
            EXPECT_EQ(bullet->m_x, pelune->m_x);
        }
        run(*pelune, 1);
        EXPECT_EQ(pelune->m_state, PeluneChoose);
        // The rest is 180 to 219 frames less the offset: on difficulty 3, with its offset of 50,
        // it is 130 to 169.
        EXPECT_GE(pelune->m_stateTimer, 180 - c.restOffset);
        EXPECT_LT(pelune->m_stateTimer, 220 - c.restOffset);
        if (pattern == PeluneOutwardFire) {
            for (int i = 0; i < pelune->m_dollCount; ++i)
                EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_state, DollOrbitOwner) << "called back at the end";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulty, Stream,
                         ::testing::Values(StreamCase{0, 5, 0, 0}, StreamCase{1, 6, 40, 10},
                                           StreamCase{2, 7, 70, 15}, StreamCase{3, 11, 200, 50},
                                           StreamCase{4, 7, 70, 15}));

// --- 6: the ring burst ---

struct RingCase {
    int difficulty;
    int linger;    // frames after the dolls' return before her next choice
    int firstSplit;  // wedges thrown back by a red wedge (2k + 1)
    int secondSplit; // wedges thrown forward again by a white one
};
std::ostream& operator<<(std::ostream& out, const RingCase& c) { return out << "difficulty " << c.difficulty; }

class RingBurst : public PelunePatterns, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingBurst, OpensWithTheEntranceThrowsWedgesAlongTheRingAndLingers) {
    const RingCase c = GetParam();
    state_.difficulty = c.difficulty;
    platform::seedRand(4);
    CPelune* pelune = placePelune(400, 420);
    cleanCells(10);
    pelune->m_stateTimer = 0;
    run(*pelune, 1);
    int guard = 0;
    // The forced shrink or another attack may come first, so the choice is repeated until the ring
    // burst turns up, at most 20 more times.
    while (pelune->m_state != PeluneRingBurst && guard++ < 20) {
        pelune->m_state = PeluneChoose;
        pelune->m_stateTimer = 0;
        run(*pelune, 1);
    }
    ASSERT_EQ(pelune->m_state, PeluneRingBurst);
    for (int i = 0; i < pelune->m_dollCount; ++i) EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_state, DollToRing);
    // Cleared so that the pointer seen below can only have been set by the timer reaching 0, not
    // by anything before it.
    state_.bossEntering = nullptr;
    for (int frame = 79; frame > 0; --frame) {
        run(*pelune, 1);
        ASSERT_EQ(state_.bossEntering, nullptr) << frame;
    }
    run(*pelune, 1);
    EXPECT_EQ(state_.bossEntering, pelune) << "the entrance at her timer's 0";
    for (int i = 0; i < pelune->m_dollCount; ++i) EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_state, DollRing);
    EXPECT_TRUE(bulletsOfKind(TamaWedge).empty());

    // The angles are copied before the frame that fires, since the dolls move on along the ring in
    // that same frame and the wedges use the angle from before the step.
    std::vector<double> angles;
    for (int i = 0; i < pelune->m_dollCount; ++i) angles.push_back(pelune->m_dolls[std::size_t(i)].m_orbitAngle);
    run(*pelune, 1);
    const auto wedges = bulletsOfKind(TamaWedge);
    ASSERT_EQ(int(wedges.size()), pelune->m_dollCount);
    for (int i = 0; i < pelune->m_dollCount; ++i) {
        const CTama& wedge = *wedges[std::size_t(i)];
        // A quarter turn added to the doll's angle points along the ring's tangent, so the wedges
        // leave sideways, not outward.
        const double a = angles[std::size_t(i)] + kPi / 2;
        EXPECT_NEAR(wedge.m_vx, 1.5 * std::cos(a), 1e-12);
        EXPECT_NEAR(wedge.m_vy, 1.5 * std::sin(a), 1e-12);
        EXPECT_EQ(wedge.m_param, a);
        // The value counts the splits behind a wedge: 0 for red, 1 for white, 2 for orange, and at
        // 2 the splitting ends.
        EXPECT_EQ(wedge.m_value, 0);
        EXPECT_EQ(wedge.m_offMargin, 500);
        EXPECT_EQ(wedge.m_behavior, &pelune::SplitBack);
        EXPECT_STREQ(wedge.GetAnim().wanted(), "red");
        EXPECT_EQ(wedge.GetAnim().angle(), a);
    }

    run(*pelune, 98);  // timer -99
    EXPECT_EQ(pelune->m_dolls[0].m_state, DollRing);
    run(*pelune, 1);   // -100: back to her on new orbits
    for (int i = 0; i < pelune->m_dollCount; ++i) {
        const CDoll& doll = pelune->m_dolls[std::size_t(i)];
        // A doll close to its new orbit may already have arrived within this frame, so both states
        // are right.
        EXPECT_TRUE(doll.m_state == DollReturn || doll.m_state == DollOrbitOwner) << i;
        EXPECT_NE(doll.m_orbitRadius, 80) << "a new orbit of 60-75";
    }
    // The timer runs on below zero: with a linger of 250 it stands at -350 here and the attack
    // still holds; the next frame ends it.
    run(*pelune, c.linger);
    EXPECT_EQ(pelune->m_state, PeluneRingBurst);
    run(*pelune, 1);
    EXPECT_EQ(pelune->m_state, PeluneChoose);
    EXPECT_GE(pelune->m_stateTimer, 0);
    EXPECT_LT(pelune->m_stateTimer, 40);
}

TEST_P(RingBurst, RedWedgesSplitBackWhiteThenOrangeAndStop) {
    const RingCase c = GetParam();
    state_.difficulty = c.difficulty;
    const double heading = 0.4;
    auto* red = new CTama(240, 240, 1.5 * std::cos(heading), 1.5 * std::sin(heading), pelune::SplitBack, TamaWedge);
    red->m_param = heading;
    red->m_offMargin = 500;
    AddBullet(red);
    // These frames see ages 0 to 59, so the split must not have happened yet; the place is noted
    // just before the frame that does it.
    for (int age = 0; age < 60; ++age) worldFrame();
    EXPECT_EQ(red->m_state, 0);
    const double x = red->m_x, y = red->CentreY();
    worldFrame();  // age 60
    EXPECT_EQ(red->m_state, 1);
    auto white = bulletsOfKind(TamaWedge);
    // The split red wedge can still sit in the table with state 1, and it must not be counted
    // among its own pieces.
    std::erase(white, red);
    ASSERT_EQ(int(white.size()), c.firstSplit);
    // Five pieces give k = 2, so i runs from -2 to 2 and the fan lies evenly about the way back.
    // The check also needs the pieces to stand in the table in that order.
    const int k = c.firstSplit / 2;
    for (int n = 0; n < c.firstSplit; ++n) {
        const CTama& piece = *white[std::size_t(n)];
        const int i = n - k;
        const double h = i * 0.3 + heading + kPi;
        EXPECT_NEAR(piece.m_param, h, 1e-12);
        EXPECT_EQ(piece.m_value, 1);
        EXPECT_STREQ(piece.GetAnim().wanted(), "white");
        EXPECT_EQ(piece.m_offMargin, 500);
        // Even steps fly at 2 and odd ones at 2.7, which staggers the fan. The abs matters because
        // i % 2 is -1 for negative odd i.
        EXPECT_NEAR(std::hypot(piece.m_vx, piece.m_vy), 2 + 0.7 * (std::abs(i) % 2), 1e-12);
        // Compared as a turn because h can pass pi while atan2 wraps: the middle piece has h =
        // 3.54, but atan2 gives about -2.74.
        EXPECT_NEAR(turnDifference(std::atan2(piece.m_vy, piece.m_vx), h), 0, 1e-12);
        // Born where the red one split (it has moved once since: new bullets update in the same pass).
        EXPECT_NEAR(piece.m_x - piece.m_vx * (piece.m_age), x, 1e-9);
        EXPECT_NEAR(piece.CentreY() - piece.m_vy * (piece.m_age), y, 1e-9);
    }

    // Each white wedge throws a fan forward again, in orange, which never splits.
    for (int age = 0; age < 61; ++age) worldFrame();
    int orange = 0, whiteLeft = 0;
    for (auto& slot : bulletTable) {
        // State 0 means not yet split, so spent wedges that are still in the table are passed
        // over.
        if (!slot || slot->m_state != 0) continue;
        if (std::string(slot->GetAnim().wanted()) == "orange") {
            ++orange;
            EXPECT_EQ(slot->m_value, 2);
            EXPECT_EQ(slot->m_offMargin, 100) << "orange wedges leave at the usual margin";
        }
        whiteLeft += std::string(slot->GetAnim().wanted()) == "white";
    }
    EXPECT_EQ(whiteLeft, 0);
    // Each white wedge gives a fan of its own: 5 x 3 = 15 on the two lower difficulties, 7 x 5 =
    // 35 on the others.
    EXPECT_EQ(orange, c.firstSplit * c.secondSplit);
    // Twice the age at which the other colours split. The count may fall as wedges leave the
    // field, but it must not rise.
    for (int age = 0; age < 120; ++age) worldFrame();
    int countNow = 0;
    for (auto& slot : bulletTable) countNow += slot && slot->m_state == 0;
    EXPECT_LE(countNow, orange) << "orange wedges never split";
}

INSTANTIATE_TEST_SUITE_P(Difficulty, RingBurst,
                         ::testing::Values(RingCase{0, 250, 5, 3}, RingCase{1, 180, 5, 3}, RingCase{2, 130, 7, 5},
                                           RingCase{3, 80, 7, 5}, RingCase{4, 130, 7, 5}));

// --- 8 and 10: shrink away, bomb, come back ---

TEST_F(PelunePatterns, ShrinkThenBombThenTheDollsComeBackToHer) {
    state_.difficulty = 1;
    platform::seedRand(8);
    CPelune* pelune = placePelune(400, 420);
    pelune->m_walkTimer = 10000;
    // No timer is set for this attack, because it ends when the dolls are gone and not when a
    // clock runs out.
    pelune->m_state = PeluneShrink;
    pelune->CommandDolls(PeluneShrink);
    run(*pelune, 50);
    EXPECT_EQ(pelune->m_state, PeluneShrink);
    run(*pelune, 1);
    EXPECT_EQ(pelune->m_state, PeluneBombing) << "once every doll has vanished";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pelune->m_dolls[std::size_t(i)].m_state, DollBombing);
    int frames = 0;
    while (pelune->m_state == PeluneBombing && frames < 400) {
        run(*pelune, 1);
        ++frames;
    }
    ASSERT_EQ(pelune->m_state, PeluneChoose);
    // The dolls start their bombing with a random delay, so the length is a range; the 191 frames
    // are what it takes with no delay at all.
    EXPECT_GE(frames, 191);
    EXPECT_LE(frames, 191 + 10) << "at most ten frames of stagger for three dolls";
    EXPECT_GE(pelune->m_stateTimer, 120);
    EXPECT_LT(pelune->m_stateTimer, 160);
    EXPECT_EQ(lasers().size(), 3u) << "one blast per doll";
    // Eight bullets to a blast, 24 in all. Her own stream uses the same kind, so the exact count
    // also shows that she fired none herself.
    EXPECT_EQ(bulletsOfKind(TamaMiddle).size(), 3u * 8u) << "three blasts with their rings";
    for (int i = 0; i < 3; ++i) {
        const CDoll& doll = pelune->m_dolls[std::size_t(i)];
        EXPECT_EQ(doll.m_state, DollOrbitOwner);
        EXPECT_EQ(doll.m_age, 1) << "reset, then one step of its circle";
        // Shrinking and bombing change the size, height and blending of the same doll objects that
        // the next attack uses, so all of it has to be back to normal here.
        EXPECT_EQ(doll.GetAnim().scale(), 1);
        EXPECT_EQ(doll.GetAnim().lift(), 0);
        EXPECT_EQ(doll.GetAnim().blendMode(), 0);
        EXPECT_EQ(doll.m_shadowIndex, 2);
    }
}

}  // namespace
}  // namespace bosstest
