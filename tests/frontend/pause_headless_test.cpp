// The pause menu played headless on our small stage: resume, restart of a
// run and of a practice stage, and the way back to the title.
#include <gtest/gtest.h>

#include "run_folder.h"

namespace {

using namespace frontend_test;

constexpr int kStagePlay = 1, kPause = 2, kStageTitle = 8, kTitle = 10;

// START on the remembered difficulty, through the stage title into play, then pause.
InputScript pausedRun() {
    InputScript script;
    script.skipToTitle().press(kZ).press(kZ).hold(0, 200).press(kC);
    return script;
}

TEST(PauseHeadless, CancelResumesAtOnce) {
    RunFolder folder;
    InputScript script = pausedRun();
    EXPECT_EQ(folder.run(script, script.passes()).field("mode"), kPause);
    script.press(kX);
    const Report resumed = folder.run(script, script.passes());
    EXPECT_EQ(resumed.field("mode"), kStagePlay);
    EXPECT_EQ(resumed.field("lives"), 5);
}

TEST(PauseHeadless, RestartStartsTheRunAgainFromStageOne) {
    RunFolder folder;
    InputScript script = pausedRun();
    script.hold(0, 30).press(kDown).press(kZ).press(kDown).press(kZ);  // 初めから, はい
    const Report restarted = folder.run(script, script.passes());
    EXPECT_EQ(restarted.field("mode"), kStageTitle);
    EXPECT_EQ(restarted.field("modeFrame"), 1);
    EXPECT_EQ(restarted.field("stage"), 0);
    EXPECT_EQ(restarted.field("playerAge"), 0);
    EXPECT_EQ(restarted.field("score"), 0);
}

TEST(PauseHeadless, RestartInPracticeKeepsTheStage) {
    RunFolder folder;
    folder.writeFile("stage/01.dat", ringStage());
    folder.writeProgress({0, 0, 0, 2});  // Lunatic has reached its second stage
    InputScript script;
    script.skipToTitle().press(kDown).press(kZ);  // PRACTICE (EXTRA is locked)
    script.press(kZ).press(kDown).press(kZ);      // Lunatic, stage 2
    script.hold(0, 200).press(kC).hold(0, 30).press(kDown).press(kZ).press(kDown).press(kZ);
    const Report restarted = folder.run(script, script.passes());
    EXPECT_EQ(restarted.field("mode"), kStageTitle);
    EXPECT_EQ(restarted.field("stage"), 1);
    EXPECT_EQ(restarted.field("playerAge"), 0);
}

TEST(PauseHeadless, QuitAsksFirstThenReturnsToTheTitle) {
    RunFolder folder;
    InputScript script = pausedRun();
    script.press(kUp).press(kZ);  // タイトルへ戻る: the question starts on いいえ
    script.press(kZ);             // いいえ: back to the menu
    EXPECT_EQ(folder.run(script, script.passes()).field("mode"), kPause);
    script.press(kZ).press(kUp).press(kZ);  // ask again, はい
    const Report left = folder.run(script, script.passes());
    EXPECT_EQ(left.field("mode"), kTitle);
    EXPECT_EQ(left.field("score"), 0);
}

}  // namespace
