// The swordswoman's placement, her wandering, and her choice of attacks: the
// weights by difficulty and by the bullets on the ground, the first choice
// (always the rings), the phantom's thresholds at 40 % and 70 % with the
// transformation into her double, the dashes she shares with the double, and
// her calls to the Extra intruder.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "objects/enemy_factory.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

// Drives her through whole wander periods. The sweep list gets raw pointers to bullets that
// spares_ owns, so the spares must stay alive while the list may still be read.
class ZenkiraChoice : public ZenkiraTest {
protected:
    // Bullets counted by SweepableCount this frame (they sit in a spare list of their own).
    void makeSweepable(int count) {
        while (int(spares_.size()) < count) spares_.push_back(std::make_unique<CTama>(10, 10, 1, 0, nullptr, TamaSmall));
        // Spares made by an earlier call are used again, so a smaller count after a larger one
        // lists just the first `count` of them.
        for (int i = 0; i < count; ++i) sweeplist::addSweepable(spares_[std::size_t(i)].get());
    }
    // Her frames until her next choice of attack, the last with `sweepable` bullets on the list.
    void wanderToChoice(CZenkira& boss, int sweepable = 0) {
        // Sets her timer to 0, so the choice falls on the 60th update from here, whatever state
        // she was in. Her position and the phantom's state are left as they were.
        startState(boss, ZenkiraWander);
        // Runs updates 1 to 59; the 60th, which makes the choice, stands apart below so that the
        // bullets can be listed just before it.
        for (int t = 1; t < 60; ++t) {
            boss.Update();
            drawQueue.discard();
        }
        makeSweepable(sweepable);
        boss.Update();
        drawQueue.discard();
        // Ends the list's frame after the choosing update; ending it sooner would come between
        // listing the bullets and her counting them.
        sweeplist::finishFrame();
    }
    // Held by pointer, so growth of the vector moves the pointers and not the bullets, and
    // addresses already on the sweep list stay valid.
    std::vector<std::unique_ptr<CTama>> spares_;
};

// --- Placement ---

TEST_F(ZenkiraChoice, PlacedSheStandsFacingFrontWithHerPhantomBesideHerAndTakesTheFirstReflectorEntry) {
    // The fixture's address serves just as a non-null value. It is no Reflector, so nothing may
    // call through this entry before her placement clears it.
    reflectorList[1] = reinterpret_cast<Reflector*>(this);  // a stale entry she must empty
    CZenkira* boss = placeZenkira(300, 250);
    EXPECT_EQ(boss->m_width, 84);
    EXPECT_EQ(boss->m_height, 96);
    EXPECT_EQ(animName(*boss), "FrontWait");
    EXPECT_EQ(boss->GetAnim().set(), &animSet(kZenkiraSheet));
    EXPECT_TRUE(boss->m_canHit) << "her body hurts";
    EXPECT_EQ(reflectorList[0], boss);
    // The second entry stays empty until the phantom becomes her double, which then takes it.
    EXPECT_EQ(reflectorList[1], nullptr);
    EXPECT_TRUE(boss->IsRealZenkira());

    const CHanYuurei& phantom = boss->m_phantom;
    EXPECT_FALSE(phantom.IsRealZenkira());
    EXPECT_EQ(phantom.m_owner, boss);
    // Ten pixels to the right of her own x of 300, at the same y.
    EXPECT_EQ(phantom.m_x, 310);
    EXPECT_EQ(phantom.m_y, 250);
    EXPECT_EQ(phantom.m_age, 0);
    EXPECT_EQ(phantom.m_width, 40);
    EXPECT_EQ(phantom.m_height, 60);
    EXPECT_FALSE(phantom.m_canHit) << "the phantom never hurts by touch";
    EXPECT_EQ(phantom.GetAnim().set(), &animSet(kPhantomSheet));
    EXPECT_EQ(animName(phantom), "Yurei");
    EXPECT_EQ(boss->Phase(), PhantomTrailing);
    EXPECT_DOUBLE_EQ(phantom.GetAnim().lift(), 32) << "bobbing from a third of her height";
}

TEST_F(ZenkiraChoice, TheBushesStandOnlyInHerGarden) {
    struct Case {
        int stage;
        bool standing;
    };
    // Stage 3 is tried first so that the later stages also show that bushes left standing by an
    // earlier placement are taken away.
    for (const Case c : {Case{3, true}, Case{0, false}, Case{2, false}, Case{5, false}}) {
        SCOPED_TRACE(c.stage);
        ClearObjectTables();
        // The stage must be set before she is placed, since her placement decides whether the
        // bushes stand.
        state_.stage = c.stage;
        placeZenkira();
        for (const Bush& bush : bushes) EXPECT_EQ(bush.intact, c.standing);
        // The positions are filled in for each stage tried, even where the bushes do not stand.
        EXPECT_EQ(bushes[0].x, 280);
        EXPECT_EQ(bushes[1].y, 240);
        EXPECT_EQ(bushes[2].x, 312);
        player->m_age = 0;
        // Empties the queue so that the count below covers the bushes alone.
        drawQueue.discard();
        QueueBushes(0);
        EXPECT_EQ(drawQueue.count(), c.standing ? 3 : 0) << "a bush never stood here: nothing blinks";
        drawQueue.discard();
    }
}

// --- Wandering ---

TEST_F(ZenkiraChoice, SheWandersInTwentyFrameStepsDrawingHerDirectionsInAFixedOrder) {
    CZenkira* boss = placeZenkira(240, 300);
    player->m_x = 100;
    player->m_y = 440;
    for (std::uint32_t seed : {1u, 7u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        startState(*boss, ZenkiraWander);
        // She walked during the previous seed's run, so she is put back to the same starting
        // point.
        boss->m_x = 240;
        boss->m_y = 300;
        // The expected directions come from making the same draws in the same order as she does;
        // the generator is then seeded again for the real run.
        platform::seedRand(seed);
        // Expected: at frames 20 and 40 an angle, then a one-in-four chance of aiming at the player.
        std::array<double, 2> angles{};
        for (double& a : angles) {
            // Gives an angle from 0 to 6.2829 in steps of 0.0001, almost a full turn. It is drawn
            // even when the next draw replaces it with an aimed one.
            a = RandInt(62830) / 10000.0;
            // -1000 lies outside the range of drawn angles, so it can mark an aimed step. The aim
            // depends on where she stands at that frame, which is not known yet.
            if (RandInt(4) == 0) a = -1000;  // aimed: worked out when it happens
        }
        // The fifth draw of the sequence. If she makes one draw too many or too few, the draw
        // after the loop will almost surely differ from it.
        const int afterDraws = RandInt(1000000);
        platform::seedRand(seed);
        for (int t = 1; t <= 59; ++t) {
            // Taken before the update, because she aims from where she stands before the frame's
            // movement, and from her centre, not from m_y.
            const double x = boss->m_x, cy = boss->CentreY();
            boss->Update();
            drawQueue.discard();
            if (t == 20 || t == 40) {
                double a = angles[t == 20 ? 0 : 1];
                if (a == -1000) a = std::atan2(player->CentreY() - cy, player->m_x - x);
                EXPECT_NEAR(boss->m_vx, 3 * std::cos(a), 1e-9) << t;
                EXPECT_NEAR(boss->m_vy, 3 * std::sin(a), 1e-9) << t;
                EXPECT_NE(animName(*boss).find("Walk"), std::string::npos);
            }
            // She stands through frames 1 to 19, walks 20 to 34, stands 35 to 39, walks 40 to 54
            // and stands 55 to 59. For example, 34 % 20 is 14, still walking, and 35 % 20 is 15,
            // standing.
            if (t % 20 >= 15 || t < 20) {
                EXPECT_EQ(boss->m_vx, 0) << t;
                EXPECT_EQ(boss->m_vy, 0) << t;
                EXPECT_NE(animName(*boss).find("Wait"), std::string::npos) << t;
            }
        }
        EXPECT_EQ(RandInt(1000000), afterDraws) << "exactly four draws in 59 frames of wandering";
    }
}

TEST_F(ZenkiraChoice, OutOfAWallAfterADashSheWalksTowardTheMiddleThroughWalls) {
    CZenkira* boss = placeZenkira(100, 100);
    // Cells are 16 pixels, so 30 columns by 12 rows cover x 0 to 479 and y 0 to 191. One step from
    // (100, 100) leaves her inside the wall.
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 12; ++r) setCell(c, r, CellWall);
    boss->m_mapCollision = false;  // as a dash leaves her
    startState(*boss, ZenkiraWander);
    // The next update is then frame 20, the first at which she picks a direction.
    boss->m_stateTimer = 19;
    platform::seedRand(3);
    boss->Update();
    drawQueue.discard();
    // Her centre is half her height of 96 above m_y, at y 52. Toward (240, 240) that makes the
    // offset (140, 188), right and down.
    const double a = std::atan2(240 - (100 - 48), 240 - 100.0);
    // Collision stays off while she is still in the wall; switched on here, it would hold her
    // there.
    EXPECT_FALSE(boss->m_mapCollision);
    EXPECT_NEAR(std::atan2(boss->m_vy, boss->m_vx), a, 1e-9);
    EXPECT_GT(boss->m_y, 100) << "she moved through the wall";
}

// --- The weights of the choice ---

struct WeightCase {
    int difficulty;
    // Bullets on the sweep list at the update in which she chooses.
    int sweepable;
    // 20 with up to 40 bullets and 70 from 41 on, in the cases tested at whatever difficulty.
    int beamWeight;   // attack 8
    // A base of 70 plus the difficulty's bonus while the ground is clear enough: on Lunatic with
    // 60 bullets, 70 + 150 = 220.
    int ringsWeight;  // attack 11
};

// GoogleTest finds this overload by the argument's type and prints the named fields in a failure
// instead of raw bytes.
void PrintTo(const WeightCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", sweepable " << c.sweepable << ", beamWeight " << c.beamWeight
         << ", ringsWeight " << c.ringsWeight;
}

// Joins the wandering helpers with a test parameter, so each WeightCase runs as a test of its own
// with a fresh fixture.
class ZenkiraWeights : public ZenkiraChoice, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(ZenkiraWeights, TheSwordAttacksAreWeightedByTheBulletsOnTheGround) {
    const WeightCase c = GetParam();
    state_.difficulty = c.difficulty;
    CZenkira* boss = placeZenkira();
    wanderToChoice(*boss, c.sweepable);
    // The weights are worked out even though the first attack is forced, so this first choice is
    // enough to read them.
    EXPECT_EQ(boss->m_picker.weight(ZenkiraAdvancingBeam), c.beamWeight);
    EXPECT_EQ(boss->m_picker.weight(ZenkiraSwordFan), 100);
    EXPECT_EQ(boss->m_picker.weight(ZenkiraSeedLine), 100);
    EXPECT_EQ(boss->m_picker.weight(ZenkiraRings), c.ringsWeight);
    EXPECT_EQ(boss->m_state, ZenkiraRings) << "her first attack is always the rings from afar";
    EXPECT_EQ(boss->m_stateTimer, 0);
    EXPECT_EQ(boss->m_dashCount, 0);
}

// Each bonus limit is tested on both sides: 20 and 21 on Normal, 40 and 41 on Hard and Extra, 60
// and 61 on Lunatic.
INSTANTIATE_TEST_SUITE_P(
    DifficultyAndCrowd, ZenkiraWeights,
    ::testing::Values(WeightCase{0, 0, 20, 70},        // Easy: nothing extra, whatever lies around
                      WeightCase{0, 41, 70, 70},       // a crowded ground favours the beam
                      WeightCase{1, 20, 20, 120},      // Normal: 20 or fewer sweepable: +50
                      WeightCase{1, 21, 20, 70},
                      WeightCase{2, 40, 20, 170},      // Hard: 40 or fewer: +100
                      WeightCase{2, 41, 70, 70},
                      WeightCase{3, 60, 70, 220},      // Lunatic: 60 or fewer: +150
                      WeightCase{3, 61, 70, 70},
                      WeightCase{4, 40, 20, 170},      // Extra takes Hard's numbers
                      WeightCase{4, 41, 70, 70}));

TEST_F(ZenkiraChoice, LaterChoicesDrawFromTheWeightsAndNeverRepeatAnAttack) {
    // Counts choices by state number, so the attack states must stay below 16.
    std::array<int, 16> seen{};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Destroys the previous seed's swordswoman; pointers to her must not be used after this.
        ClearObjectTables();
        platform::seedRand(seed);
        CZenkira* boss = placeZenkira();
        wanderToChoice(*boss);
        ASSERT_EQ(boss->m_state, ZenkiraRings) << "her first choice is forced";
        int last = ZenkiraRings;  // forced, it counts: the next choice must not repeat it
        for (int i = 0; i < 20; ++i) {
            // Even choices see 30 bullets, enough to allow the walk to the edge, and odd ones see
            // none, so both situations are drawn from.
            wanderToChoice(*boss, i % 2 ? 0 : 30);
            const int chosen = boss->m_state;
            EXPECT_NE(chosen, last) << "no attack twice in a row, choice " << i;
            // The forced first choice is not counted, so a count for the rings shows that they
            // also come up by drawing.
            seen[std::size_t(chosen)] += 1;
            last = chosen;
        }
    }
    // Phase 0 with few bullets around: the sword attacks, and the walk to the edge when
    // more than ten bullets could be swept.
    EXPECT_GT(seen[ZenkiraToEdge], 0);
    EXPECT_GT(seen[ZenkiraSwordFan], 0);
    EXPECT_GT(seen[ZenkiraSeedLine], 0);
    EXPECT_GT(seen[ZenkiraRings], 0);
    for (int never : {ZenkiraOutAndBack, ZenkiraPairDash, ZenkiraTransform}) EXPECT_EQ(seen[std::size_t(never)], 0);
}

TEST_F(ZenkiraChoice, TheWalkToTheEdgeNeedsBulletsToSweepInPhaseZeroAndNeverComesInTheStaffRoll) {
    struct Case {
        bool staffRoll;
        int phase;
        int sweepable;
        int weight;
    };
    // In phase 0 the step lies between 10 and 11 bullets. In phase 1 the walk needs none, and the
    // staff roll gives it weight 0 in both phases, even with 30.
    const Case cases[] = {{false, 0, 10, 0}, {false, 0, 11, 50}, {false, 1, 0, 50}, {true, 1, 30, 0}, {true, 0, 30, 0}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.staffRoll << " " << c.phase << " " << c.sweepable);
        ClearObjectTables();
        state_.staffRollStage = c.staffRoll;
        CZenkira* boss = placeZenkira();
        // For phase 0 this asks for the mode the phantom already has, which changes nothing.
        boss->m_phantom.SetMode(c.phase);
        wanderToChoice(*boss, c.sweepable);
        EXPECT_EQ(boss->m_picker.weight(ZenkiraToEdge), c.weight);
    }
    state_.staffRollStage = false;
}

// --- The phantom's thresholds ---

TEST_F(ZenkiraChoice, AtFortyPercentTheNextChoiceSetsThePhantomOnItsOwn) {
    CZenkira* boss = placeZenkira();
    setCleaningRate(39);
    wanderToChoice(*boss);
    EXPECT_EQ(boss->Phase(), PhantomTrailing) << "39 % is not enough";
    setCleaningRate(40);
    // One update short of a full wander period, so no choice can fall inside this loop.
    for (int frame = 0; frame < 59; ++frame) {
        boss->Update();
        drawQueue.discard();
        // After the first update she is still in the forced rings. This puts her back to wandering
        // at timer 0, and the 58 updates left do not reach the 60th.
        if (boss->m_state != ZenkiraWander) startState(*boss, ZenkiraWander);
    }
    EXPECT_EQ(boss->Phase(), PhantomTrailing) << "the rate is looked at only when she chooses";
    wanderToChoice(*boss);
    EXPECT_EQ(boss->Phase(), PhantomAttacking);
    EXPECT_NE(boss->m_state, ZenkiraTransform);
}

TEST_F(ZenkiraChoice, SeventyPercentReachedAtOnceStillTakesOneChoicePerPhase) {
    CZenkira* boss = placeZenkira();
    wanderToChoice(*boss);  // the forced rings out of the way
    setCleaningRate(75);
    wanderToChoice(*boss);
    // 75 % is past both thresholds, yet this choice moves just from phase 0 to phase 1; the
    // transformation waits for the next one.
    EXPECT_EQ(boss->Phase(), PhantomAttacking);
    EXPECT_NE(boss->m_state, ZenkiraTransform);
    wanderToChoice(*boss);
    EXPECT_EQ(boss->m_state, ZenkiraTransform) << "in phase 1 at 70 % the transformation is forced";
}

TEST_F(ZenkiraChoice, TheTransformationStandsHerStillSixtyFramesAndMakesThePhantomHerDouble) {
    CZenkira* boss = placeZenkira(300, 300);
    boss->m_phantom.SetMode(PhantomAttacking);
    // Uses up the forced first attack, which would otherwise take the place of the transformation.
    wanderToChoice(*boss);
    setCleaningRate(70);
    wanderToChoice(*boss);
    ASSERT_EQ(boss->m_state, ZenkiraTransform);
    // A leftover speed, so that the unchanged position and zero speed below show that the state
    // itself stops her.
    boss->m_vx = 2;  // whatever she was doing
    const double x = boss->m_x, y = boss->m_y;
    // Updates 1 to 59 must change nothing; the 60th, after the loop, ends the state and changes
    // the phantom.
    for (int t = 1; t < 60; ++t) {
        boss->Update();
        drawQueue.discard();
        ASSERT_EQ(boss->m_state, ZenkiraTransform) << t;
        EXPECT_EQ(boss->Phase(), PhantomAttacking) << t;
    }
    EXPECT_EQ(boss->m_x, x);
    EXPECT_EQ(boss->m_y, y);
    EXPECT_EQ(boss->m_vx, 0);
    boss->Update();
    drawQueue.discard();
    EXPECT_EQ(boss->m_state, ZenkiraWander);
    EXPECT_EQ(boss->Phase(), PhantomDouble);

    const CHanYuurei& twin = boss->m_phantom;
    EXPECT_EQ(reflectorList[1], &twin) << "the double reflects bullets too";
    EXPECT_EQ(twin.GetAnim().set(), &animSet(kZenkiraSheet));
    EXPECT_EQ(twin.GetAnim().blendMode(), int(AnimBlend::Alpha));
    EXPECT_EQ(twin.GetAnim().blendParam(), 128) << "half transparent";
    EXPECT_EQ(twin.m_width, 84);
    EXPECT_EQ(twin.m_height, 96);
    EXPECT_EQ(twin.m_shadowIndex, 1);
    // The phantom's bobbing lift, 32 at placement, has to be cleared when it takes her shape.
    EXPECT_EQ(twin.GetAnim().lift(), 0) << "the double stands on the ground";
    EXPECT_TRUE(twin.m_mapCollision);
    EXPECT_FALSE(twin.m_canHit);
}

TEST_F(ZenkiraChoice, TheModeOnlyGrows) {
    CZenkira* boss = placeZenkira();
    boss->m_phantom.SetMode(PhantomAttacking);
    // An arbitrary mark: if SetMode entered the mode afresh, it would be expected to overwrite
    // this state.
    boss->m_phantom.m_state = 3;
    boss->m_phantom.SetMode(PhantomAttacking);
    EXPECT_EQ(boss->m_phantom.m_state, 3) << "asking for the same mode changes nothing";
    boss->m_phantom.SetMode(PhantomTrailing);
    EXPECT_EQ(boss->Phase(), PhantomAttacking);
}

struct WallCase {
    double rules;
    double startY;
    // A negative value means that no way out is found and the double is left with map collision
    // off.
    double endY;
};

void PrintTo(const WallCase& c, std::ostream* out) {
    *out << "rules " << c.rules << ", startY " << c.startY << ", endY " << c.endY;
}

class DoubleOutOfWalls : public ZenkiraChoice, public ::testing::WithParamInterface<WallCase> {};

TEST_P(DoubleOutOfWalls, TheDoubleStepsOutOfAWallOrWalksThroughWhenItCannot) {
    const WallCase c = GetParam();
    // The rules version must be in place before SetMode below, which chooses the way out by it.
    state_.rulesVersion = c.rules;
    CZenkira* boss = placeZenkira(100, 300);
    // A band of wall over rows 14 to 16 (y 224 to 271).
    for (int column = 0; column < 30; ++column)
        for (int row = 14; row <= 16; ++row) setCell(column, row, CellWall);
    CHanYuurei& phantom = boss->m_phantom;
    // The position is set before the mode because the step out of the wall happens inside SetMode;
    // no update runs in this test.
    phantom.m_x = 100;
    phantom.m_y = c.startY;
    phantom.SetMode(PhantomDouble);
    if (c.endY < 0) {
        EXPECT_FALSE(phantom.m_mapCollision) << "no way out: through the walls";
    } else {
        EXPECT_TRUE(phantom.m_mapCollision);
        EXPECT_EQ(phantom.m_y, c.endY);
    }
    state_.rulesVersion = kProgramVersion;
}

// The band covers y 224 to 271, so 223 is the first free line above it. The starts at 230 and 241
// leave in opposite directions, so the middle that decides the way lies between them, not at the
// band's own centre.
INSTANTIATE_TEST_SUITE_P(
    Rules, DoubleOutOfWalls,
    ::testing::Values(WallCase{1.1, 260, 223},    // below the middle: up and out over the band
                      WallCase{1.1, 230, 288},    // above: down, out under it
                      WallCase{1.1, 241, 223},    // from 1.02 the way is chosen once: up all the way
                      WallCase{1.0, 241, -1},     // the old rule turns round at the middle for ever
                      WallCase{1.0, 300, 300}));  // out of any wall: nothing to do

// --- The dashes she shares, and her calls ---

TEST_F(ZenkiraChoice, InPhaseTwoACrowdedGroundForcesTheDashOutAndTheDoubleJoinsIt) {
    CZenkira* boss = placeZenkira();
    // Gets the forced rings out of the way, so that the next choice can follow the phase 2 rules.
    wanderToChoice(*boss);
    boss->m_phantom.SetMode(PhantomAttacking);
    boss->m_phantom.SetMode(PhantomDouble);
    wanderToChoice(*boss, 51);
    EXPECT_EQ(boss->m_state, ZenkiraOutAndBack);
    EXPECT_EQ(boss->m_phantom.m_state, ZenkiraOutAndBack) << "both dash together";
    // The pair dash gets its weight from the same crowd of 51, although the dash out is forced
    // ahead of the draw.
    EXPECT_EQ(boss->m_picker.weight(ZenkiraPairDash), 35);
    // One bullet fewer than before, which takes both dashes out of the draw.
    wanderToChoice(*boss, 50);
    EXPECT_EQ(boss->m_picker.weight(ZenkiraOutAndBack), 0) << "50 is not crowded enough";
    EXPECT_EQ(boss->m_picker.weight(ZenkiraPairDash), 0);
}

TEST_F(ZenkiraChoice, WhileTheDoubleThrowsRingsSheThrowsNone) {
    CZenkira* boss = placeZenkira();
    wanderToChoice(*boss);
    boss->m_phantom.SetMode(PhantomAttacking);
    boss->m_phantom.SetMode(PhantomDouble);
    boss->m_phantom.m_state = ZenkiraRings;
    wanderToChoice(*boss);
    // The rings were also her last attack and so barred as a repeat; the weight is checked as well
    // as the state to show the double's part in it.
    EXPECT_EQ(boss->m_picker.weight(ZenkiraRings), 0);
    EXPECT_NE(boss->m_state, ZenkiraRings);
}

TEST_F(ZenkiraChoice, TheWalkToTheEdgeSendsThePhantomUpAndCallsTheIntruderIn) {
    state_.difficulty = 4;
    StageBossKind = StageZenkira;
    CZenkira* boss = placeZenkira();
    CKasrinEx* intruder = placeIntruder();
    wanderToChoice(*boss);
    // In phase 1 the walk to the edge has weight without regard to the bullets, so it can come up
    // in the draws below.
    boss->m_phantom.SetMode(PhantomAttacking);
    // A state other than 1, so that the change to 1 checked at the end is visible.
    boss->m_phantom.m_state = 3;
    // The walk is one of several weighted attacks, so seeds are tried until it is drawn. Each try
    // runs a full wander period, and the assertion ends the search at seed 200.
    for (std::uint32_t seed = 1; boss->m_state != ZenkiraToEdge; ++seed) {
        ASSERT_LT(seed, 200u);
        platform::seedRand(seed);
        wanderToChoice(*boss, 20);
    }
    EXPECT_EQ(boss->m_phantom.m_state, 1) << "to the top of the field for its barrage";
    // The intruder has to be placed before the choice, since the call is written into her fields
    // in the update that picks the walk.
    EXPECT_EQ(intruder->m_callRequest, 1);
    EXPECT_EQ(intruder->m_callDelay, 1);
}

}  // namespace
}  // namespace bosstest
