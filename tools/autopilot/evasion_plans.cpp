#include "evasion_plans.h"

#include <algorithm>

#include "buttons.h"

namespace autopilot {
namespace {

// An evasive plan holds its first buttons this long before it goes on.
constexpr int kEvasionFrames = 8;

}  // namespace

// The evasive plans in order of preference: sweeping ones first (they clean
// while they dodge), then the faster walking ones, each group led by the
// moves closest to `wanted` (where the broom was heading); plans that keep
// their buttons held after the first frames next, the barrier last.
std::vector<Plan> evasions(std::uint32_t wanted) {
    std::vector<std::uint32_t> moves = {kUp,         kDown,        kLeft,         kRight,
                                        kUp | kLeft, kUp | kRight, kDown | kLeft, kDown | kRight};
    const auto shared = [wanted](std::uint32_t move) {
        const std::uint32_t opposite = ((wanted & kUp) ? kDown : 0) | ((wanted & kDown) ? kUp : 0) |
                                       ((wanted & kLeft) ? kRight : 0) | ((wanted & kRight) ? kLeft : 0);
        return __builtin_popcount(move & wanted) - __builtin_popcount(move & opposite);
    };
    std::stable_sort(moves.begin(), moves.end(), [&](auto a, auto b) { return shared(a) > shared(b); });
    std::vector<Plan> plans;
    for (const Continuation then : {Continuation::Sweep, Continuation::Hold}) {
        plans.push_back({kZ, kEvasionFrames, then});
        for (const std::uint32_t move : moves) plans.push_back({kZ | move, kEvasionFrames, then});
        for (const std::uint32_t move : moves) plans.push_back({move, kEvasionFrames, then});
    }
    plans.push_back({kX, 1, Continuation::Sweep});
    return plans;
}

// Better: no hit; then the ground cleared; then less dirt; a hit later rather than sooner.
bool better(const Outcome& a, const Outcome& b) {
    if (a.hit != b.hit) return !a.hit;
    if (a.hit) return a.hitFrame > b.hitFrame;
    if (a.cleared != b.cleared) return a.cleared;
    return a.dirtLeft < b.dirtLeft;
}

bool chooseEvasion(const Outcome& sweepingOutcome, std::uint32_t wanted, bool barrierReady, const PlanTrial& trial,
                   Plan& chosen) {
    chosen = kSweepingOn;
    Outcome best = sweepingOutcome;
    Outcome outcome;
    for (const Plan& plan : evasions(wanted)) {
        if ((plan.first & kX) && !barrierReady) continue;
        if (!trial(plan, outcome)) return false;
        if (better(outcome, best)) best = outcome, chosen = plan;
        if (!best.hit) break;
    }
    return true;
}

}  // namespace autopilot
