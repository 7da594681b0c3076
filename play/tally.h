// The stage clear bonus: seven lines (four added, two multipliers, the
// total) built once when the tally opens, then shown line by line.
#pragma once
#include <array>
#include <string>

namespace tally {

enum class LineKind { Added, Multiplier, Total };

struct Line {
    int value = 0;     // points, or the factor x 100 for a multiplier
    std::string text;  // as drawDigits shows it
    int labelX = 0, labelY = 0;  // caption cell in the digit font picture
    LineKind kind = LineKind::Added;
};

// What the bonus is computed from.
struct Inputs {
    int stage = 0;
    int stageClock = 0;  // the player's age: frames played in the stage
    int itemsSinceMiss = 0;
    int itemsBanked = 0;
    int lives = 0;             // spare lives
    int bankedItemWorth = 0;   // points per banked item (by difficulty)
    int difficultyFactor = 0;  // x 100 (by difficulty)
};

struct Sheet {
    std::array<Line, 7> lines;
    int total = 0;
};

// The stage clock at which no time is left.
constexpr int kStageTimeLimit = 10859;

Sheet buildSheet(const Inputs& in);

}  // namespace tally
