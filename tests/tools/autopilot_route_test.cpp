// The autopilot's walking grid: a spot's place must put the broom and the
// wall test on exactly the spot's four cells (or the pilot sweeps beside its
// dirt, or walks into a lantern), and following its masks with the game's own
// movement and broom must reach dirt hidden behind walls.
#include <gtest/gtest.h>

#include "tools/autopilot/buttons.h"
#include "tools/autopilot/ground_route.h"
#include "world/world_fixture.h"

namespace {

using autopilot::GroundRoute;
using autopilot::kDown, autopilot::kLeft, autopilot::kRight, autopilot::kUp, autopilot::kZ;

class AutopilotRoute : public worldtest::WorldTest {
protected:
    // One pass of Tomeri as the game moves her: the broom first (when held),
    // then the moves in the order the player's update makes them.
    void step(std::uint32_t mask) {
        const double speed = (mask & kZ) ? 3.0 : 5.0;
        if (mask & kZ) player->PaintFootprint(CellClean);
        if (mask & kUp) player->Move(0, -speed);
        if (mask & kDown) player->Move(0, speed);
        if (mask & kRight) player->Move(speed, 0);
        if (mask & kLeft) player->Move(-speed, 0);
    }
    // Follows the route until no dirt is left or the passes run out; the passes used.
    int sweepAll(GroundRoute& route, int maxPasses) {
        for (int pass = 0; pass < maxPasses; ++pass) {
            if (stageMap->countCells(CellDirty) == 0) return pass;
            step(route.sweepMask(player->m_x, player->m_y, pass));
        }
        return maxPasses;
    }
};

// For a wall at each of these cells, the game's wall test at a spot's place
// is true exactly when the wall is one of the spot's four cells, edges included.
TEST_F(AutopilotRoute, SpotPlacesTouchExactlyTheirFourCells) {
    const int walls[][2] = {{0, 5}, {1, 5}, {29, 12}, {28, 29}, {15, 29}, {14, 1}, {7, 7}};
    for (const auto& wall : walls) {
        fillMap(CellDirty);
        setCell(wall[0], wall[1], CellWall);
        for (int i = 1; i < GroundRoute::kSpan; ++i) {
            for (int j = 1; j < GroundRoute::kSpan; ++j) {
                const bool covers = (wall[0] == i - 1 || wall[0] == i) && (wall[1] == j - 1 || wall[1] == j);
                ASSERT_EQ(stageMap->isBlocked(autopilot::spotX(i), autopilot::spotY(j)), covers)
                    << "wall (" << wall[0] << ", " << wall[1] << ") spot (" << i << ", " << j << ")";
                EXPECT_EQ(autopilot::spotOf(autopilot::spotX(i), autopilot::spotY(j)), j * GroundRoute::kSpan + i);
            }
        }
    }
}

// The spots along the edges lie where the field lets Tomeri stand (or the
// pilot would press toward a place she can never reach).
TEST_F(AutopilotRoute, EdgeSpotsLieInsideTheField) {
    fillMap(CellClean);
    player->m_x = 240, player->m_y = 240;
    player->Move(-1000, 0);
    EXPECT_DOUBLE_EQ(player->m_x, autopilot::spotX(1));
    player->Move(1000, 0);
    EXPECT_DOUBLE_EQ(player->m_x, autopilot::spotX(GroundRoute::kSpan - 1));
    player->Move(0, 1000);
    EXPECT_GE(player->m_y, autopilot::spotY(GroundRoute::kSpan - 1));
    player->Move(0, -1000);
    EXPECT_LE(player->m_y, autopilot::spotY(1));
}

// The broom at a spot's place cleans that spot's four cells and nothing else.
TEST_F(AutopilotRoute, BroomAtASpotCleansItsFourCells) {
    const int spots[][2] = {{1, 2}, {29, 29}, {15, 10}, {1, 29}, {29, 2}};
    for (const auto& spot : spots) {
        fillMap(CellDirty);
        player->m_x = autopilot::spotX(spot[0]);
        player->m_y = autopilot::spotY(spot[1]);
        EXPECT_EQ(player->PaintFootprint(CellClean), 4) << spot[0] << ", " << spot[1];
        for (int column = spot[0] - 1; column <= spot[0]; ++column)
            for (int row = spot[1] - 1; row <= spot[1]; ++row) EXPECT_EQ(stageMap->cell(column, row), CellClean);
    }
}

TEST_F(AutopilotRoute, SweepsStandingWhenNoDirtIsLeft) {
    fillMap(CellClean);
    player->m_x = 240, player->m_y = 300;
    GroundRoute route;
    EXPECT_EQ(route.sweepMask(player->m_x, player->m_y, 0), kZ);
    EXPECT_EQ(route.target(), -1);
}

// Far from dirt she walks (no broom, faster); next to it she sweeps.
TEST_F(AutopilotRoute, WalksOverCleanGroundAndSweepsAtTheDirt) {
    fillMap(CellClean);
    setCell(20, 10, CellDirty);
    GroundRoute route;
    player->m_x = 60, player->m_y = 408;
    const std::uint32_t far = route.sweepMask(player->m_x, player->m_y, 0);
    EXPECT_EQ(far & kZ, 0u) << "no broom over clean ground";
    EXPECT_NE(far & (kRight | kUp), 0u) << "on the way to the dirt";
    EXPECT_EQ(far & (kLeft | kDown), 0u);
    player->m_x = autopilot::spotX(20), player->m_y = autopilot::spotY(11);
    EXPECT_EQ(route.sweepMask(player->m_x, player->m_y, 0) & kZ, kZ);
    EXPECT_EQ(stageMap->isBlocked(player->m_x, player->m_y), false);
}

// A wall across the field with one gap at its left end: the dirt behind it is
// reached through the gap, and the whole field comes clean.
TEST_F(AutopilotRoute, ReachesDirtBehindAWallThroughItsGap) {
    fillMap(CellClean);
    for (int column = 3; column < StageMap::kColumns; ++column) setCell(column, 12, CellWall);
    for (int column = 20; column < 26; ++column) setCell(column, 5, CellDirty);
    player->m_x = 400, player->m_y = 400;
    GroundRoute route;
    const int passes = sweepAll(route, 2000);
    EXPECT_LT(passes, 2000) << "dirt left: " << stageMap->countCells(CellDirty);
}

// A banned target is left alone until its ban runs out.
TEST_F(AutopilotRoute, BannedDirtWaitsForItsBanToEnd) {
    fillMap(CellClean);
    setCell(5, 5, CellDirty);
    setCell(25, 25, CellDirty);
    player->m_x = autopilot::spotX(6), player->m_y = autopilot::spotY(8);
    GroundRoute route;
    route.sweepMask(player->m_x, player->m_y, 0);
    const int nearTarget = route.target();
    route.banTarget(0, 100);
    route.sweepMask(player->m_x, player->m_y, 50);
    EXPECT_NE(route.target(), nearTarget);
    route.banTarget(50, 0);  // forget the far one at once
    route.sweepMask(player->m_x, player->m_y, 100);
    EXPECT_EQ(route.target(), nearTarget);
}

}  // namespace
