/*
 * Checks a random number generator against published outputs, its own state words and a first draw
 * worked out here by hand, then checks how draws are scaled to a range and that the game's shared
 * generator follows the classic seeding. Several tests run two generators from equal seeds and
 * compare them draw by draw, so both must consume one word per draw or they fall out of step. The
 * shared generator keeps its state between calls, so its test seeds it again before each
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/random.h"

using platform::Mt19937;

namespace {

// The tempering of one state word, written out independently of the generator.
std::uint32_t temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

TEST(Mt19937Test, ReferenceSeedingGivesThePublishedTenThousandthOutput) {
    Mt19937 generator;
    generator.seedReference(5489);
    std::uint32_t value = 0;
    // The state holds 624 words, so 10000 draws use it up sixteen times and end 16 words into the
    // next round: this tests the regeneration as well as the seeding.
    for (int i = 0; i < 10000; ++i) value = generator.next();
    EXPECT_EQ(value, 4123659995u);
}

TEST(Mt19937Test, ReferenceSeedingFirstOutputsMatchPublishedValues) {
    Mt19937 generator;
    generator.seedReference(5489);
    EXPECT_EQ(generator.next(), 3499211612u);
    EXPECT_EQ(generator.next(), 581869302u);
    EXPECT_EQ(generator.next(), 3890346734u);
}

TEST(Mt19937Test, ClassicSeedingFillsTheStateWith69069Powers) {
    Mt19937 generator;
    generator.seedClassic(1);
    EXPECT_EQ(generator.state()[0], 1u);
    EXPECT_EQ(generator.state()[1], 69069u);
    EXPECT_EQ(generator.state()[2], 475559465u);  // 69069^2 mod 2^32
    EXPECT_EQ(generator.state()[3], 2801775573u);  // 69069^3 mod 2^32
    generator.seedClassic(4357);
    EXPECT_EQ(generator.state()[1], 300933633u);  // 4357 * 69069
}

// A zero seed used to leave the state all zeros: every draw was 0, and a
// boss that draws until it gets another corner than its own walked on forever.
TEST(Mt19937Test, AZeroSeedStillDrawsEveryValue) {
    Mt19937 zero, fallback;
    zero.seedClassic(0);
    fallback.seedClassic(4357);
    EXPECT_EQ(zero.state()[1], 300933633u);  // as seed 4357
    int ones = 0;
    for (int i = 0; i < 64; ++i) {
        const int value = zero.nextUpTo(1);
        ones += value;
        EXPECT_EQ(value, fallback.nextUpTo(1)) << "draw " << i;
    }
    EXPECT_GT(ones, 0) << "a zero seed still draws only zeros";
    EXPECT_LT(ones, 64);
}

TEST(Mt19937Test, FirstOutputAfterClassicSeedComesFromTheTwistedState) {
    // Twist of word 0 by hand: y = upper(mt0) | lower(mt1); mt0 = mt397 ^ y>>1 ^ (odd ? A : 0).
    const std::uint32_t seed = 12345;
    // Word 0 is twisted from words 0, 1 and 397, so the first 398 words of the seeded state are
    // enough.
    std::uint32_t state[398];
    state[0] = seed;
    for (int i = 1; i < 398; ++i) state[i] = 69069u * state[i - 1];
    // Seed 12345 has a clear top bit and word 1 is 852656805, so y is 852656805; it is odd, which
    // brings in the XOR constant below.
    const std::uint32_t y = (state[0] & 0x80000000u) | (state[1] & 0x7FFFFFFFu);
    const std::uint32_t twisted = state[397] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);

    Mt19937 generator;
    generator.seedClassic(seed);
    EXPECT_EQ(generator.next(), temper(twisted));
    EXPECT_EQ(generator.index(), 1);
}

TEST(Mt19937Test, NextUpToScalesTheDrawByTheRange) {
    for (const int maxInclusive : {0, 1, 2, 99, 255, 1000000, 2147483647}) {
        Mt19937 a, b;
        a.seedClassic(777);
        b.seedClassic(777);
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t u = b.next();
            // The result is the top half of draw times range: for 99, a draw of 2^31 gives 50. The
            // range is formed in 64 bits because 2147483647 + 1 does not fit an int.
            const int expected = int((u * (std::uint64_t(maxInclusive) + 1)) >> 32);
            const int got = a.nextUpTo(maxInclusive);
            ASSERT_EQ(got, expected) << "max " << maxInclusive << " draw " << i;
            ASSERT_GE(got, 0);
            ASSERT_LE(got, maxInclusive);
        }
    }
}

TEST(Mt19937Test, NextUpToMinusOneGivesZeroAndStillConsumesADraw) {
    Mt19937 a, b;
    a.seedClassic(99);
    b.seedClassic(99);
    EXPECT_EQ(a.nextUpTo(-1), 0);
    // The range is -1 + 1 = 0, which gives 0 whatever was drawn; b skips one draw here to stay
    // level with a.
    b.next();
    EXPECT_EQ(a.next(), b.next());
}

TEST(Mt19937Test, NextUpToReachesBothEndsOfASmallRange) {
    Mt19937 generator;
    generator.seedClassic(2024);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = generator.nextUpTo(3);
        sawLow |= value == 0;
        sawHigh |= value == 3;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(GameRandomTest, SeedRandRestartsTheSameSequence) {
    platform::seedRand(31337);
    int first[5];
    for (int& value : first) value = platform::getRand(1000);
    platform::seedRand(31337);
    for (const int value : first) EXPECT_EQ(platform::getRand(1000), value);
    Mt19937 reference;
    reference.seedClassic(31337);
    platform::seedRand(31337);
    EXPECT_EQ(platform::gameRandom().next(), reference.next());
}

}  // namespace
