// Where Tomeri sweeps next. The broom cleans the 2 x 2 cells under her feet,
// and a foot standing anywhere in a 16 x 16 band touches exactly the same
// four cells, so the ground is walked as a grid of such bands ("spots"):
// spot (i, j) covers columns i-1, i and rows j-1, j. A breadth-first search
// over the spots that touch no wall finds the nearest dirt by walking
// distance, around lanterns, trees and buildings.
#pragma once
#include <array>
#include <cstdint>

namespace autopilot {

class GroundRoute {
public:
    static constexpr int kSpan = 30;  // spots per side (index 0 and row 0..1 are never usable)

    // The buttons that sweep toward the chosen dirt (the sweep button always held),
    // from the feet at (x, y) over the current stage map. `worldFrame` times the bans.
    std::uint32_t sweepMask(double x, double y, int worldFrame);
    // Keeps the broom away from the current target for a while (something
    // dangerous stands on it); the next call picks other dirt.
    void banTarget(int worldFrame, int frames);
    // A new stage: forget targets and bans.
    void reset();
    int target() const { return target_; }

private:
    void search(int from);
    int chooseTarget(int worldFrame) const;
    int nextStep(int from, int to) const;

    int target_ = -1;
    std::array<int, kSpan * kSpan> distance_{};
    std::array<int, kSpan * kSpan> parent_{};
    std::array<int, kSpan * kSpan> bannedUntil_{};
};

// The feet position at the middle of spot (i, j), held inside the field.
double spotX(int i);
double spotY(int j);
// The spot a foot at (x, y) stands in.
int spotOf(double x, double y);

}  // namespace autopilot
