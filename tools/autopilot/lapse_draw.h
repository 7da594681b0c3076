// The human-like pilot's own chances: whether a decision lapses (it sweeps on
// without looking) and how long it lingers on the title. Its own generator,
// seeded from the command line, so the game's draws are never touched.
#pragma once
#include <cstdint>
#include <random>

namespace autopilot {

class LapseDraw {
public:
    LapseDraw(std::uint32_t seed, double rate) : generator_(seed), rate_(rate) {}

    // True on about `rate` of the calls.
    bool lapses() { return unit() < rate_; }
    // A whole number from 0 to `limit` - 1.
    int below(int limit) { return int(unit() * limit); }

private:
    // A uniform draw in [0, 1) from 24 bits: the same on every platform.
    double unit() { return double(generator_() >> 8) / double(1u << 24); }

    std::mt19937 generator_;
    double rate_;
};

}  // namespace autopilot
