// The weighted choice of boss attacks.
#include <gtest/gtest.h>

#include "objects/pattern_picker.h"
#include "platform/random.h"

namespace {

// Checks how a picker draws an index from weights, and how the repeat limit and a forced entry
// override that draw. Each test builds its own picker, so weights, last pick and run length start
// fresh. The random generator is shared, so tests whose result could depend on the draw seed it
// first.
TEST(PatternPicker, OneWeightedEntryIsPickedEveryTime) {
    platform::seedRand(7);
    PatternPicker picker;
    picker.SetWeight(0, 5);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(picker.Pick(), 0);
}

TEST(PatternPicker, NoWeightsPickZero) {
    PatternPicker picker;
    EXPECT_EQ(picker.Pick(), 0);
}

TEST(PatternPicker, DefaultLimitNeverRepeatsWhileAnotherHasWeight) {
    platform::seedRand(99);
    PatternPicker picker;
    picker.SetWeight(2, 10);
    picker.SetWeight(5, 1);
    int previous = picker.Pick();
    int counts[16] = {};
    counts[previous]++;
    for (int i = 0; i < 200; ++i) {
        const int pick = picker.Pick();
        EXPECT_NE(pick, previous) << i;
        EXPECT_TRUE(pick == 2 || pick == 5);
        counts[pick]++;
        previous = pick;
    }
    // With two weighted entries and no repeats the picks must alternate, so entry 5 comes about
    // 100 times in spite of its weight of 1 against 10.
    EXPECT_GT(counts[5], 90);
}

TEST(PatternPicker, NoLimitAllowsRunsAndHigherLimitsCapThem) {
    platform::seedRand(3);
    PatternPicker unlimited;
    unlimited.SetWeight(0, 100);
    unlimited.SetWeight(1, 1);
    // Zero switches the limit off; it does not mean zero repeats.
    unlimited.SetMaxRepeat(0);
    // -1 is no valid index, so the first pick starts a run of 1.
    int longest = 0, run = 0, last = -1;
    for (int i = 0; i < 300; ++i) {
        const int pick = unlimited.Pick();
        run = pick == last ? run + 1 : 1;
        longest = std::max(longest, run);
        last = pick;
    }
    EXPECT_GT(longest, 3);

    PatternPicker capped;
    capped.SetWeight(0, 100);
    capped.SetWeight(1, 1);
    capped.SetMaxRepeat(3);
    longest = run = 0;
    last = -1;
    for (int i = 0; i < 300; ++i) {
        const int pick = capped.Pick();
        run = pick == last ? run + 1 : 1;
        longest = std::max(longest, run);
        last = pick;
    }
    // Equality checks both sides: runs of 3 do occur, and none gets longer.
    EXPECT_EQ(longest, 3);
}

TEST(PatternPicker, AForcedPickComesOnceAndDoesNotCountAsARepeat) {
    platform::seedRand(11);
    PatternPicker picker;
    picker.SetWeight(0, 1);
    picker.SetWeight(3, 1);
    ASSERT_TRUE(picker.SetForce(3, true));
    EXPECT_EQ(picker.Pick(), 3);
    EXPECT_EQ(picker.m_last, 3);
    EXPECT_EQ(picker.m_repeat, 0);
    // A second force of the same entry is dropped: the pick is random again.
    picker.SetForce(3, true);
    int threes = 0;
    for (int i = 0; i < 20; ++i) threes += picker.Pick() == 3;
    // If the force had stayed in place, all 20 picks would be 3.
    EXPECT_LT(threes, 20);
}

TEST(PatternPicker, ForcingAnEntryWithoutWeightDoesNothing) {
    platform::seedRand(5);
    PatternPicker picker;
    picker.SetWeight(1, 4);
    picker.SetForce(7, true);
    // Entry 1 is the only one with weight, so another result would mean the force on 7 got
    // through.
    EXPECT_EQ(picker.Pick(), 1);
}

TEST(PatternPicker, IndicesAbove15AreRefused) {
    PatternPicker picker;
    EXPECT_FALSE(picker.SetWeight(16, 5));
    EXPECT_FALSE(picker.SetForce(16, true));
    EXPECT_TRUE(picker.SetWeight(15, 5));
    EXPECT_EQ(picker.Pick(), 15);
}

}  // namespace
