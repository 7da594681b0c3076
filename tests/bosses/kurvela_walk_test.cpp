// Kurvela's placement and her walks from waypoint to waypoint: which waypoint
// comes next at which cleaning rate and difficulty, the order of its random
// draws, how she walks, faces, drifts and bobs.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "kurvela_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Places one boss, puts her into a state or onto a waypoint, runs some frames and reads her fields
// and the animation she asks for. Where chance decides, the expected value is worked out first by
// making the same draws from the same generator state, so the order of the draws is part of what
// is checked. Cleaning rate and difficulty are the inputs of a choice and must be set before the
// walk that is being checked begins. Some cases skip the frames and call FaceWay, Drift or Move
// directly to pin down a single rule.
class KurvelaWalk : public KurvelaTest {
protected:
    // Sends her from where she stands toward her next waypoint (the first frame of a walk).
    static void startWalk(CKurvela& kurvela) {
        // Waypoint and velocity are both set in the first frame of the state, so one frame is
        // enough to read the choice. That frame does not move her yet.
        begin(kurvela, KurvelaWalking);
        run(kurvela, 1);
    }
};

TEST_F(KurvelaWalk, PlacementSetsHerSheetSizeAndATopWaypoint) {
    CKurvela* kurvela = placeKurvela(240, 200);
    EXPECT_EQ(kurvela->m_x, 240);
    EXPECT_EQ(kurvela->m_y, 200);
    EXPECT_EQ(kurvela->m_width, 80);
    EXPECT_EQ(kurvela->m_height, 75);
    EXPECT_EQ(kurvela->m_shadowIndex, 1);
    EXPECT_TRUE(kurvela->m_clampToField);
    EXPECT_FALSE(kurvela->m_mapCollision);
    EXPECT_TRUE(kurvela->m_canHit);  // touching her hurts
    EXPECT_EQ(kurvela->m_state, KurvelaWalking);
    EXPECT_EQ(kurvela->m_stateTimer, 0);
    // The target is already waypoint 0 while both velocities are zero: placement does not send her
    // off, the first walking frame does.
    EXPECT_EQ(kurvela->m_targetX, 240);
    EXPECT_EQ(kurvela->m_targetY, 48);
    EXPECT_EQ(kurvela->m_lastWaypoint, 0);
    EXPECT_EQ(kurvela->m_vx, 0);
    EXPECT_EQ(kurvela->m_vy, 0);
    EXPECT_EQ(kurvela->GetAnim().set(), &animSet(kKurvelaSheet));
    EXPECT_EQ(kurvela->GetAnim().layer(), LayerCharacters);
    EXPECT_EQ(kurvela->GetAnim().depth(), 0);
    EXPECT_STREQ(kurvela->GetAnim().wanted(), "FrontWalk");
    EXPECT_FALSE(kurvela->GetAnim().flip());
}

TEST_F(KurvelaWalk, AStageRecordTextOfAnyLengthIsHarmless) {
    for (const char* text : {"", "x", "12", "a long text that means nothing to her"}) {
        // Without this, slot 0 would still hold the boss placed for the previous text.
        ClearObjectTables();
        ASSERT_TRUE(AddEnemy(new CKurvela(), 100, 300, text)) << text;
        EXPECT_EQ(enemyTable[0]->m_x, 100) << text;
        EXPECT_EQ(static_cast<CKurvela*>(enemyTable[0].get())->m_state, KurvelaWalking) << text;
    }
}

TEST_F(KurvelaWalk, BelowThirtyPercentSheAlwaysHeadsForTheTopWithoutADraw) {
    setRate(29);
    platform::seedRand(77);
    // This is the first number the seed yields. After reseeding, it must still be the next one
    // once she has been placed and has started five walks; a single draw in between would shift
    // the sequence.
    const int untouched = RandInt(1000000);
    platform::seedRand(77);
    CKurvela* kurvela = placeKurvela(100, 400);
    for (int trip = 0; trip < 5; ++trip) {
        // Runs through 0, 1, 2, 0, 1, so she is also sent to the top when she came from there. The
        // rule against repeating a waypoint does not apply below 30 %.
        kurvela->m_lastWaypoint = trip % 3;  // wherever she came from
        startWalk(*kurvela);
        EXPECT_EQ(kurvela->m_lastWaypoint, 0);
        EXPECT_EQ(kurvela->m_targetX, 240);
        EXPECT_EQ(kurvela->m_targetY, 48);
    }
    EXPECT_EQ(RandInt(1000000), untouched) << "a walk below 30 % drew a random number";
}

// One setting and the waypoint indices that must turn up under it. The sets are compared for
// equality, so a waypoint never visited fails just like a forbidden one.
struct WaypointCase {
    int difficulty;
    int rate;
    std::set<int> reachable;
};
std::ostream& operator<<(std::ostream& out, const WaypointCase& c) {
    return out << "difficulty " << c.difficulty << " at " << c.rate << " %";
}

class WaypointOrder : public KurvelaWalk, public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(WaypointOrder, NeverTheSameTwiceAndOnlyItsEdges) {
    const WaypointCase& c = GetParam();
    state_.difficulty = c.difficulty;
    setRate(c.rate);
    platform::seedRand(1234);
    CKurvela* kurvela = placeKurvela();
    std::set<int> seen;
    for (int trip = 0; trip < 300; ++trip) {
        // Placement leaves 0 here, so the first trip cannot lead to the top; after that each trip
        // starts from the result of the one before.
        const int previous = kurvela->m_lastWaypoint;
        // The draws the walk must make, replayed from the same generator state.
        const auto saved = platform::gameRandom();
        int expected;
        // A draw equal to the previous waypoint is thrown away and repeated. Coming from 1 with
        // the draws 1, 1, 2, she goes to 2 and has used up three numbers.
        do {
            expected = RandInt(c.difficulty == 4 ? 4 : 3);
        } while (expected == previous);
        // Puts the generator back to where it was before the replay, so that the walk draws the
        // very same numbers.
        platform::gameRandom() = saved;

        startWalk(*kurvela);
        const int w = kurvela->m_lastWaypoint;
        ASSERT_EQ(w, expected) << "trip " << trip;
        ASSERT_NE(w, previous) << "trip " << trip;
        EXPECT_EQ(kurvela->m_targetX, kKurvelaWaypoints[std::size_t(w)].x);
        EXPECT_EQ(kurvela->m_targetY, kKurvelaWaypoints[std::size_t(w)].y);
        seen.insert(w);
    }
    EXPECT_EQ(seen, c.reachable);
}

// From 30 % on she roams: top, left and right; the bottom edge only on Extra.
INSTANTIATE_TEST_SUITE_P(ByDifficultyAndRate, WaypointOrder,
                         ::testing::Values(WaypointCase{0, 30, {0, 1, 2}}, WaypointCase{1, 55, {0, 1, 2}},
                                           WaypointCase{2, 80, {0, 1, 2}}, WaypointCase{3, 99, {0, 1, 2}},
                                           WaypointCase{4, 30, {0, 1, 2, 3}}, WaypointCase{4, 90, {0, 1, 2, 3}}));

TEST_F(KurvelaWalk, SheWalksAtTwoPixelsAFrameThroughWallsAndStopsOnHerWaypoint) {
    setRate(50);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 2);  // right edge; the walk crosses walls everywhere but rows 10 to 13
    platform::seedRand(9);
    // From the right edge the draw may also pick another waypoint, so she is put back and sent off
    // again until the left comes up. Both edge waypoints have their centre at height 240, which
    // makes this walk purely horizontal.
    for (int attempt = 0; attempt < 20 && kurvela->m_lastWaypoint != 1; ++attempt) {
        standAt(*kurvela, 2);
        startWalk(*kurvela);
    }
    ASSERT_EQ(kurvela->m_lastWaypoint, 1) << "no seed of twenty sent her to the left";
    EXPECT_NEAR(kurvela->m_vx, -2, 1e-12);
    EXPECT_NEAR(kurvela->m_vy, 0, 1e-12);
    EXPECT_STREQ(kurvela->GetAnim().wanted(), "Right");
    EXPECT_TRUE(kurvela->GetAnim().flip()) << "walking left shows the right-facing rows mirrored";
    int walked = 0;
    while (kurvela->m_vx != 0 || kurvela->m_vy != 0) {
        const double x = kurvela->m_x;
        run(*kurvela, 1);
        ++walked;
        // Ends the loop with a failure instead of hanging if she never stops.
        ASSERT_LE(walked, 200);
        // The frame that clears her velocity takes no step, so only frames that leave her moving
        // are compared.
        if (kurvela->m_vx != 0) {
            EXPECT_DOUBLE_EQ(kurvela->m_x, x - 2) << walked;
        }
    }
    // 384 pixels: 192 steps, then the frame that finds her there stops her.
    EXPECT_EQ(walked, 193);
    EXPECT_NEAR(kurvela->m_x, 48, 1e-9);
    EXPECT_NEAR(kurvela->CentreY(), 240, 1e-9);
    EXPECT_EQ(kurvela->m_state, KurvelaWalking);
    // Past 90 frames on her way, the first frame standing makes the choice.
    run(*kurvela, 1);
    EXPECT_NE(kurvela->m_state, KurvelaWalking);
    EXPECT_EQ(kurvela->m_stateTimer, 0);
}

TEST_F(KurvelaWalk, ASoonReachedWaypointStillWaitsUntilHerNinetyFirstFrame) {
    // Below 30 % the top is certain, so no seed is needed.
    setRate(10);
    CKurvela* kurvela = placeKurvela(240, 200);  // centre y 163: 115 pixels below the top waypoint
    startWalk(*kurvela);
    EXPECT_STREQ(kurvela->GetAnim().wanted(), "Back") << "walking up she shows her back";
    // With the frame that started the walk, these 89 make 90. At two pixels a frame the 115 pixels
    // are covered after about 58, so she stands for the rest of the time and must not choose yet.
    for (int t = 1; t < 90; ++t) {
        run(*kurvela, 1);
        ASSERT_EQ(kurvela->m_state, KurvelaWalking) << t;
    }
    // The distance is no multiple of her step, so she may stop a little off the waypoint, but by
    // no more than one step.
    EXPECT_NEAR(kurvela->CentreY(), 48, 2);
    EXPECT_EQ(kurvela->m_x, 240);
    EXPECT_STREQ(kurvela->GetAnim().wanted(), "Front") << "standing at the top she faces the field";
    run(*kurvela, 1);
    EXPECT_NE(kurvela->m_state, KurvelaWalking);
}

// While she walks, the velocity decides the look; while she stands, the waypoint does. The name
// also becomes part of the test's name, so it must be unique.
struct FacingCase {
    const char* name;
    bool walking;
    double vx, vy;  // walking velocity
    int waypoint;   // where she stands (facing the middle)
    const char* look;
    bool flip;
};
std::ostream& operator<<(std::ostream& out, const FacingCase& c) { return out << c.name; }

class Facing : public KurvelaWalk, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facing, ShowsTheRowsOfHerWay) {
    const FacingCase& c = GetParam();
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, c.waypoint);
    kurvela->m_vx = c.vx;
    kurvela->m_vy = c.vy;
    // Called without running a frame, so the velocity set above is judged as it stands. The side
    // rows need a sideways part larger than the vertical one: (-2, 1.9) shows them, while the tie
    // (-1, 1) counts as down.
    kurvela->FaceWay(c.walking);
    EXPECT_STREQ(kurvela->GetAnim().wanted(), c.look);
    EXPECT_EQ(kurvela->GetAnim().flip(), c.flip);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Facing,
    ::testing::Values(FacingCase{"walking right", true, 2, 1, 0, "Right", false},
                      FacingCase{"walking left", true, -2, 1.9, 0, "Right", true},
                      FacingCase{"walking down", true, 1, 2, 0, "Front", false},
                      FacingCase{"walking diagonally down counts as down", true, -1, 1, 0, "Front", false},
                      FacingCase{"walking up", true, 0.5, -2, 0, "Back", false},
                      FacingCase{"standing still while walking looks down", true, 0, 0, 0, "Front", false},
                      FacingCase{"standing at the top", false, 0, 0, 0, "Front", false},
                      FacingCase{"standing on the left", false, 0, 0, 1, "Right", false},
                      FacingCase{"standing on the right", false, 0, 0, 2, "Right", true},
                      FacingCase{"standing at the bottom", false, 0, 0, 3, "Back", false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
        // case, hence the replaced spaces.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(KurvelaWalk, ADriftLeansTowardHerWaypointByItsDrawnHeading) {
    CKurvela* kurvela = placeKurvela();
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        standAt(*kurvela, int(seed % 4));
        kurvela->m_x += seed % 3 == 0 ? 3 : -3;  // a little off the waypoint, on either side
        kurvela->m_y += seed % 2 == 0 ? 2 : -2;
        platform::seedRand(seed);
        double a = RandRealTo(2 * kPi);
        // Turning a into pi - a flips the sign of the cosine and keeps the sine, so a heading that
        // leads away from the target sideways is mirrored toward it.
        if (std::cos(a) * (kurvela->m_targetX - kurvela->m_x) < 0) a = kPi - a;
        if (std::sin(a) * (kurvela->m_targetY - kurvela->CentreY()) < 0) a = 3 * kPi / 2 - a;
        // Drift must draw the same number as the replay above.
        platform::seedRand(seed);
        kurvela->Drift();
        // A drift moves half a pixel a frame, a quarter of her walking speed.
        EXPECT_NEAR(kurvela->m_vx, 0.5 * std::cos(a), 1e-12) << seed;
        EXPECT_NEAR(kurvela->m_vy, 0.5 * std::sin(a), 1e-12) << seed;
    }
}

struct EdgeCase {
    int waypoint;
    double dx, dy;          // a drift step out of the field
    double stopX, stopFeet;  // where her cell, bobbing 5 pixels up or down, meets the field's edge
};
std::ostream& operator<<(std::ostream& out, const EdgeCase& c) { return out << "waypoint " << c.waypoint; }

class DriftAtTheEdge : public KurvelaWalk, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DriftAtTheEdge, KeepsHerWholeBodyOnTheField) {
    const EdgeCase& c = GetParam();
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, c.waypoint);
    // 300 half-pixel steps make 150 pixels, far more than the way from the waypoint to the edge it
    // is pushed against.
    for (int i = 0; i < 300; ++i) kurvela->Move(c.dx, c.dy);
    EXPECT_DOUBLE_EQ(kurvela->m_x, c.stopX);
    EXPECT_DOUBLE_EQ(kurvela->m_y, c.stopFeet);
}

// The stops follow from her 80 by 75 cell: 75 + 5 = 80 for the feet at the top, 480 - 5 = 475 at
// the bottom, 40 and 480 - 40 = 440 at the sides. The last case shows that each axis is held by
// itself: from (240, 85) her feet stop at 80 after ten steps, while x runs on to 240 - 150 = 90.
INSTANTIATE_TEST_SUITE_P(Edges, DriftAtTheEdge,
                         ::testing::Values(EdgeCase{0, 0, -0.5, 240, 80}, EdgeCase{1, -0.5, 0, 40, 277},
                                           EdgeCase{2, 0.5, 0, 440, 277}, EdgeCase{3, 0, 0.5, 240, 475},
                                           EdgeCase{0, -0.5, -0.5, 90, 80}));

TEST_F(KurvelaWalk, HerAttacksFromTheTopNeverHideHerAboveTheField) {
    setRate(50);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        platform::seedRand(seed);
        ClearObjectTables();
        CKurvela* kurvela = placeKurvela();
        standAt(*kurvela, 0);
        begin(*kurvela, seed % 2 ? KurvelaWedgeSpirals : KurvelaLaserStar);
        // The attack is over when she is back to walking; the count only bounds the loop.
        for (int i = 0; i < 1500 && kurvela->m_state != KurvelaWalking; ++i) {
            run(*kurvela, 1);
            clearBullets();
            // m_y is the height of her feet, so below 75 the top of her cell would leave the
            // field.
            ASSERT_GE(kurvela->m_y, kurvela->m_height) << "seed " << seed << " frame " << i;
            ASSERT_GE(kurvela->m_x, 40) << "seed " << seed;
            ASSERT_LE(kurvela->m_x, 440) << "seed " << seed;
        }
    }
}

TEST_F(KurvelaWalk, SheBobsFivePixelsOverAboutHundredFiftySevenFrames) {
    CKurvela* kurvela = placeKurvela();
    // Age counts from her placement and starts at 0, so the first frame has no lift. One swing
    // takes 2 * pi / 0.04, about 157 frames, and 200 frames cover more than a whole one.
    for (int age = 0; age < 200; ++age) {
        run(*kurvela, 1);
        ASSERT_DOUBLE_EQ(kurvela->GetAnim().lift(), 5 * std::sin(0.04 * age)) << age;
    }
}

}  // namespace
}  // namespace bosstest
