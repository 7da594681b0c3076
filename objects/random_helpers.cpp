/*
 * Shapes integer draws from the platform generator into ranges; each helper consumes exactly one
 * draw.
 */
#include "objects/random_helpers.h"

#include "platform/random.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kAngleSteps = 6283183;  // the real helpers draw from [0, 6283183]
}  // namespace

int RandInt(int n) { return platform::getRand(n - 1); }

// For n = 3 the draw is 0 to 4, and subtracting 2 gives -2 to 2.
int RandSym(int n) { return platform::getRand(2 * n - 2) - (n - 1); }

double RandRealTo(double x) {
    const int r = platform::getRand(kAngleSteps);
    return r / 1000000.0 * x / kTwoPi;
}

double RandRealSym(double x) {
    const int r = platform::getRand(kAngleSteps);
    return r / 1000000.0 * (2 * x) / kTwoPi - x;
}
