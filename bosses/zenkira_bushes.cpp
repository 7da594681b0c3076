/*
 * Keeps the bushes' state in one shared array, from reset through cutting to drawing. ResetBushes
 * has to run first, since the array starts with nothing standing. BushCut then clears intact and
 * stamps cutFrame, from which QueueBushes derives the blink.
 */
#include "bosses/zenkira_bushes.h"

#include "app/game.h"
#include "objects/player.h"
#include "world/draw_queue.h"
#include "world/stage_map.h"

std::array<Bush, kBushCount> bushes{};

namespace {
constexpr int kBushX[kBushCount] = {280, 296, 312};
constexpr int kBushY[kBushCount] = {96, 240, 384};
constexpr int kBlinkPeriod = 8;  // 4 frames shown, 4 hidden
}  // namespace

void ResetBushes(int stage) {
    for (int i = 0; i < kBushCount; ++i) {
        Bush& bush = bushes[std::size_t(i)];
        bush.x = kBushX[i];
        bush.y = kBushY[i];
        bush.intact = stage == kBushStage;
        // Cut long ago: a missing bush never blinks.
        bush.cutFrame = -kBushBlinkFrames;
    }
}

bool BushCut(int index, int x, int y, double vx, double vy) {
    Bush& bush = bushes[std::size_t(index)];
    if (!bush.intact) return false;
    // Only position and direction count, not the dash's length: a vertical dash at x = 300 cuts
    // all three overlapping columns, a horizontal one at y = 220 only the middle bush.
    const bool acrossColumn = bush.x - kBushHalfWidth < x && x < bush.x + kBushHalfWidth && vy != 0;
    const bool acrossRow = bush.y - kBushHeight < y && y < bush.y && vx != 0;
    if (!acrossColumn && !acrossRow) return false;
    bush.intact = false;
    // Its ground, walls included, becomes dirt to sweep (a hidden spot there is simply used up).
    if (stageMap) {
        for (int cy = bush.y - kBushHeight; cy < bush.y; cy += StageMap::kCellSize)
            for (int cx = bush.x - kBushHalfWidth; cx < bush.x + kBushHalfWidth; cx += StageMap::kCellSize)
                stageMap->paintCell(cx, cy, CellDirty, true);
        // Counted after painting, because walls turned to dirt raise the total.
        if (game) game->cleanableCells = StageMap::kCellCount - stageMap->countCells(CellWall);
    }
    bush.cutFrame = player ? player->m_age : 0;
    return true;
}

// Also true after a reset for another stage, so cutAfterDash first checks that a bush was cut.
bool AllBushesCut() {
    for (const Bush& bush : bushes)
        if (bush.intact) return false;
    return true;
}

void QueueBushes(int age) {
    if (!game) return;
    for (const Bush& bush : bushes) {
        const int since = age - bush.cutFrame;
        // Without since >= 0, a negative remainder would pass the last test.
        const bool blinking = since >= 0 && since < kBushBlinkFrames && since % kBlinkPeriod < kBlinkPeriod / 2;
        if (bush.intact || blinking) drawQueue.pushImage(bush.x, bush.y, LayerGround, game->images.bushImage, false, 0);
    }
}
