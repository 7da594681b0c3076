// The title menu's buttons: Decide, Cancel to EXIT, moving with a locked EXTRA.
#include <gtest/gtest.h>

#include "app/input.h"
#include "frontend/opening.h"
#include "frontend/title_menu.h"

namespace {

using frontend::TitleCommand;
using frontend::TitleItem;
using frontend::TitleState;

// Drives the title menu's button reader and the opening's frame arithmetic directly with made-up
// values, so no window or game loop is involved. A test builds a TitleState, passes it with a mask
// of pressed buttons and the Extra lock to readTitleButtons, then checks both the returned command
// and what the call left in the state. Because the state is changed in place, a second call on it
// carries on from the first. This helper turns a menu item into the plain index that the cursor
// holds.
constexpr int at(TitleItem item) { return static_cast<int>(item); }

TitleState stateOn(TitleItem item, int idle = 100) {
    TitleState state;
    state.cursor = at(item);
    state.idleFrames = idle;
    return state;
}

// Item values run from START at 0 up to EXIT, so the loop covers the eight items before it. EXTRA
// is among them although it is passed as locked: Cancel leaves from there too.
TEST(TitleCancel, OnAnyItemButExitOnlyMovesTheCursorToExit) {
    for (int item = 0; item < at(TitleItem::Exit); ++item) {
        TitleState state = stateOn(static_cast<TitleItem>(item));
        EXPECT_EQ(frontend::readTitleButtons(state, BtnBomb, false), TitleCommand::CursorToExit) << item;
        EXPECT_EQ(state.cursor, at(TitleItem::Exit)) << item;
    }
}

// The two calls share one state: the first puts the cursor on EXIT, and only from there does the
// same button return Exit.
TEST(TitleCancel, SecondCancelEndsTheProgram) {
    TitleState state = stateOn(TitleItem::Music);
    ASSERT_EQ(frontend::readTitleButtons(state, BtnBomb, true), TitleCommand::CursorToExit);
    EXPECT_EQ(frontend::readTitleButtons(state, BtnBomb, true), TitleCommand::Exit);
}

TEST(TitleCancel, DoesNotCountAsIdleOrAsAMove) {
    // A start value other than 0 is needed here, since a wrongly restarted count would otherwise
    // look the same as an untouched one.
    TitleState state = stateOn(TitleItem::Start, 500);
    frontend::readTitleButtons(state, BtnBomb, false);
    EXPECT_EQ(state.idleFrames, 500);
}

TEST(TitleDecide, ChoosesTheItemUnderTheCursorAndEndsOnExit) {
    TitleState state = stateOn(TitleItem::Option);
    EXPECT_EQ(frontend::readTitleButtons(state, BtnDecide, false), TitleCommand::Choose);
    EXPECT_EQ(state.cursor, at(TitleItem::Option));
    state.cursor = at(TitleItem::Exit);
    EXPECT_EQ(frontend::readTitleButtons(state, BtnDecide, false), TitleCommand::Exit);
}

TEST(TitleDecide, WinsOverCancelAndMoves) {
    TitleState state = stateOn(TitleItem::Score);
    EXPECT_EQ(frontend::readTitleButtons(state, BtnDecide | BtnBomb | BtnDown, false), TitleCommand::Choose);
    EXPECT_EQ(state.cursor, at(TitleItem::Score));
}

// One move: the starting item, the pressed mask, whether Extra is open, and the item the cursor
// must land on.
struct MoveCase {
    TitleItem from;
    std::uint32_t pressed;
    bool extraUnlocked;
    TitleItem to;
};

TEST(TitleMove, SkipsALockedExtraAndWrapsAtBothEnds) {
    const MoveCase cases[] = {
        {TitleItem::Start, BtnDown, false, TitleItem::Practice},
        {TitleItem::Practice, BtnUp, false, TitleItem::Start},
        {TitleItem::Start, BtnDown, true, TitleItem::Extra},
        {TitleItem::Practice, BtnUp, true, TitleItem::Extra},
        {TitleItem::Exit, BtnDown, false, TitleItem::Start},
        {TitleItem::Start, BtnUp, false, TitleItem::Exit},
        {TitleItem::Option, BtnDown, false, TitleItem::Exit},
    };
    for (const MoveCase& c : cases) {
        TitleState state = stateOn(c.from, 777);
        EXPECT_EQ(frontend::readTitleButtons(state, c.pressed, c.extraUnlocked), TitleCommand::Moved);
        EXPECT_EQ(state.cursor, at(c.to)) << "from " << at(c.from) << " unlocked " << c.extraUnlocked;
        EXPECT_EQ(state.idleFrames, 0) << "a move restarts the idle count";
    }
}

TEST(TitleMove, NothingPressedLeavesTheStateAlone) {
    TitleState state = stateOn(TitleItem::Replay, 42);
    EXPECT_EQ(frontend::readTitleButtons(state, 0, false), TitleCommand::None);
    EXPECT_EQ(state.cursor, at(TitleItem::Replay));
    EXPECT_EQ(state.idleFrames, 42);
}

TEST(TitleLabels, AreTheNineItemsInMenuOrder) {
    // Must have an entry for each index below kTitleItemCount, as the loop reads it by that bound.
    const char* expected[] = {"START", "EXTRA", "PRACTICE", "REPLAY", "SCORE", "MUSIC", "OMAKE", "OPTION", "EXIT"};
    for (int i = 0; i < frontend::kTitleItemCount; ++i) EXPECT_STREQ(frontend::titleLabel(i), expected[i]);
}

TEST(OpeningSweep, StartsOffScreenAndCrossesToTheLowerBandAtMinus200) {
    EXPECT_EQ(frontend::openingSweepX(0), 1000);
    EXPECT_EQ(frontend::openingSweepX(1), 979);  // 239 * 5000 / 240 = 4979
    // The division drops its fraction before 4000 is taken off: 4979 - 4000 = 979. Likewise frame
    // 57 gives 183 * 5000 / 240 = 3812, hence -188; rounding after the subtraction would give
    // -187.
    EXPECT_EQ(frontend::openingSweepX(57), -188);
    EXPECT_EQ(frontend::openingSweepX(58), -209);
    EXPECT_EQ(frontend::openingSweepX(240), -4000);
}

TEST(OpeningSkip, JumpsToTheFadeButNeverBack) {
    EXPECT_EQ(frontend::openingNextFrame(0, false), 1);
    EXPECT_EQ(frontend::openingNextFrame(0, true), frontend::kOpeningFadeStart);
    EXPECT_EQ(frontend::openingNextFrame(238, true), frontend::kOpeningFadeStart);
    // Past the start of the fade a skip is just an ordinary step, 250 to 251, so pressing again
    // cannot replay the fade.
    EXPECT_EQ(frontend::openingNextFrame(250, true), 251);
}

}  // namespace
