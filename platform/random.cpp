// MT19937 with the classic 69069 seeding. Replays depend on every bit here.
#include "platform/random.h"

namespace platform {
namespace {

constexpr int kShift = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
// The seed the classic code falls back to when nobody seeded.
constexpr std::uint32_t kDefaultSeed = 4357;

}  // namespace

void Mt19937::seedClassic(std::uint32_t seed) {
    // mended: a zero seed left the whole state zero, from which the twister
    // draws nothing but zeros, and every draw-until-different loop (the
    // puppeteer's choice of a corner) never ended. Seed 0 is the stage
    // loader's own draw and a replay's recorded value alike; it now seeds as
    // an unseeded generator does. Every other seed is untouched.
    if (seed == 0) seed = kDefaultSeed;
    mt_[0] = seed;
    for (int i = 1; i < kStateSize; ++i) mt_[i] = 69069u * mt_[i - 1];
    index_ = kStateSize;
}

void Mt19937::seedReference(std::uint32_t seed) {
    mt_[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        mt_[i] = 1812433253u * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + std::uint32_t(i);
    index_ = kStateSize;
}

void Mt19937::twist() {
    for (int i = 0; i < kStateSize; ++i) {
        const std::uint32_t y = (mt_[i] & kUpperMask) | (mt_[(i + 1) % kStateSize] & kLowerMask);
        mt_[i] = mt_[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    index_ = 0;
}

std::uint32_t Mt19937::next() {
    if (index_ > kStateSize) seedClassic(kDefaultSeed);
    if (index_ >= kStateSize) twist();
    std::uint32_t y = mt_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int Mt19937::nextUpTo(int maxInclusive) {
    const std::int64_t u = next();
    const std::int64_t range = std::int64_t(maxInclusive) + 1;
    // Signed product and arithmetic shift: floor(u * range / 2^32) for every range.
    return int((u * range) >> 32);
}

Mt19937& gameRandom() {
    static Mt19937 generator;
    return generator;
}

void seedRand(std::uint32_t seed) { gameRandom().seedClassic(seed); }

int getRand(int maxInclusive) { return gameRandom().nextUpTo(maxInclusive); }

}  // namespace platform
