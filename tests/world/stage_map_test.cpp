// The ground: preparing a stage, painting cells, the wall test and the cleaning rate.
#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace {

// Checks the stage grid by writing cell codes straight into it and comparing what comes back from
// preparing, painting, wall testing and counting. The fixture resets the map and game state before
// each test, so no paint carries over between tests, only between the steps of one. Order matters
// inside a test: prepare() turns hidden-dirt codes into dirt plus a spot flag before painting can
// find them, and updateCleaning() refreshes the counts that the rate and the markers rest on.
class Ground : public worldtest::WorldTest {};

TEST_F(Ground, RateIsCleanCellsOverFloorCellsRoundedDown) {
    struct Case {
        int floor, clean, rate;
    };
    // The division drops the fraction: 2 of 3 is 66.67, giving 66. The 900 case has no wall at
    // all, and 7 with 0 clean gives a plain zero.
    for (const Case c : {Case{100, 33, 33}, Case{3, 2, 66}, Case{900, 900, 100}, Case{7, 0, 0}}) {
        // Walls first, so floor left by a longer case before this one isn't counted.
        fillMap(CellWall);
        for (int i = 0; i < c.floor; ++i) stageMap->cells[i] = i < c.clean ? CellClean : CellDirty;
        stageMap->prepare(0, 1);
        state_.updateCleaning();
        EXPECT_EQ(state_.cleanableCells, c.floor);
        EXPECT_EQ(state_.cleaningRate(), c.rate) << c.floor << " floor, " << c.clean << " clean";
    }
}

TEST_F(Ground, StageIsCompleteOnlyWithoutDirtAndOutsideTheStaffRoll) {
    fillMap(CellClean);
    setCell(4, 4, CellWall);
    EXPECT_TRUE(state_.updateCleaning());
    // 30 x 30 cells less the one wall; walls count neither as clean nor as cleanable.
    EXPECT_EQ(state_.cleanedCells, 899);
    state_.staffRollStage = true;
    EXPECT_FALSE(state_.updateCleaning());
    // Cleared again so that the dirty cell alone accounts for the last result.
    state_.staffRollStage = false;
    setCell(5, 5, CellDirty);
    EXPECT_FALSE(state_.updateCleaning());
}

TEST_F(Ground, PrepareTurnsCodeThreeIntoArmedHiddenSpots) {
    fillMap(CellClean);
    setCell(3, 4, CellDirtyHidden);
    stageMap->prepare(1, 0);
    EXPECT_TRUE(stageMap->hiddenSpotsArmed);
    EXPECT_EQ(stageMap->cell(3, 4), CellDirty);
    // Spots are stored row by row like the cells: row 4, column 3 is index 123.
    EXPECT_EQ(stageMap->hiddenSpots[4 * 30 + 3], 1);
    EXPECT_EQ(stageMap->countCells(CellClean), 899);  // only Extra's first stage starts all dirty
}

TEST_F(Ground, ExtraFirstStageStartsEntirelyDirty) {
    fillMap(CellClean);
    setCell(0, 1, CellWall);
    stageMap->prepare(4, 0);
    EXPECT_EQ(stageMap->countCells(CellDirty), 899);
    EXPECT_EQ(stageMap->cell(0, 1), CellWall);
    // The first prepare() left dirt behind, so the clean ground must be laid again.
    fillMap(CellClean);
    stageMap->prepare(4, 1);
    EXPECT_EQ(stageMap->countCells(CellClean), 900);
}

TEST_F(Ground, WallsArePaintedOnlyWhenForced) {
    setCell(2, 2, CellWall);
    // Pixel 40 / 16 is 2, so this aims at the wall in column 2, row 2; 0 reports that nothing
    // changed.
    EXPECT_EQ(stageMap->paintCell(40, 40, CellClean, false), 0);
    EXPECT_EQ(stageMap->cell(2, 2), CellWall);
    EXPECT_EQ(stageMap->paintCell(40, 40, CellDirty, true), 1);
    EXPECT_EQ(stageMap->cell(2, 2), CellDirty);
}

TEST_F(Ground, HiddenSpotIsFoundByTheFirstChange) {
    setCell(2, 2, CellDirtyHidden);
    stageMap->prepare(0, 1);
    EXPECT_EQ(stageMap->paintCell(40, 40, CellDirty, false), 0);  // same code: the spot stays
    EXPECT_EQ(stageMap->hiddenSpots[2 * 30 + 2], 1);
    // -1 reports a found spot in place of the usual 1. The find uses the spot up, so the next
    // change here returns 1.
    EXPECT_EQ(stageMap->paintCell(40, 40, CellClean, false), -1);
    EXPECT_EQ(stageMap->hiddenSpots[2 * 30 + 2], 0);
    EXPECT_EQ(stageMap->paintCell(40, 40, CellDirty, false), 1);
}

TEST_F(Ground, DisarmedSpotsStayForLater) {
    setCell(2, 2, CellDirtyHidden);
    stageMap->prepare(0, 1);
    stageMap->hiddenSpotsArmed = false;
    EXPECT_EQ(stageMap->paintCell(40, 40, CellClean, false), 1);
    EXPECT_EQ(stageMap->hiddenSpots[2 * 30 + 2], 1);
    stageMap->hiddenSpotsArmed = true;
    // The cell is clean by now, so dirt counts as a change: soiling a cell finds a spot just as
    // cleaning does.
    EXPECT_EQ(stageMap->paintCell(40, 40, CellDirty, false), -1);
}

TEST_F(Ground, PaintTruncatesTowardZero) {
    fillMap(CellDirty);
    EXPECT_EQ(stageMap->paintCell(-5, 40, CellClean, false), 1);  // -5 / 16 is column 0
    EXPECT_EQ(stageMap->cell(0, 2), CellClean);
    // -16 / 16 is -1, the first column off the grid, while 480 / 16 is 30, one past the last index
    // 29.
    EXPECT_EQ(stageMap->paintCell(-16, 40, CellClean, false), 0);
    EXPECT_EQ(stageMap->paintCell(480, 40, CellClean, false), 0);
    EXPECT_EQ(stageMap->paintCell(40, 480, CellClean, false), 0);
    EXPECT_EQ(stageMap->paintCell(479.9, 479.9, CellClean, false), 1);
    EXPECT_EQ(stageMap->cell(29, 29), CellClean);
}

TEST_F(Ground, WallTestLooksAtTwoColumnsAndTwoRows) {
    // x = 20, y = 40: columns (12/16, 28/16) = 0 and 1, rows 2 and 1.
    struct Case {
        int column, row;
        bool blocked;
    };
    for (const Case c : {Case{0, 2, true}, Case{1, 2, true}, Case{0, 1, true}, Case{1, 1, true}, Case{2, 2, false},
                         Case{0, 3, false}, Case{1, 0, false}}) {
        // Removes the previous case's wall, leaving a single one to cause the result.
        fillMap(CellDirty);
        setCell(c.column, c.row, CellWall);
        EXPECT_EQ(stageMap->isBlocked(20, 40), c.blocked) << c.column << "," << c.row;
    }
}

TEST_F(Ground, WallTestTruncatesAndIgnoresCellsOffTheGrid) {
    fillMap(CellWall);
    EXPECT_FALSE(stageMap->isBlocked(-100, -100));
    EXPECT_FALSE(stageMap->isBlocked(600, 600));
    // x = 7.9: (7 - 8) / 16 = 0 toward zero, so column 0 counts.
    fillMap(CellDirty);
    setCell(0, 5, CellWall);
    EXPECT_TRUE(stageMap->isBlocked(7.9, 5 * 16 + 0.5));
    // y = -0.5 gives row 0 and row -1; only row 0 is tested.
    setCell(0, 0, CellWall);
    EXPECT_TRUE(stageMap->isBlocked(4, -0.5));
    // -16 / 16 is row -1, so both rows lie above the grid and the wall at (0, 0) is missed.
    EXPECT_FALSE(stageMap->isBlocked(4, -16));
}

TEST_F(Ground, MarkersStartAt95PercentInStagePlayOnly) {
    fillMap(CellClean);
    for (int i = 0; i < 6; ++i) stageMap->cells[i] = CellDirty;  // 894 / 900 = 99 %
    state_.updateCleaning();
    state_.cleanableCells = 900;
    player->m_age = 300;
    state_.mode = int(GameMode::Pause);
    stageMap->drawMarkers();
    // The rate is already high enough here; only the mode holds the markers back.
    EXPECT_EQ(state_.markerStartFrame, 0);
    state_.mode = int(GameMode::StagePlay);
    stageMap->drawMarkers();
    EXPECT_EQ(state_.markerStartFrame, 300);
    fillMap(CellDirty);
    // Back to zero, or the 300 from before would hide whether a start was recorded.
    state_.markerStartFrame = 0;
    state_.updateCleaning();
    stageMap->drawMarkers();
    EXPECT_EQ(state_.markerStartFrame, 0);
}

}  // namespace
