// The dialog: starting a section, taking lines, faces and the per-frame step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input.h"
#include "platform/input.h"
#include "support/test_support.h"
#include "world/dialog.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::writeFile;

// A game state and a game folder of our own; the dialog reads stage/text.txt
// relative to the working directory, as the game does.
class Dialog : public ::testing::Test {
protected:
    Dialog() : folder_("dialog") {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        game = &state_;
        input = &input_;
        state_.mode = int(GameMode::StageIntroDialog);
    }
    ~Dialog() override {
        ResetDialog();
        platform::setInputScript({});
        std::filesystem::current_path(previousFolder_);
        game = nullptr;
        input = nullptr;
    }
    void script(const std::string& text) { writeFile(folder_ / "stage/text.txt", text); }

    // One pass of a dialog mode as far as the dialog sees it: input, the
    // frame counter moved on by the scene drawing, the dialog step.
    void runDialogFrame() {
        platform::advanceInputScript();
        input_.update(false, 16);
        state_.modeFrame += 1;
        DialogStep();
    }

    ScratchFolder folder_;
    std::filesystem::path previousFolder_;
    CGame state_;
    CInput input_{std::array<std::int8_t, 3>{0, 1, 2}};
};

TEST_F(Dialog, MissingScriptIsFatal) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartDialog(0, false, false, false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(state_.fatalErrorRaised);
    EXPECT_NE(err.find("シナリオファイルが見つかりません"), std::string::npos) << err;
    EXPECT_NE(err.find("Kesmaruエラー"), std::string::npos) << err;
}

TEST_F(Dialog, NinetySixLinesAreFatal) {
    std::string text = "//stage1\n";
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    script(text);
    testing::internal::CaptureStderr();
    StartDialog(0, false, false, false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(state_.fatalErrorRaised);
    EXPECT_NE(err.find("シナリオデータがおかしいです"), std::string::npos) << err;
}

TEST_F(Dialog, NoSectionMovesTheGameOn) {
    script("//stage1end\nbye\nbreak\n");
    state_.mode = int(GameMode::StageIntroDialog);
    state_.modeFrame = 7;
    EXPECT_FALSE(StartDialog(0, false, false, false));
    EXPECT_EQ(state_.mode, int(GameMode::StageTitle));
    EXPECT_EQ(state_.modeFrame, 0);

    script("//stage1\nhello\nbreak\n");
    state_.mode = int(GameMode::StagePlay);
    EXPECT_FALSE(StartDialog(0, true, false, false));
    EXPECT_EQ(state_.mode, int(GameMode::StageClearDialog));
    EXPECT_FALSE(state_.fatalErrorRaised);
}

TEST_F(Dialog, MessagesSplitIntoAtMostThreeRows) {
    script("//stage1\none\\\\two\\\\three\\\\four\nsingle\nBlue sky\nlast\nbreak\n");
    ASSERT_TRUE(StartDialog(0, false, false, false));
    EXPECT_FALSE(NextDialogLine());
    const DialogState& d = CurrentDialog();
    EXPECT_EQ(d.rows[0], "one");
    EXPECT_EQ(d.rows[1], "two");
    EXPECT_EQ(d.rows[2], "three\\\\four");
    EXPECT_FALSE(NextDialogLine());
    EXPECT_EQ(d.rows[0], "single");
    EXPECT_EQ(d.rows[1], "");
    EXPECT_EQ(d.rows[2], "");
    // A message beginning with B is a face command and is passed over.
    EXPECT_FALSE(NextDialogLine());
    EXPECT_EQ(d.text, "last");
    EXPECT_EQ(d.linesRead, 4);
    EXPECT_TRUE(NextDialogLine());
    EXPECT_TRUE(d.finished);
}

TEST_F(Dialog, FaceCommandsPickSidesStatesAndColours) {
    script("//stage1\nIE\tguest.png\nB\ttomeri.png\nfrom the guest\nC\nfrom tomeri\nSE\tother.png\nDE\nbye\nbreak\n");
    ASSERT_TRUE(StartDialog(0, false, false, false));
    const DialogState& d = CurrentDialog();
    EXPECT_FALSE(NextDialogLine());
    EXPECT_EQ(d.faceRight.path, "./img/face/guest.png");
    EXPECT_EQ(d.faceLeft.path, "./img/face/tomeri.png");
    // B came last: the left face listens at once, stepped back, and the right one listens too.
    EXPECT_EQ(d.faceLeft.state, -1);
    EXPECT_EQ(d.faceLeft.alpha, 255);
    EXPECT_EQ(d.faceLeft.stepBack, -100);
    EXPECT_EQ(d.faceRight.state, -1);
    EXPECT_EQ(d.textColour, platform::makeColor(255, 128, 128));

    EXPECT_FALSE(NextDialogLine());  // C on the left
    EXPECT_EQ(d.faceLeft.state, 1);
    EXPECT_EQ(d.faceRight.state, -1);
    EXPECT_EQ(d.textColour, platform::makeColor(255, 128, 128));

    EXPECT_FALSE(NextDialogLine());  // S on the right, then D on the right
    EXPECT_EQ(d.faceRight.state, 1);
    EXPECT_EQ(d.faceRight.slideOffset, -100);
    EXPECT_EQ(d.faceRight.slideSpeed, 4);
    EXPECT_EQ(d.faceRight.alphaStep, -6);
    EXPECT_EQ(d.faceLeft.state, -1);
    EXPECT_EQ(d.textColour, platform::makeColor(128, 128, 255));

    EXPECT_TRUE(NextDialogLine());
    EXPECT_EQ(d.faceLeft.alphaStep, -6);
}

TEST_F(Dialog, ResetKeepsFacePathsAndFinished) {
    script("//stage1\nIE\tguest.png\nhi\nbreak\n");
    ASSERT_TRUE(StartDialog(0, false, false, false));
    NextDialogLine();
    NextDialogLine();
    ResetDialog();
    const DialogState& d = CurrentDialog();
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.faceRight.path, "./img/face/guest.png");
    EXPECT_EQ(d.faceRight.image, -1);
    EXPECT_EQ(d.linesRead, 0);
    EXPECT_TRUE(d.text.empty());
    EXPECT_TRUE(d.script.empty());
}

// A section for the first stage: the opening one, or with after the one after the clear.
std::string manyMessages(int count, bool after = false) {
    std::string text = after ? "//stage1end\n" : "//stage1\n";
    for (int i = 0; i < count; ++i) text += "message " + std::to_string(i) + "\n";
    return text + "break\n";
}

TEST_F(Dialog, HoldingBombFastForwardsEveryThirdFrame) {
    script(manyMessages(20, true));
    state_.mode = int(GameMode::StageClearDialog);  // waits 60 frames
    ASSERT_TRUE(StartDialog(0, true, false, false));
    platform::setInputScript({{200, BtnBomb}});
    std::vector<int> taken;
    int lastRead = DialogLinesRead();
    for (int i = 0; i < 30; ++i) {
        runDialogFrame();
        if (DialogLinesRead() != lastRead) taken.push_back(state_.modeFrame);
        lastRead = DialogLinesRead();
    }
    // Frame 16 ends the wait (bomb held), the first line comes at 60, then one every third frame.
    ASSERT_GE(taken.size(), 4u);
    EXPECT_EQ(taken[0], 60);
    EXPECT_EQ(taken[1], 63);
    EXPECT_EQ(taken[2], 66);
    EXPECT_EQ(taken[3], 69);
}

TEST_F(Dialog, DecideTakesALineAtOnce) {
    script(manyMessages(20));
    state_.mode = int(GameMode::StageIntroDialog);  // waits 30 frames
    ASSERT_TRUE(StartDialog(0, false, false, false));
    // Nothing for 40 frames, then decide pressed in two separate frames.
    platform::setInputScript({{40, 0}, {1, BtnDecide}, {1, 0}, {1, BtnDecide}, {5, 0}});
    std::vector<int> taken;
    int lastRead = DialogLinesRead();
    for (int i = 0; i < 48; ++i) {
        runDialogFrame();
        if (DialogLinesRead() != lastRead) taken.push_back(state_.modeFrame);
        lastRead = DialogLinesRead();
    }
    EXPECT_EQ(taken, (std::vector<int>{30, 41, 43}));
}

TEST_F(Dialog, PlaybackStepsThroughByItself) {
    script(manyMessages(3, true));
    state_.livePlay = false;
    state_.mode = int(GameMode::StageClearDialog);
    ASSERT_TRUE(StartDialog(0, true, false, false));
    platform::setInputScript({});
    for (int i = 0; i < 80 && state_.mode == int(GameMode::StageClearDialog); ++i) runDialogFrame();
    // Three messages at 60, 63, 66, the end at 69; no faces, so the box is gone at once.
    EXPECT_EQ(state_.mode, int(GameMode::StageClearTally));
    EXPECT_EQ(state_.modeFrame, 0);
    EXPECT_TRUE(CurrentDialog().finished);
}

TEST_F(Dialog, NothingHappensDuringTheSceneFade) {
    script(manyMessages(3));
    state_.mode = int(GameMode::StageIntroDialog);
    ASSERT_TRUE(StartDialog(0, false, false, false));
    platform::setInputScript({{15, BtnDecide | BtnBomb}});
    for (int i = 0; i < 15; ++i) runDialogFrame();
    EXPECT_EQ(DialogLinesRead(), 0);
    EXPECT_EQ(state_.modeFrame, 15);
}

}  // namespace
