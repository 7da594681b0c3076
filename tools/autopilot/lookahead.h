// Looking ahead by playing ahead. The game is deterministic and all of it
// lives in this one process, so a forked copy of the process is an exact copy
// of the world: the copy plays a trial plan for a few dozen frames, drawing
// nothing, and reports how it went through a pipe before it vanishes. The
// real run never sees the copy; it only learns which buttons are safe.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace autopilot {

// What a trial plays: `first` held for `firstFrames` world frames, then the
// sweeping route again or the same buttons held on. The barrier button in `first` is pressed on the first pass only.
enum class Continuation : std::uint8_t { Sweep, Hold };
struct Plan {
    std::uint32_t first = 0;
    int firstFrames = 0;
    Continuation then = Continuation::Sweep;
};

struct Outcome {
    bool hit = false;        // a life was lost within the horizon
    int hitFrame = 0;        // world frames until the hit
    bool cleared = false;    // the ground came clean within the horizon
    int dirtLeft = 0;        // dirty cells at the end
};

// The buttons `plan` holds `elapsed` world frames after it began; `firstPass`
// is true only on the pass it began (the barrier is a fresh press there).
std::uint32_t planMask(const Plan& plan, int elapsed, bool firstPass, const std::function<std::uint32_t()>& sweepMask);

// Runs in the copy. The steering code calls `trialMask` on every pass while
// `inTrial()`; it reports and ends the copy when the trial is over.
bool inTrial();
std::uint32_t trialMask(const std::function<std::uint32_t()>& sweepMask);

// A plan that takes over at world frame `start` (the player's age): a pilot
// that reacts late has decided plans that are not yet in effect.
struct TimedPlan {
    int start = 0;
    Plan plan;
};

// Runs a trial of `plan` over `horizon` world frames. In the real run this
// returns true with the outcome filled in. In the copy it returns false,
// the copy now being in trial mode: the caller goes straight on to
// `trialMask` for the buttons of the current pass.
bool runTrial(const Plan& plan, int horizon, Outcome& outcome);
// The same for a late pilot: `decided` (oldest first, the first one already in
// effect) is played as it was decided, and `plan` takes over `delay` world
// frames from now, to be judged over `horizon` frames after that.
bool runDelayedTrial(const std::vector<TimedPlan>& decided, const Plan& plan, int delay, int horizon,
                     Outcome& outcome);

}  // namespace autopilot
