// Sprite animation: how long cells stay, how names pick rows, and when a
// sprite advances or is queued.
#include <gtest/gtest.h>

#include <vector>

#include "world/world_fixture.h"

namespace {

using worldtest::row;
using worldtest::setUpSheet;

constexpr int kTestSheet = 22;  // a deferred boss slot, free in tests

class Animation : public worldtest::WorldTest {
protected:
    // The rows go into the slot before the player is bound to it, so each test starts on its own
    // sheet.
    void bindTo(const std::vector<AnimFrame>& rows) {
        setUpSheet(kTestSheet, 32, 32, rows);
        anim_.bind(kTestSheet, LayerCharacters, 0);
    }
    // The row shown after each of n updates.
    std::vector<int> shownRows(int n) {
        std::vector<int> rows;
        for (int i = 0; i < n; ++i) {
            // The row is noted after the update, so the row current before the first call is not
            // in the result.
            anim_.update(100, 100);
            rows.push_back(anim_.current());
        }
        // Each update also queues a sprite; they are thrown away here so that they do not pile up
        // in the shared queue.
        drawQueue.discard();
        return rows;
    }
    AnimPlayer anim_;
};

TEST_F(Animation, CellWithDurationDStaysForDPlusOneUpdates) {
    bindTo({row("A", 0), row("A", 3), row("B", 0)});
    anim_.setAnimation("A", false);
    // Row 0 is current from the start and leaves at the first update (duration 0);
    // row 1 is shown 4 times (duration 3), then the run loops back to row 0.
    EXPECT_EQ(shownRows(7), (std::vector<int>{1, 1, 1, 1, 0, 1, 1}));
}

TEST_F(Animation, HoldDurationNeverAdvances) {
    bindTo({row("Idle", 10000), row("Idle", 0)});
    anim_.setAnimation("Idle", false);
    EXPECT_EQ(shownRows(50), std::vector<int>(50, 0));
    // Fifty updates are far fewer than 10000, so the rows alone would not show a hold. The tick
    // count still at 0 does: no time is counted on such a cell.
    EXPECT_EQ(anim_.ticks(), 0);
}

TEST_F(Animation, PrefixNameLoopsOverEveryMatchingRow) {
    bindTo({row("FrontWalk", 0), row("FrontWalk", 0), row("BackWalk", 0)});
    anim_.setAnimation("Front", false);
    EXPECT_EQ(shownRows(5), (std::vector<int>{1, 0, 1, 0, 1}));
}

// With duration 5 a single update cannot move the cell on by time, so both changes of row come
// from the name. The ticks at 0 show that the row found starts its stay afresh.
TEST_F(Animation, NewNameSearchesForwardThenFromTheTop) {
    bindTo({row("FrontWalk", 5), row("FrontWalk", 5), row("BackWalk", 5)});
    anim_.setAnimation("BackWalk", false);
    shownRows(1);
    ASSERT_EQ(anim_.current(), 2);
    anim_.setAnimation("FrontWalk", false);
    shownRows(1);
    EXPECT_EQ(anim_.current(), 0);  // nothing after row 2, so found from the top
    EXPECT_EQ(anim_.ticks(), 0);
}

// From row 1 both Walk rows match. The search goes on downwards first, so row 2 is taken and not
// row 0.
TEST_F(Animation, ForwardMatchWinsOverAnEarlierRow) {
    bindTo({row("Walk", 5), row("Stop", 5), row("Walk", 5)});
    anim_.setAnimation("Stop", false);
    shownRows(1);
    ASSERT_EQ(anim_.current(), 1);
    anim_.setAnimation("Walk", false);
    shownRows(1);
    EXPECT_EQ(anim_.current(), 2);
}

// Row 1 has duration 0 and would leave at the next update; without a matching row it stays for all
// four.
TEST_F(Animation, UnknownNameKeepsTheCellStill) {
    bindTo({row("A", 0), row("A", 0)});
    anim_.setAnimation("A", false);
    shownRows(1);
    anim_.setAnimation("Nothing", false);
    EXPECT_EQ(shownRows(4), std::vector<int>(4, 1));
}

TEST_F(Animation, PausedHoldsTheCellButTakesANewName) {
    bindTo({row("A", 0), row("A", 0), row("B", 0), row("B", 0)});
    anim_.setAnimation("A", false);
    shownRows(1);
    anim_.setPaused(true);
    EXPECT_EQ(shownRows(3), std::vector<int>(3, 1));
    anim_.setAnimation("B", false);
    // The new name moves the cell to row 2, the first B, but the pause then keeps it from going on
    // to row 3.
    EXPECT_EQ(shownRows(3), std::vector<int>(3, 2));
}

TEST_F(Animation, FrozenAnimationsStillQueueTheirSprites) {
    bindTo({row("A", 0), row("A", 0)});
    anim_.setAnimation("A", false);
    animationsFrozen = true;
    // update is called directly because shownRows empties the queue, and the sprites are counted
    // below.
    for (int i = 0; i < 3; ++i) anim_.update(10, 10);
    EXPECT_EQ(anim_.current(), 0);
    EXPECT_EQ(drawQueue.count(), 3);
    drawQueue.discard();
}

TEST_F(Animation, FramesWithoutWorldTickDoNotCount) {
    bindTo({row("A", 1), row("A", 1)});
    anim_.setAnimation("A", false);
    state_.updateTick = false;
    EXPECT_EQ(shownRows(5), std::vector<int>(5, 0));
    state_.updateTick = true;
    // Duration 1 means two counted updates: the first still shows row 0, the second row 1. Had the
    // five earlier updates counted, row 0 would have been left sooner.
    EXPECT_EQ(shownRows(2), (std::vector<int>{0, 1}));
}

TEST_F(Animation, NegativeScaleHidesButStillAdvances) {
    bindTo({row("A", 0), row("A", 0)});
    anim_.setAnimation("A", false);
    anim_.setScale(-1);
    anim_.update(10, 10);
    EXPECT_EQ(drawQueue.count(), 0);
    EXPECT_EQ(anim_.current(), 1);
}

TEST_F(Animation, BindResetsTheState) {
    bindTo({row("A", 0), row("A", 0)});
    // Each value is first moved away from what bind must restore, so one that bind forgot would
    // show below.
    anim_.setAnimation("A", true);
    anim_.setScale(2);
    anim_.setBlend(2, 100);
    anim_.setPaused(true);
    anim_.bind(kTestSheet, 22, 3);
    EXPECT_STREQ(anim_.wanted(), "*");
    EXPECT_FALSE(anim_.flip());
    EXPECT_FALSE(anim_.paused());
    EXPECT_EQ(anim_.scale(), 1.0);
    EXPECT_EQ(anim_.blendMode(), 0);
    EXPECT_EQ(anim_.layer(), 22);
    EXPECT_EQ(anim_.depth(), 3);
}

TEST_F(Animation, LongNamesAreCutToThirtyOneBytes) {
    anim_.setAnimation("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false);
    EXPECT_STREQ(anim_.wanted(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

}  // namespace
