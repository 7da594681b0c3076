// The weighted choice of boss attacks.
#include <gtest/gtest.h>

#include <cstdint>

#include "objects/pattern_picker.h"
#include "platform/random.h"

namespace {

// The limit on repeats gives way when no other entry has weight: entry 0 must come 50 times
// running.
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
    // Drawn before the loop so that the first comparison already has a real pick to differ from.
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
    // With two entries and no repeats the picks must alternate, so the 201 picks split 101 to 100.
    // By weight alone, 1 against 10, entry 5 would come only about 18 times.
    EXPECT_GT(counts[5], 90);
}

TEST(PatternPicker, NoLimitAllowsRunsAndHigherLimitsCapThem) {
    platform::seedRand(3);
    PatternPicker unlimited;
    unlimited.SetWeight(0, 100);
    unlimited.SetWeight(1, 1);
    // A limit of 0 means no limit, so runs of entry 0, drawn about 99 times in 100, can grow long.
    unlimited.SetMaxRepeat(0);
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
    // Both restart, or the longer run of the unlimited picker would carry over into the check
    // below.
    longest = run = 0;
    last = -1;
    for (int i = 0; i < 300; ++i) {
        const int pick = capped.Pick();
        run = pick == last ? run + 1 : 1;
        longest = std::max(longest, run);
        last = pick;
    }
    // Equality checks both sides: a run never passes the limit, and it does reach it.
    EXPECT_EQ(longest, 3);
}

TEST(PatternPicker, AForcedPickComesOnceAndStartsARunLikeAnyPick) {
    platform::seedRand(11);
    PatternPicker picker;
    picker.SetWeight(0, 1);
    picker.SetWeight(3, 1);
    // The weight has to be set first, as forcing an entry without weight has no effect.
    ASSERT_TRUE(picker.SetForce(3, true));
    EXPECT_EQ(picker.Pick(), 3);
    EXPECT_EQ(picker.m_last, 3);
    EXPECT_EQ(picker.m_repeat, 1) << "a forced pick is the first of a run";
    // A second force of the same entry is dropped: the pick is random again.
    picker.SetForce(3, true);
    // A force that stayed set would give 3 all 20 times, so one other pick is enough to show it
    // has worn off.
    int threes = 0;
    for (int i = 0; i < 20; ++i) threes += picker.Pick() == 3;
    EXPECT_LT(threes, 20);
}

// The picks right after a forced one, over many seeds: with the default limit
// the forced entry never comes again at once, whether it was forced first
// (nothing picked before) or after random picks; forcing the entry picked last
// makes a run of two, which the next pick ends.
TEST(PatternPicker, ThePickAfterAForcedOneIsNeverARepeat) {
    // With two to four equal weights a wrong repeat would show up only by chance, so one seed
    // could miss it.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        platform::seedRand(seed);
        PatternPicker first;
        for (int i : {7, 8, 10}) first.SetWeight(i, 100);
        first.SetForce(10, true);
        ASSERT_EQ(first.Pick(), 10);
        EXPECT_NE(first.Pick(), 10) << "forced first, seed " << seed;

        PatternPicker later;
        for (int i : {2, 3, 4}) later.SetWeight(i, 100);
        const int before = later.Pick();
        // Entry 6 gets its weight only now, so the random pick before cannot have been 6 and the
        // forced one starts a new run.
        later.SetWeight(6, 100);
        later.SetForce(6, true);
        ASSERT_EQ(later.Pick(), 6);
        EXPECT_NE(later.Pick(), 6) << "forced after " << before << ", seed " << seed;

        PatternPicker again;
        for (int i : {1, 2}) again.SetWeight(i, 100);
        const int last = again.Pick();
        // The force overrides the limit here: m_repeat goes from 1 to 2, and the next pick must be
        // the other entry.
        again.SetForce(last, true);
        ASSERT_EQ(again.Pick(), last);
        EXPECT_EQ(again.m_repeat, 2) << seed;
        EXPECT_NE(again.Pick(), last) << "a run of two ends, seed " << seed;
    }
}

TEST(PatternPicker, ForcingAnEntryWithoutWeightDoesNothing) {
    platform::seedRand(5);
    PatternPicker picker;
    picker.SetWeight(1, 4);
    picker.SetForce(7, true);
    // Entry 1 alone has weight, so this holds for any seed; a force that was kept would give 7.
    EXPECT_EQ(picker.Pick(), 1);
}

TEST(PatternPicker, IndicesAbove15AreRefused) {
    PatternPicker picker;
    EXPECT_FALSE(picker.SetWeight(16, 5));
    EXPECT_FALSE(picker.SetForce(16, true));
    EXPECT_TRUE(picker.SetWeight(15, 5));
    // Index 15 is the last valid one, and the refused calls for 16 leave nothing behind that could
    // change the pick.
    EXPECT_EQ(picker.Pick(), 15);
}

}  // namespace
