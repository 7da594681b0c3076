// The three azalea bushes of the swordswoman's garden. They stand on wall
// cells of her stage; a dash through a bush cuts it, turns its ground into
// dirt that must be swept, and cutting the last of the three drops an extra
// life. Cut bushes blink for a moment and are gone.
#pragma once
#include <array>

constexpr int kBushCount = 3;
constexpr int kBushStage = 3;         // stage index of the garden
constexpr int kBushHalfWidth = 40;    // a bush covers x - 40 .. x + 40
constexpr int kBushHeight = 48;       // and y - 48 .. y
constexpr int kBushBlinkFrames = 40;  // a cut bush blinks this long

struct Bush {
    int x = 0, y = 0;    // bottom centre of the picture
    bool intact = false;
    int cutFrame = 0;    // the player's age when it was cut
};

// The garden's bushes (only meaningful while the swordswoman is on her stage).
extern std::array<Bush, kBushCount> bushes;

// All cut and out of sight; on the garden stage all three standing again.
void ResetBushes(int stage);
// A dash at (x, y) (her x and centre y) with velocity (vx, vy): cuts bush i when
// the dash line crosses it. True when it was cut now.
bool BushCut(int index, int x, int y, double vx, double vy);
// True when no bush is left standing.
bool AllBushesCut();
// Queues the standing bushes and the blinking cut ones (age: the player's age).
void QueueBushes(int age);
