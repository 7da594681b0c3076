#include "ground_route.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "buttons.h"
#include "world/stage_map.h"

namespace autopilot {
namespace {

constexpr int kUnreached = -1;
// Walking one spot further is worth this many dirty cells under the broom:
// a spot with four dirty cells beats a single cell two spots nearer.
constexpr double kStepsPerCell = 0.6;

int index(int i, int j) { return j * GroundRoute::kSpan + i; }

bool inGrid(int column, int row) {
    return column >= 0 && column < StageMap::kColumns && row >= 0 && row < StageMap::kRows;
}

// A foot in the spot touches no wall (cells outside the grid never block).
bool walkable(int i, int j) {
    if (i < 1 || i >= GroundRoute::kSpan || j < 1 || j >= GroundRoute::kSpan) return false;
    for (int column = i - 1; column <= i; ++column)
        for (int row = j - 1; row <= j; ++row)
            if (inGrid(column, row) && stageMap->cell(column, row) == CellWall) return false;
    return true;
}

int dirtUnder(int i, int j) {
    int dirt = 0;
    for (int column = i - 1; column <= i; ++column)
        for (int row = j - 1; row <= j; ++row)
            if (inGrid(column, row) && stageMap->cell(column, row) == CellDirty) ++dirt;
    return dirt;
}

}  // namespace

std::uint32_t towards(double x, double y, double tx, double ty, double slack) {
    std::uint32_t mask = 0;
    if (tx - x > slack) mask |= kRight;
    if (x - tx > slack) mask |= kLeft;
    if (ty - y > slack) mask |= kDown;
    if (y - ty > slack) mask |= kUp;
    return mask;
}

// The field holds Tomeri's feet within x 20..460 and y 16..480.
double spotX(int i) { return std::clamp(16.0 * i, 20.0, 460.0); }
double spotY(int j) { return std::min(16.0 * j + 8, 480.0); }

int spotOf(double x, double y) {
    const int i = std::clamp(int(std::floor((x + 8) / 16)), 1, GroundRoute::kSpan - 1);
    const int j = std::clamp(int(std::floor(y / 16)), 1, GroundRoute::kSpan - 1);
    return index(i, j);
}

void GroundRoute::reset() {
    target_ = -1;
    bannedUntil_.fill(0);
}

void GroundRoute::banTarget(int worldFrame, int frames) {
    if (target_ < 0) return;
    bannedUntil_[std::size_t(target_)] = worldFrame + frames;
    target_ = -1;
}

void GroundRoute::search(int from) {
    distance_.fill(kUnreached);
    parent_.fill(-1);
    std::array<int, kSpan * kSpan> queue{};
    int head = 0, tail = 0;
    distance_[std::size_t(from)] = 0;
    queue[std::size_t(tail++)] = from;
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    while (head < tail) {
        const int spot = queue[std::size_t(head++)];
        const int i = spot % kSpan, j = spot / kSpan;
        for (const auto& step : kSteps) {
            const int ni = i + step[0], nj = j + step[1];
            if (!walkable(ni, nj) || distance_[std::size_t(index(ni, nj))] != kUnreached) continue;
            distance_[std::size_t(index(ni, nj))] = distance_[std::size_t(spot)] + 1;
            parent_[std::size_t(index(ni, nj))] = spot;
            queue[std::size_t(tail++)] = index(ni, nj);
        }
    }
}

int GroundRoute::chooseTarget(int worldFrame) const {
    int best = -1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int spot = 0; spot < kSpan * kSpan; ++spot) {
        if (distance_[std::size_t(spot)] == kUnreached || bannedUntil_[std::size_t(spot)] > worldFrame) continue;
        const int dirt = dirtUnder(spot % kSpan, spot / kSpan);
        if (dirt == 0) continue;
        const double cost = distance_[std::size_t(spot)] - kStepsPerCell * dirt;
        if (cost < bestCost) bestCost = cost, best = spot;
    }
    return best;
}

// The first spot after `from` on the way to `to`.
int GroundRoute::nextStep(int from, int to) const {
    int step = to;
    while (parent_[std::size_t(step)] >= 0 && parent_[std::size_t(step)] != from) step = parent_[std::size_t(step)];
    return step;
}

std::uint32_t GroundRoute::sweepMask(double x, double y, int worldFrame) {
    const int here = spotOf(x, y);
    search(here);
    const bool keep = target_ >= 0 && distance_[std::size_t(target_)] != kUnreached &&
                      dirtUnder(target_ % kSpan, target_ / kSpan) > 0;
    if (!keep) target_ = chooseTarget(worldFrame);
    if (target_ < 0) return kZ;
    const int step = target_ == here ? here : nextStep(here, target_);
    const std::uint32_t directions = towards(x, y, spotX(step % kSpan), spotY(step / kSpan));
    // Over clean ground she walks (5 pixels a frame instead of 3): the fuzzballs
    // keep throwing dirt, and on a wide clean court the walk to it is what counts.
    const bool dirtClose = dirtUnder(here % kSpan, here / kSpan) > 0 || dirtUnder(step % kSpan, step / kSpan) > 0;
    return dirtClose ? kZ | directions : directions;
}

}  // namespace autopilot
