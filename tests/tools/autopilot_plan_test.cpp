// The buttons of an autopilot plan over time: the barrier is a fresh press on
// the plan's first pass only (held on, it would never fire again), the first
// buttons last their frames, and the continuation follows.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/autopilot/buttons.h"
#include "tools/autopilot/lookahead.h"

namespace {

using autopilot::Continuation;
using autopilot::kDown, autopilot::kLeft, autopilot::kUp, autopilot::kX, autopilot::kZ;

constexpr std::uint32_t kSweepRoute = kZ | kDown;  // what the sweeping route would press

struct PlanCase {
    const char* name;
    autopilot::Plan plan;
    int elapsed;
    bool firstPass;
    std::uint32_t expected;
};

TEST(AutopilotPlan, ButtonsFollowThePlanOverTime) {
    const PlanCase cases[] = {
        {"barrier pressed on the first pass", {kX, 1, Continuation::Sweep}, 0, true, kX},
        {"barrier not held on a later pass", {kX | kUp, 8, Continuation::Hold}, 3, false, kUp},
        {"first buttons held through their frames", {kZ | kLeft, 8, Continuation::Sweep}, 7, false, kZ | kLeft},
        {"sweeping route after the first frames", {kZ | kLeft, 8, Continuation::Sweep}, 8, false, kSweepRoute},
        {"held on after the first frames", {kLeft, 8, Continuation::Hold}, 20, false, kLeft},
        {"no first frames: the route at once", {kZ, 0, Continuation::Sweep}, 0, true, kSweepRoute},
    };
    for (const PlanCase& c : cases)
        EXPECT_EQ(autopilot::planMask(c.plan, c.elapsed, c.firstPass, [] { return kSweepRoute; }), c.expected)
            << c.name;
}

}  // namespace
