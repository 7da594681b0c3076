// The ways out a pilot tries when sweeping on would cost a life, and how two
// trial outcomes compare. Shared by the course pilot and the human-like one.
#pragma once
#include <cstdint>
#include <vector>

#include "lookahead.h"

namespace autopilot {

// The evasive plans in order of preference, led by the moves closest to
// `wanted` (where the broom was heading); the barrier last.
std::vector<Plan> evasions(std::uint32_t wanted);

// Whether outcome `a` is better than `b`.
bool better(const Outcome& a, const Outcome& b);

}  // namespace autopilot
