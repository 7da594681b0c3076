// Pelune's walk from corner to corner: which corners she may choose, where
// the targets fall, how long a walk takes and how she looks; the walks her
// ring burst and the witch's visit ask for; walls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

#include "objects/random_helpers.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class PeluneWalk : public PeluneTest {
protected:
    PeluneWalk() { fillMap(CellClean); }
    // One update with her attack clock held, so only the walk (and the dolls) run.
    static void walkOnly(CPelune& pelune) {
        pelune.m_stateTimer = 1000;
        pelune.Update();
        drawQueue.discard();
    }
    // Cell number (row x 3 + column) of a point by 240-pixel steps.
    static int cellOf(double x, double y) { return (int(y) / 240) * 3 + int(x) / 240; }
};

TEST_F(PeluneWalk, FirstUpdateStartsAWalkWithoutMovingAndDrawsTheCornerFirst) {
    CPelune* pelune = placePelune(360, 300);
    platform::seedRand(91);
    // The draws of the corner choice, as she will make them from (360, 300) with previous cell 4.
    int column = 0, row = 0;
    do {
        column = RandInt(2);
        row = RandInt(2);
    } while (row * 3 + column == 0 || row * 3 + column == 4);
    const int dx = RandSym(30);
    const int dy = RandSym(30);
    platform::seedRand(91);
    walkOnly(*pelune);
    EXPECT_EQ(pelune->m_x, 360) << "the first frame of a walk does not move";
    EXPECT_EQ(pelune->m_y, 300);
    EXPECT_EQ(pelune->m_walkTimer, 200);
    EXPECT_EQ(pelune->m_prevCol, column);
    EXPECT_EQ(pelune->m_prevRow, row);
    const double targetX = dx + (column ? 420 : 60), targetY = dy + (row ? 460 : 120);
    EXPECT_DOUBLE_EQ(pelune->m_vx, (targetX - 360) / 200);
    EXPECT_DOUBLE_EQ(pelune->m_vy, (targetY - 300) / 200);
    // 200 more frames bring her there.
    for (int i = 0; i < 200; ++i) walkOnly(*pelune);
    EXPECT_NEAR(pelune->m_x, targetX, 1e-6);
    EXPECT_NEAR(pelune->m_y, std::min(targetY, 480.0), 1e-6) << "the field's bottom edge holds her";
    EXPECT_EQ(pelune->m_walkTimer, 0);
}

TEST_F(PeluneWalk, NeverIntoTheShrineCornerHerOwnCellOrTheLastTarget) {
    platform::seedRand(2718);
    CPelune* pelune = placePelune(360, 300);
    std::set<int> reached;
    for (int walk = 0; walk < 120; ++walk) {
        const int here = cellOf(pelune->m_x, pelune->m_y);
        const int previous = pelune->m_prevRow * 3 + pelune->m_prevCol;
        pelune->m_walkTimer = 0;
        walkOnly(*pelune);
        const int chosen = pelune->m_prevRow * 3 + pelune->m_prevCol;
        EXPECT_NE(chosen, 0) << walk;
        EXPECT_NE(chosen, here) << walk;
        EXPECT_NE(chosen, previous) << walk;
        const double targetX = pelune->m_x + 200 * pelune->m_vx, targetY = pelune->m_y + 200 * pelune->m_vy;
        const double cornerX = pelune->m_prevCol ? 420 : 60, cornerY = pelune->m_prevRow ? 460 : 120;
        EXPECT_LE(std::fabs(targetX - cornerX), 29 + 1e-9);
        EXPECT_LE(std::fabs(targetY - cornerY), 29 + 1e-9);
        reached.insert(chosen);
        for (int i = 0; i < 200; ++i) walkOnly(*pelune);
    }
    EXPECT_EQ(reached, (std::set<int>{1, 3, 4}));
}

struct LookCase {
    double fromX, fromY;  // her position; the previous target forces the corner she must take
    int prevCol, prevRow;
    const char* look;
};
std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.look; }

class WalkLook : public PeluneWalk, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WalkLook, FollowsTheLongerAxisOfTheWalk) {
    const LookCase c = GetParam();
    platform::seedRand(5);
    CPelune* pelune = placePelune(int(c.fromX), int(c.fromY));
    pelune->m_prevCol = c.prevCol;
    pelune->m_prevRow = c.prevRow;
    walkOnly(*pelune);
    EXPECT_STREQ(pelune->GetAnim().wanted(), c.look);
}

// From the bottom left with the bottom right forbidden she must go up; and so on.
INSTANTIATE_TEST_SUITE_P(Directions, WalkLook,
                         ::testing::Values(LookCase{420, 460, 0, 1, "BackWalk"}, LookCase{420, 120, 0, 1, "FrontWalk"},
                                           LookCase{60, 460, 1, 0, "RightWalk"},
                                           LookCase{420, 460, 1, 0, "LeftWalk"}));

TEST_F(PeluneWalk, RingBurstWalkCrossesToTheMirroredPoint) {
    CPelune* pelune = placePelune(400, 420);
    pelune->m_state = PeluneRingBurst;
    pelune->m_stateTimer = 80;
    pelune->m_walkTimer = -100;
    platform::seedRand(1);
    const int next = RandInt(1000000);
    platform::seedRand(1);
    pelune->Update();
    drawQueue.discard();
    EXPECT_EQ(pelune->m_walkTimer, 200);
    EXPECT_DOUBLE_EQ(pelune->m_vx, (80.0 - 400) / 200);
    EXPECT_DOUBLE_EQ(pelune->m_vy, (60.0 - 420) / 200);
    EXPECT_STREQ(pelune->GetAnim().wanted(), "BackWalk");
    EXPECT_EQ(RandInt(1000000), next) << "no corner is drawn for it";
}

TEST_F(PeluneWalk, VisitWalkGoesToTheLeftSpotIn120Frames) {
    CPelune* pelune = placePelune(400, 420);
    pelune->m_state = PeluneIntruderVisit;
    pelune->m_walkTimer = -100;
    pelune->Update();
    drawQueue.discard();
    EXPECT_EQ(pelune->m_walkTimer, 120);
    EXPECT_DOUBLE_EQ(pelune->m_vx, (80.0 - 400) / 120);
    EXPECT_DOUBLE_EQ(pelune->m_vy, (282.0 - 420) / 120);
    EXPECT_STREQ(pelune->GetAnim().wanted(), "LeftWalk");
}

TEST_F(PeluneWalk, WallsStopHerUnlessSheSetOffInsideOne) {
    // A wall row across the way down from the top right corner.
    for (int column = 0; column < 30; ++column) setCell(column, 17, CellWall);
    platform::seedRand(12);
    CPelune* pelune = placePelune(420, 120);
    pelune->m_prevCol = 0;  // the bottom left is forbidden: she must walk down to the bottom right
    pelune->m_prevRow = 1;
    walkOnly(*pelune);
    ASSERT_EQ(pelune->m_prevRow, 1);
    EXPECT_TRUE(pelune->m_mapCollision);
    for (int i = 0; i < 200; ++i) walkOnly(*pelune);
    EXPECT_LT(pelune->m_y, 17 * 16) << "stopped above the wall row";

    // Standing in a wall when a walk starts, she walks through walls.
    CPelune* stuck = placePelune(420, 17 * 16 + 8);
    stuck->m_prevCol = 0;
    stuck->m_prevRow = 0;
    walkOnly(*stuck);
    EXPECT_FALSE(stuck->m_mapCollision);
}

TEST_F(PeluneWalk, HerBodyGrazesThenHitsThePlayerInHerWay) {
    CPelune* pelune = placePelune(100, 300);
    player->m_x = 160;
    player->m_y = pelune->CentreY() + player->m_height / 2;  // centre on her path
    player->m_age = 100;  // a graze is stamped with the player's age; 0 would mean none
    pelune->m_walkTimer = 100;
    pelune->m_vx = 1;
    pelune->m_vy = 0;
    const int gauge = player->m_gauge;
    bool grazed = false;
    for (int i = 0; i < 100 && !player->m_hitThisFrame; ++i) {
        walkOnly(*pelune);
        grazed |= player->m_gauge > gauge;
    }
    EXPECT_TRUE(grazed);
    EXPECT_TRUE(player->m_hitThisFrame);
    EXPECT_LT(pelune->m_x, 160);
}

}  // namespace
}  // namespace bosstest
