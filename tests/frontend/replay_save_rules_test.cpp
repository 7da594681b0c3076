// The replay save prompt's buttons, where a finished run returns to, and the
// score view's table count and slide-in.
#include <gtest/gtest.h>

#include "app/input.h"
#include "frontend/replay_save.h"
#include "frontend/score_view.h"

namespace {

using frontend::SavePromptCommand;

// Drives the rules of the save prompt and score view as plain functions, with no screen running.
// readSavePromptButtons takes the cursor by reference, the pressed buttons, whether the save is
// refused and the frame count, and returns a command for the caller to carry out. The refused flag
// switches it to a separate set of rules in which the cursor stays put.
TEST(ReplaySavePrompt, QuestionButtons) {
    struct Case {
        int cursor;
        std::uint32_t pressed;
        SavePromptCommand expected;
        int cursorAfter;
    };
    // With two answers, Right from No wraps round to Yes. Bomb declines at once and leaves the
    // cursor on Yes, so a caller must act on the command and not on the cursor.
    const Case cases[] = {
        {frontend::SaveYes, BtnDecide, SavePromptCommand::ChooseSlot, frontend::SaveYes},
        {frontend::SaveNo, BtnDecide, SavePromptCommand::Decline, frontend::SaveNo},
        {frontend::SaveYes, BtnBomb, SavePromptCommand::Decline, frontend::SaveYes},
        {frontend::SaveYes, BtnRight, SavePromptCommand::Moved, frontend::SaveNo},
        {frontend::SaveNo, BtnLeft, SavePromptCommand::Moved, frontend::SaveYes},
        {frontend::SaveNo, BtnRight, SavePromptCommand::Moved, frontend::SaveYes},
        {frontend::SaveYes, BtnDown, SavePromptCommand::None, frontend::SaveYes},
        {frontend::SaveYes, BtnPause, SavePromptCommand::None, frontend::SaveYes},
    };
    for (const Case& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(frontend::readSavePromptButtons(cursor, c.pressed, false, 0), c.expected)
            << "cursor " << c.cursor << " pressed " << c.pressed;
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

TEST(ReplaySavePrompt, ARefusalStaysForSixtyFramesThenDecideLeavesIt) {
    int cursor = frontend::SaveYes;
    // The bound is inclusive: Decide on frame kRefusalMinimumFrames itself is still ignored, and
    // frame 61 is heard.
    for (int frame = 0; frame <= frontend::kRefusalMinimumFrames; ++frame)
        EXPECT_EQ(frontend::readSavePromptButtons(cursor, BtnDecide, true, frame), SavePromptCommand::None) << frame;
    EXPECT_EQ(frontend::readSavePromptButtons(cursor, BtnDecide, true, 61), SavePromptCommand::LeaveQuietly);
    // Only Decide leaves; the question's buttons mean nothing here.
    EXPECT_EQ(frontend::readSavePromptButtons(cursor, BtnBomb, true, 100), SavePromptCommand::None);
    EXPECT_EQ(frontend::readSavePromptButtons(cursor, BtnLeft, true, 100), SavePromptCommand::None);
    EXPECT_EQ(cursor, frontend::SaveYes);
}

TEST(ReplaySavePrompt, ARunEndsWhereItBegan) {
    EXPECT_EQ(frontend::screenAfterRun(true, false), GameMode::Extras);
    // The first flag decides alone; the second matters only when the first is false.
    EXPECT_EQ(frontend::screenAfterRun(true, true), GameMode::Extras);
    EXPECT_EQ(frontend::screenAfterRun(false, true), GameMode::DifficultySelect);
    EXPECT_EQ(frontend::screenAfterRun(false, false), GameMode::Title);
}

TEST(ScoreView, ExtraTableOnlyOnceUnlocked) {
    EXPECT_EQ(frontend::scoreTableCount(false), 4);
    EXPECT_EQ(frontend::scoreTableCount(true), 5);
}

TEST(ScoreView, RowsSlideInOverTwentyFramesWithTruncation) {
    struct Case {
        int finalY, frame, expected;
    };
    // Y is finalY * frame / 20 in whole numbers: 150 * 7 / 20 = 52.5 gives 52, and 390 * 19 / 20 =
    // 370.5 gives 370. From frame 20 on it stays at finalY, or frame 500 would carry the row far
    // past its place.
    const Case cases[] = {
        {120, 0, 0}, {120, 1, 6}, {150, 7, 52}, {390, 19, 370}, {390, 20, 390}, {390, 500, 390}, {90, 3, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::slideInY(c.finalY, c.frame), c.expected) << c.finalY << "@" << c.frame;
}

}  // namespace
