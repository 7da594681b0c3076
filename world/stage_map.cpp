/*
 * Holds the ground grid of the stage, answers wall and cleaning questions about it, and draws the
 * background, dirt and markers. prepare() has to run after the cells are loaded, because it splits
 * code 3 into plain dirt and a hidden-spot flag, and the counting and drawing here know only dirt,
 * wall and clean. The player's age is the clock for fades, blinking and scenery, so the times
 * stored in game are compared on that scale.
 */
#include "world/stage_map.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "bosses/kasrin_ex.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "world/draw_queue.h"
#include "world/stage_loader.h"

StageMap* stageMap = nullptr;

namespace {

constexpr int kMarkerRate = 95;       // markers point at the last dirt from this cleaning rate on
constexpr int kSteadyMarkerStage = 5; // on this stage the markers do not blink
constexpr int kDirtFadeFrames = 60;

// Truncates toward zero; points far off the field give a cell no grid has.
int cellIndexOf(double coordinate) {
    // Written as a negated range test so that NaN is turned away too, before the conversion to
    // int.
    if (!(coordinate > -1e6 && coordinate < 1e6)) return -1000;
    // Coordinates between -16 and 0 therefore land in cell 0, not in cell -1.
    return int(coordinate) / StageMap::kCellSize;
}

bool insideGrid(int column, int row) {
    return column >= 0 && column < StageMap::kColumns && row >= 0 && row < StageMap::kRows;
}

int playerAge() { return player ? player->m_age : 0; }

}  // namespace

void StageMap::prepare(int difficulty, int stage) {
    hiddenSpotsArmed = true;
    const bool allDirty = difficulty == 4 && stage == 0;
    for (int i = 0; i < kCellCount; ++i) {
        // The flag must be taken before the next line rewrites code 3 as plain dirt.
        hiddenSpots[i] = cells[i] == CellDirtyHidden;
        if (cells[i] == CellDirtyHidden) cells[i] = CellDirty;
        if (allDirty && cells[i] == CellClean) cells[i] = CellDirty;
    }
    if (game) game->cleanableCells = kCellCount - countCells(CellWall);
}

int StageMap::paintCell(double x, double y, int code, bool force) {
    const int column = cellIndexOf(x), row = cellIndexOf(y);
    if (!insideGrid(column, row)) return 0;
    std::uint8_t& target = cells[row * kColumns + column];
    if (!force && target == CellWall) return 0;
    // Painting the same code again returns before the hidden spot is looked at, so only a real
    // change can uncover it.
    if (target == code) return 0;
    target = std::uint8_t(code);
    std::uint8_t& spot = hiddenSpots[row * kColumns + column];
    // While the spots are not armed the flag is kept, so a later change can still uncover it.
    if (!spot || !hiddenSpotsArmed) return 1;
    spot = 0;
    return -1;
}

// Checks the columns 8 pixels left and right of x, in the foot's row and the row above. For (100,
// 200) these are columns 5 and 6 in rows 12 and 11. Cells outside the grid do not block.
bool StageMap::isBlocked(double x, double y) const {
    if (!(x > -1e6 && x < 1e6 && y > -1e6 && y < 1e6)) return false;
    const int whole = int(x), row = int(y) / kCellSize;
    const int columns[2] = {(whole - 8) / kCellSize, (whole + 8) / kCellSize};
    for (int column : columns)
        for (int r : {row, row - 1})
            if (insideGrid(column, r) && cell(column, r) == CellWall) return true;
    return false;
}

int StageMap::countCells(int code) const { return int(std::count(cells.begin(), cells.end(), code)); }

// Recounts the clean cells and returns true when no dirt is left. Without a map it returns true as
// well, but on the staff roll never.
bool CGame::updateCleaning() {
    cleanedCells = stageMap ? stageMap->countCells(CellClean) : 0;
    const bool anyDirt = stageMap && stageMap->countCells(CellDirty) > 0;
    return !anyDirt && !staffRollStage;
}

void StageMap::drawDirt() const {
    if (!game || !game->drawThisFrame) return;
    // Alpha climbs to 128 and stays there, so the background keeps showing through the dirt; at
    // age 30 it is 64.
    anim::applyBlend(int(AnimBlend::Alpha), std::min(playerAge(), kDirtFadeFrames) * 128 / kDirtFadeFrames);
    auto notDirt = [this](int column, int row) { return cell(column, row) != CellDirty; };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (cell(c, r) != CellDirty) continue;
            // One bit for each side without dirt: 1 above, 2 right, 4 below, 8 left. The field
            // border counts as such a side, and testing it first avoids reading outside the grid.
            // A cell whose only dirty neighbour is on the right gets 1 + 4 + 8 = 13.
            int edges = 0;
            if (r == 0 || notDirt(c, r - 1)) edges |= 1;
            if (c == kColumns - 1 || notDirt(c + 1, r)) edges |= 2;
            if (r == kRows - 1 || notDirt(c, r + 1)) edges |= 4;
            if (c == 0 || notDirt(c - 1, r)) edges |= 8;
            platform::drawGraph(c * kCellSize, r * kCellSize, game->images.edgeTiles[edges], false);
        }
    }
    anim::applyBlend(int(AnimBlend::None), 0);
}

void StageMap::drawMarkers() const {
    if (!game || game->mode != int(GameMode::StagePlay)) return;
    const int age = playerAge();
    // Zero stands for a clock not yet started; the frame that starts it draws no markers.
    if (game->markerStartFrame == 0) {
        if (game->cleaningRate() >= kMarkerRate) game->markerStartFrame = age;
        return;
    }
    // A 32-frame cycle: hidden in phases 0 to 15, shown in 16 to 31.
    const int phase = (age - game->markerStartFrame) % 32;
    if (phase < 16 && game->stage != kSteadyMarkerStage) return;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (cell(c, r) == CellDirty)
                platform::drawRectGraph(c * kCellSize, r * kCellSize - 13, 0, 0, 16, 16, game->images.markerImage, true,
                                        false);
}

namespace {

// The shrine with the sliding door: the door (shaking, then knocked flying by
// the intruder) and the building's upper part redrawn over ground sprites
// standing behind it.
void queueShrinePieces(int age) {
    // 0 means no break is set. A time still ahead makes the door shake; once it has passed, the
    // door flies.
    const int breakTime = IntruderBoss ? IntruderBoss->DoorBreakTime() : 0;
    int dx = 0, dy = 0, layer = LayerGround;
    double angle = 0;
    if (breakTime > 0 && breakTime < age) {
        dy = (age - breakTime) * 10;
        angle = (age - breakTime) * 0.5;
        layer = LayerBullets;
    } else if (breakTime > 0) {
        // Both remainders run through 0 to 4, so each offset stays within -2 to 2 pixels and
        // repeats every five frames.
        dx = (17 * age) % 5 - 2;
        dy = (289 * age) % 5 - 2;
    }
    // The broken door falls 10 pixels a frame: after 30 frames it is at 476 and still drawn, after
    // 31 it is no longer queued.
    if (176 + dy < 480) {
        AnimPlayer& door = drawQueue.pushImage(112 + dx, 176 + dy, layer, game->images.doorImage, false, 0);
        door.setSourceRect(0, 0, 64, 80);
        door.setAngle(angle);
    }
    AnimPlayer& building = drawQueue.pushImage(144, 176, LayerGround, game->stageImage, false, 0);
    building.setSourceRect(0, 0, 288, 176);
}

void drawKurvelaScenery(int age) {
    const int since = game->sceneryChangeTime;
    if (since == 0) return;
    // The backdrop gains one step of alpha a frame and is drawn without blending from 255 on.
    const int alpha = age - since;
    anim::applyBlend(alpha < 255 ? int(AnimBlend::Alpha) : int(AnimBlend::None), alpha);
    platform::drawGraph(0, 0, game->images.kurvelaBackdrop, false);
    anim::applyBlend(int(AnimBlend::None), 0);
}

}  // namespace

void StageMap::drawStageBackground() const {
    if (!game) return;
    const int age = playerAge();
    platform::drawGraph(0, 0, game->stageImage, true);
    // The scenery is chosen by the picture's path, not the stage number, and the first match wins.
    // This text matches both "Stage3_0" and "stage3_0".
    if (game->stageImagePath.find("tage3_0") != std::string::npos) {
        queueShrinePieces(age);
    } else if (game->stageImagePath.find("kurvela") != std::string::npos) {
        drawKurvelaScenery(age);
    } else if (game->staffRollStage) {
        AnimPlayer& shade = drawQueue.pushImage(240, 480, LayerOverlay, game->images.blackScreen, false, 480);
        // Darkens by one step a frame up to 128, so the picture stays visible behind the credits.
        shade.setBlend(int(AnimBlend::Alpha), std::min(age, 128));
    }
}
