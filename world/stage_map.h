// The ground of a stage: 30 x 30 cells of 16 x 16 pixels covering the play
// field, each dirty floor, wall or clean floor, plus the hidden spots.
#pragma once
#include <array>
#include <cstdint>

enum CellCode : std::uint8_t {
    CellDirty = 0,
    CellWall = 1,
    CellClean = 2,
    CellDirtyHidden = 3,  // only in stage files: dirty floor with a hidden spot
};

class StageMap {
public:
    static constexpr int kColumns = 30;
    static constexpr int kRows = 30;
    static constexpr int kCellCount = kColumns * kRows;
    static constexpr int kCellSize = 16;

    std::array<std::uint8_t, kCellCount> cells{};
    std::array<std::uint8_t, kCellCount> hiddenSpots{};
    bool hiddenSpotsArmed = false;

    // After the cells were read from the stage file: hidden spots out of code
    // 3, the Extra first stage made all dirty, cleanableCells counted.
    void prepare(int difficulty, int stage);
    // Paints the cell under (x, y). Returns 1 when it changed, -1 when the
    // change uncovered an armed hidden spot, 0 otherwise.
    int paintCell(double x, double y, int code, bool force);
    // True when an object foot at (x, y) touches a wall.
    bool isBlocked(double x, double y) const;

    int cell(int column, int row) const { return cells[row * kColumns + column]; }
    int countCells(int code) const;

    // Dirt tiles over the background (fading in over the first second).
    void drawDirt() const;
    // The blinking markers over the last dirty cells; also starts their clock.
    void drawMarkers() const;
    // The stage picture and its extra pieces (shrine door, second Kurvela
    // backdrop, staff-roll darkening).
    void drawStageBackground() const;
};

// The one stage map (created by CreateWorldObjects).
extern StageMap* stageMap;
