// The one seeded generator of the game: MT19937 with the classic seeding that
// uses the multiplier 69069. Replays depend on its exact output, so it is our
// own code and never a standard-library distribution.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

class Mt19937 {
public:
    static constexpr int kStateSize = 624;

    // mt[0] = seed; mt[i] = 69069 * mt[i-1] (mod 2^32). Seed 0, whose state
    // would be all zeros, seeds as 4357 (the unseeded generator's seed).
    void seedClassic(std::uint32_t seed);
    // The reference initialisation (multiplier 1812433253); used to check
    // the twister itself against published outputs.
    void seedReference(std::uint32_t seed);
    // Next tempered 32-bit output.
    std::uint32_t next();
    // floor(u * (maxInclusive + 1) / 2^32) with u = next(), product in 64 bits.
    // maxInclusive = -1 gives 0 (one draw is still consumed).
    int nextUpTo(int maxInclusive);
    // Hash input for the simulation state report.
    const std::array<std::uint32_t, kStateSize>& state() const { return mt_; }
    int index() const { return index_; }

private:
    void twist();
    std::array<std::uint32_t, kStateSize> mt_{};
    int index_ = kStateSize + 1;
};

// The game's single generator (gameplay only; never touched while drawing).
Mt19937& gameRandom();
void seedRand(std::uint32_t seed);
// A random integer in [0, maxInclusive], as the game's helpers expect.
int getRand(int maxInclusive);

}  // namespace platform
