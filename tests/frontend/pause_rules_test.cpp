// The pause menu, its confirmation, the replay quit question and the continue
// question: which buttons do what, and the continue's effect on the run.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/input.h"
#include "frontend/continue_prompt.h"
#include "frontend/pause.h"
#include "objects/player.h"
#include "persist/replay.h"
#include "persist/replay_state.h"
#include "world/world_objects.h"

namespace {

using frontend::PauseCommand;
using frontend::PauseScreen;
using frontend::PauseState;

// Checks how the pause and continue questions turn buttons into commands, and what accepting a
// continue does to the run. The pause tests pass one PauseState from call to call: its cursor, its
// pending question and its yes/no answer decide which meaning the next button has, while a
// separate live play flag selects between the menu and the replay question. The continue question
// keeps just a cursor owned by the caller. The last part needs the global game and the world
// objects, so it has a fixture that sets them up and clears them again.
constexpr std::uint32_t kNone = 0;

// Live play: the buttons are the same in pressed and rawPressed.
PauseCommand press(PauseState& state, std::uint32_t buttons, bool livePlay = true) {
    // Both masks get the same value, so these tests do not tell apart which of the two a button is
    // read from.
    return frontend::readPauseButtons(state, buttons, buttons, livePlay);
}

// --- The pause menu ---

TEST(PauseMenu, CancelPauseAndDecideOnResumeAllResume) {
    // Each button gets a fresh state, whose cursor starts on the resume item. That is why Decide
    // resumes as well.
    for (std::uint32_t button : {std::uint32_t(BtnBomb), std::uint32_t(BtnPause), std::uint32_t(BtnDecide)}) {
        PauseState state;
        EXPECT_EQ(press(state, button), PauseCommand::Resume) << button;
    }
}

TEST(PauseMenu, CancelResumesFromAnyItemAndPutsTheCursorBackOnResume) {
    PauseState state;
    // Decide on this item would open a question. Cancel has to skip that and also reset the
    // cursor, so the next pause starts on resume.
    state.cursor = frontend::PauseToTitle;
    EXPECT_EQ(press(state, BtnBomb), PauseCommand::Resume);
    EXPECT_EQ(state.cursor, frontend::PauseResume);
}

TEST(PauseMenu, CursorWrapsAtBothEnds) {
    PauseState state;
    // There are three items in a ring: Up from resume lands on the title item, Down returns from
    // it, and two more Downs pass restart to reach it again.
    press(state, BtnUp);
    EXPECT_EQ(state.cursor, frontend::PauseToTitle);
    press(state, BtnDown);
    EXPECT_EQ(state.cursor, frontend::PauseResume);
    press(state, BtnDown);
    press(state, BtnDown);
    EXPECT_EQ(state.cursor, frontend::PauseToTitle);
}

TEST(PauseMenu, DecideOnRestartAsksWithNoSelected) {
    PauseState state;
    press(state, BtnDown);
    state.yesNo = frontend::AnswerYes;  // left over from an earlier question
    // No command is given yet, as Decide here just opens the question. Resetting the answer to No
    // means that pressing Decide twice cannot end the run.
    EXPECT_EQ(press(state, BtnDecide), PauseCommand::None);
    EXPECT_TRUE(state.confirmPending);
    EXPECT_EQ(state.yesNo, frontend::AnswerNo);
    EXPECT_EQ(frontend::pauseScreen(state, true), PauseScreen::Confirmation);
}

// --- The confirmation ---

PauseState confirming(int item) {
    // Builds the state as if the question had just been opened on the item. The answer keeps its
    // default, No, and the tests below depend on that.
    PauseState state;
    state.cursor = item;
    state.confirmPending = true;
    return state;
}

TEST(PauseConfirmation, CancelReturnsToTheMenuWithItsCursorKept) {
    // Pause means back to the menu here, while in the menu itself it resumes the game.
    for (std::uint32_t button : {std::uint32_t(BtnBomb), std::uint32_t(BtnPause)}) {
        PauseState state = confirming(frontend::PauseRestart);
        state.yesNo = frontend::AnswerYes;
        EXPECT_EQ(press(state, button), PauseCommand::None);
        EXPECT_FALSE(state.confirmPending);
        EXPECT_EQ(state.cursor, frontend::PauseRestart);
        EXPECT_EQ(state.yesNo, frontend::AnswerNo);
    }
}

TEST(PauseConfirmation, DecideOnNoReturnsToTheMenu) {
    PauseState state = confirming(frontend::PauseToTitle);
    EXPECT_EQ(press(state, BtnDecide), PauseCommand::None);
    EXPECT_FALSE(state.confirmPending);
    EXPECT_EQ(state.cursor, frontend::PauseToTitle);
}

TEST(PauseConfirmation, DecideOnYesEndsTheRunAsChosen) {
    struct Case {
        int item;
        PauseCommand expected;
    };
    for (const Case& c : {Case{frontend::PauseRestart, PauseCommand::Restart},
                          Case{frontend::PauseToTitle, PauseCommand::QuitToTitle}}) {
        PauseState state = confirming(c.item);
        // One Down moves the answer from No to Yes and gives no command. The following Decide then
        // returns the command belonging to the item that asked.
        EXPECT_EQ(press(state, BtnDown), PauseCommand::None);
        EXPECT_EQ(state.yesNo, frontend::AnswerYes);
        EXPECT_EQ(press(state, BtnDecide), c.expected);
        // Every way out leaves the next pause opening on "再開" with no question.
        EXPECT_EQ(state.cursor, frontend::PauseResume);
        EXPECT_FALSE(state.confirmPending);
        EXPECT_EQ(state.yesNo, frontend::AnswerNo);
    }
}

TEST(PauseConfirmation, UpAndDownToggleTheAnswer) {
    PauseState state = confirming(frontend::PauseRestart);
    // With two answers, Up wraps like Down, so pressing it twice comes back to No.
    press(state, BtnUp);
    EXPECT_EQ(state.yesNo, frontend::AnswerYes);
    press(state, BtnUp);
    EXPECT_EQ(state.yesNo, frontend::AnswerNo);
    press(state, kNone);
    EXPECT_EQ(state.yesNo, frontend::AnswerNo);
}

// --- During replay playback ---

TEST(PauseReplayQuit, PlaybackShowsTheQuitQuestion) {
    PauseState state;
    // The live play flag alone picks the screen here, since the same untouched state gives both
    // results.
    EXPECT_EQ(frontend::pauseScreen(state, false), PauseScreen::ReplayQuit);
    EXPECT_EQ(frontend::pauseScreen(state, true), PauseScreen::Menu);
}

TEST(PauseReplayQuit, NoOrCancelResumesYesLeavesToTheList) {
    PauseState state;
    // The same state is used throughout. The answer starts on No, so Decide resumes, and just one
    // Down is needed before Decide leaves the replay.
    EXPECT_EQ(press(state, BtnDecide, false), PauseCommand::Resume);
    EXPECT_EQ(press(state, BtnPause, false), PauseCommand::Resume);
    EXPECT_EQ(press(state, BtnDown, false), PauseCommand::None);
    EXPECT_EQ(press(state, BtnDecide, false), PauseCommand::LeaveReplay);
    EXPECT_EQ(state.yesNo, frontend::AnswerNo);
}

// --- The continue question ---

TEST(ContinueQuestion, ButtonsAndTheirCommands) {
    using frontend::ContinueCommand;
    struct Case {
        int cursor;
        std::uint32_t pressed, rawPressed;
        ContinueCommand expected;
        int cursorAfter;
    };
    // Decide follows the cursor, while cancel declines from Yes without moving it. Yes is the
    // upper line, so Down leads to No and Up leads back.
    const Case cases[] = {
        {frontend::AnswerYes, BtnDecide, BtnDecide, ContinueCommand::Continue, frontend::AnswerYes},
        {frontend::AnswerNo, BtnDecide, BtnDecide, ContinueCommand::Decline, frontend::AnswerNo},
        {frontend::AnswerYes, BtnBomb, BtnBomb, ContinueCommand::Decline, frontend::AnswerYes},
        {frontend::AnswerYes, BtnDown, BtnDown, ContinueCommand::Moved, frontend::AnswerNo},
        {frontend::AnswerNo, BtnUp, BtnUp, ContinueCommand::Moved, frontend::AnswerYes},
        // Pause does nothing here (it does not decline).
        {frontend::AnswerYes, BtnPause, BtnPause, ContinueCommand::None, frontend::AnswerYes},
        {frontend::AnswerYes, kNone, kNone, ContinueCommand::None, frontend::AnswerYes},
    };
    for (const Case& c : cases) {
        int cursor = c.cursor;
        EXPECT_EQ(frontend::readContinueButtons(cursor, c.pressed, c.rawPressed), c.expected)
            << "cursor " << c.cursor << " buttons " << c.pressed;
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

TEST(ContinueQuestion, DeclineDarkensFor55FramesBeforeTheRunEnds) {
    // Frames below the limit are not finished and the limit itself is, so a run declined at frame
    // 0 ends exactly when the count reaches the constant.
    for (int frame = 0; frame < frontend::kDeclineDarkeningFrames; ++frame)
        EXPECT_FALSE(frontend::declineFinished(frame)) << frame;
    EXPECT_TRUE(frontend::declineFinished(frontend::kDeclineDarkeningFrames));
}

class ContinueEffect : public ::testing::Test {
protected:
    ContinueEffect() {
        game = &state_;
        CreateWorldObjects();
        // The number of lives a continue gives back is expected to match this value, so it is set
        // before a test runs.
        persist::replaySession().trailer.startingLives = 5;
        SetReplayStopReason(ReplayStopReason::Recording);
    }
    ~ContinueEffect() override {
        // The stop reason, the trailer and the game pointer are global and would carry over into
        // the next test. The pointer is cleared because state_ goes away with the fixture.
        SetReplayStopReason(ReplayStopReason::Recording);
        persist::replaySession().trailer = ReplayTrailer{};
        game = nullptr;
    }
    CGame state_;
};

TEST_F(ContinueEffect, RestartsTheScoreAtTheContinuesUsedAndRefillsTheRun) {
    state_.difficulty = 1;
    state_.score = 123450;
    state_.hiScore = 123450;
    state_.lives = 0;
    state_.pointItems = 77;
    state_.mode = int(GameMode::ContinuePrompt);
    player->m_gauge = 30;
    // The score does not return to zero but becomes the number of continues used: 123450 turns
    // into 1, then 2, then 3. The high score keeps its value. The items and gauge set above are
    // really tested in the first round, as they are not changed again between rounds.
    for (int used = 1; used <= 3; ++used) {
        frontend::ApplyContinue();
        EXPECT_EQ(state_.continuesUsed, used);
        EXPECT_EQ(state_.score, used);
        EXPECT_EQ(state_.hiScore, 123450);
        EXPECT_EQ(state_.lives, 5);
        EXPECT_EQ(state_.pointItems, 0);
        EXPECT_EQ(state_.nextExtend, 100);  // Normal: 10 × 10 items
        EXPECT_EQ(player->m_gauge, 1000);
        EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
        // A continued run stops being recorded as a replay, and this reason is what the refusal
        // message below reports to the player.
        EXPECT_EQ(replayStopReason(), ReplayStopReason::Continued);
        EXPECT_EQ(ReplaySaveRefusal(), sjis("コンティニューしているためリプレイを保存できません"));
        // The lives are used up again, so that the next round has to refill them.
        state_.lives = -1;
    }
    // Three continues use up the allowance, which is why the loop runs three times.
    EXPECT_EQ(state_.continuesLeft(), 0);
}

}  // namespace
