// The ways out a pilot tries when sweeping on would cost a life, and how two
// trial outcomes compare. Shared by the course pilot and the human-like one.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "buttons.h"
#include "lookahead.h"

namespace autopilot {

// The evasive plans in order of preference, led by the moves closest to
// `wanted` (where the broom was heading); the barrier last.
std::vector<Plan> evasions(std::uint32_t wanted);

// Whether outcome `a` is better than `b`.
bool better(const Outcome& a, const Outcome& b);

// Sweeping on towards the broom's next dirt: what a pilot does while it is safe.
constexpr Plan kSweepingOn{kZ, 0, Continuation::Sweep};
// Sweeping on was unsafe this many decisions running: the dirt it wants lies
// under something dangerous, so it is left alone for this many frames.
constexpr int kUnsafeBeforeBan = 3;
constexpr int kBanFrames = 120;

// Plays `trial` for one plan and fills its outcome; false when the trial could not be played.
using PlanTrial = std::function<bool(const Plan&, Outcome&)>;

// The plan to take when sweeping on ends in `sweepingOutcome` (a hit): the
// first evasion that keeps Tomeri whole, else the best of them; the barrier
// only when `barrierReady`. The evasions come in order of preference, so the
// trials stop at the first safe one. False when a trial could not be played.
bool chooseEvasion(const Outcome& sweepingOutcome, std::uint32_t wanted, bool barrierReady, const PlanTrial& trial,
                   Plan& chosen);

}  // namespace autopilot
