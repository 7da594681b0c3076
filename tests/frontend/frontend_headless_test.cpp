// The front-end screens played headless with scripted input: the opening,
// the title menu, the difficulty screen, the options and the music room.
#include <gtest/gtest.h>

#include "frontend_game_folder.h"

namespace {

using namespace frontend_test;

constexpr int kOpening = 0, kTitle = 10, kDifficultySelect = 11, kExtraSelect = 12, kOptions = 15, kMusicRoom = 16,
              kReplayList = 18;

// --- The opening ---

TEST(Opening, WithoutInputLastsExactly270Passes) {
    GameFolder folder;
    const Report before = folder.run(InputScript(), 269);
    EXPECT_EQ(before.field("mode"), kOpening);
    EXPECT_EQ(before.field("modeFrame"), 269);
    const Report after = folder.run(InputScript(), 270);
    EXPECT_EQ(after.field("mode"), kTitle);
    EXPECT_EQ(after.field("modeFrame"), 0);
}

TEST(Opening, AKeyJumpsToTheThirtyPassFade) {
    GameFolder folder;
    InputScript script;
    script.hold(0, 5).press(kX);  // pass 5: frame 6 becomes 240
    const Report fading = folder.run(script, 35);
    EXPECT_EQ(fading.field("mode"), kOpening);
    EXPECT_EQ(fading.field("modeFrame"), 269);
    const Report title = folder.run(script, 36);
    EXPECT_EQ(title.field("mode"), kTitle);
}

TEST(Opening, AKeyDuringTheFadeChangesNothing) {
    GameFolder folder;
    InputScript script;
    script.hold(0, 250).press(kZ);
    const Report report = folder.run(script, 260);
    EXPECT_EQ(report.field("mode"), kOpening);
    EXPECT_EQ(report.field("modeFrame"), 260);
}

// --- The title menu ---

// Runs the title with the presses and stops right after the last one, before
// the screen it opened has run a frame.
Report chooseOnTitle(const GameFolder& folder, const std::vector<unsigned>& presses) {
    InputScript script;
    script.skipToTitle();
    for (unsigned mask : presses) script.press(mask);
    return folder.run(script, script.passes() - 1);
}

TEST(Title, DownSkipsALockedExtra) {
    GameFolder folder;
    // START -> PRACTICE -> REPLAY: with EXTRA counted it would stop on PRACTICE.
    EXPECT_EQ(chooseOnTitle(folder, {kDown, kDown, kZ}).field("mode"), kReplayList);
}

TEST(Title, UpFromPracticeSkipsALockedExtraBackToStart) {
    GameFolder folder;
    // START -> PRACTICE -> START -> EXIT: Decide there ends the program (with
    // EXTRA counted the cursor would reach START and open the difficulty screen).
    const Report report = chooseOnTitle(folder, {kDown, kUp, kUp, kZ});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kTitle);
    EXPECT_EQ(report.field("passes"), 31 + 6) << "the program ended in the pass of the Decide";
}

TEST(Title, ExtraIsChosenOnceSomeDifficultyWasPlayedThrough) {
    GameFolder folder;
    folder.writeProgress({0, 7});  // Normal played through its last stage
    EXPECT_EQ(chooseOnTitle(folder, {kDown, kZ}).field("mode"), kExtraSelect);
}

TEST(Title, CursorWrapsAtBothEnds) {
    GameFolder folder;
    // START up to EXIT, up to OPTION.
    EXPECT_EQ(chooseOnTitle(folder, {kUp, kUp, kZ}).field("mode"), kOptions);
    // START up to EXIT, down to START.
    EXPECT_EQ(chooseOnTitle(folder, {kUp, kDown, kZ}).field("mode"), kDifficultySelect);
}

TEST(Title, MusicLeadsToTheMusicRoom) {
    GameFolder folder;
    // START -> PRACTICE -> REPLAY -> SCORE -> MUSIC (EXTRA skipped).
    EXPECT_EQ(chooseOnTitle(folder, {kDown, kDown, kDown, kDown, kZ}).field("mode"), kMusicRoom);
}

TEST(Title, CancelMovesTheCursorToExitAndKeepsRunning) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kX).hold(0, 20);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.field("passes"), script.passes()) << "a single Cancel must not end the program";
    EXPECT_EQ(report.field("mode"), kTitle);
    // Down from EXIT wraps to START, which proves the cursor was on EXIT.
    EXPECT_EQ(chooseOnTitle(folder, {kX, kDown, kZ}).field("mode"), kDifficultySelect);
}

TEST(Title, SecondCancelEndsTheProgramCleanly) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kX).press(kX);
    const int cancelPass = script.passes() - 2;
    const Report report = folder.run(script.hold(0, 100), script.passes());
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("passes"), cancelPass) << "the program ends in the pass of the second Cancel";
}

TEST(Title, DecideOnExitEndsTheProgramWithStatusZero) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kUp).press(kZ);
    const int decidePass = script.passes() - 2;
    const Report report = folder.run(script.hold(0, 100), script.passes());
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("passes"), decidePass);
}

// The test folder holds no demo files, so the demo start shows up as the
// replay-open line in the log (the title stays): the idle timer is seen to
// the exact frame.
TEST(TitleIdle, StartsTheFirstDemoOnThe2702ndIdleFrame) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle();  // the title's frame 0 is pass 31
    const int demoPass = script.passes() + 2701;
    script.hold(0, 3000);
    const std::string openError = "リプレイファイルがオープンできません";  // the log is written in UTF-8
    const Report waiting = folder.run(script, demoPass);
    EXPECT_EQ(waiting.exitCode, 0) << waiting.err;
    EXPECT_EQ(waiting.field("mode"), kTitle);
    EXPECT_EQ(folder.readFile("log.txt").find(openError), std::string::npos);
    const Report started = folder.run(script, demoPass + 1);
    EXPECT_EQ(started.exitCode, 0) << "a missing demo does not end the game";
    EXPECT_EQ(started.field("mode"), kTitle);
    EXPECT_NE(folder.readFile("log.txt").find(openError), std::string::npos) << folder.readFile("log.txt");
}

TEST(TitleIdle, MovingTheCursorRestartsTheIdleCount) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().hold(0, 100).press(kDown).press(kUp);
    const int firstDemoPass = 31 + 2701;
    script.hold(0, 3000);
    const Report report = folder.run(script, firstDemoPass + 1);
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kTitle);
}

// --- The difficulty screen ---

struct StoredDifficultyCase {
    signed char stored;
    int expectedDifficulty;
};

TEST(DifficultySelect, StartsOnTheStoredDifficultyOrNormal) {
    const StoredDifficultyCase cases[] = {{3, 3}, {0, 0}, {4, 1}, {-1, 1}};
    for (const StoredDifficultyCase& c : cases) {
        GameFolder folder;
        folder.writeConfig(c.stored);
        InputScript script;
        script.skipToTitle().press(kZ).hold(0, 3).press(kZ).hold(0, 5);
        const Report report = folder.run(script, script.passes());
        EXPECT_EQ(report.field("difficulty"), c.expectedDifficulty) << "stored " << int(c.stored);
        EXPECT_EQ(report.field("stage"), 0);
        EXPECT_EQ(static_cast<signed char>(folder.readFile("config.ini").at(10)), c.expectedDifficulty)
            << "the chosen difficulty is written to config.ini";
    }
}

TEST(DifficultySelect, StartNormalLoadsStageZeroAtDifficultyOne) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kZ).hold(0, 3).press(kZ).hold(0, 10);
    const Report report = folder.run(script, script.passes());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("difficulty"), 1);
    EXPECT_EQ(report.field("stage"), 0);
    EXPECT_GT(report.field("cleanableCells"), 0) << "the stage map was loaded";
    EXPECT_NE(report.field("mode"), kDifficultySelect);
    EXPECT_NE(report.field("mode"), kTitle);
}

TEST(DifficultySelect, CancelReturnsToTheTitleAndRemembersTheCursorForTheSession) {
    GameFolder folder;
    InputScript script;
    // START, Hard, Cancel, START again: the cursor starts on Hard; Decide.
    script.skipToTitle().press(kZ).press(kDown).press(kX).hold(0, 3).press(kZ).hold(0, 3).press(kZ).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("difficulty"), 2);
}

TEST(DifficultySelect, PauseStartsTheGameAsDecideDoes) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kZ).hold(0, 3).press(kDown).press(kC).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("difficulty"), 2);
    EXPECT_EQ(report.field("stage"), 0);
    EXPECT_NE(report.field("mode"), kDifficultySelect);
}

TEST(ExtraSelect, StartsTheExtraCourseWithoutTouchingTheStoredDifficulty) {
    GameFolder folder;
    folder.writeConfig(2);
    folder.writeProgress({7});  // Easy played through: EXTRA is open
    InputScript script;
    // EXTRA, then Pause (which confirms too) in the very first frame of the screen.
    script.skipToTitle().press(kDown).hold(kZ, 1).hold(kC, 1).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("difficulty"), 4);
    EXPECT_EQ(report.field("stage"), 0);
    EXPECT_NE(report.field("mode"), kExtraSelect);
    EXPECT_EQ(folder.readFile("config.ini").at(10), 2);
}

TEST(Practice, WithNothingClearedOnlyTheFirstStageCanBeChosen) {
    GameFolder folder;
    InputScript script;
    // PRACTICE, Normal, open the list, Down (wraps within line 0), Decide.
    script.skipToTitle().press(kDown).press(kZ).hold(0, 3).press(kZ);
    const Report listOpen = folder.run(script, script.passes());
    EXPECT_EQ(listOpen.field("mode"), kDifficultySelect);
    EXPECT_EQ(listOpen.field("subState"), 1) << "Decide opens the stage list";
    script.press(kDown).press(kZ).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("stage"), 0);
    EXPECT_EQ(report.field("difficulty"), 1);
}

TEST(Practice, StagesUpToOneBeyondTheProgressCanBeChosen) {
    GameFolder folder;
    folder.writeProgress({0, 3});  // Normal: three stages played
    InputScript script;
    // PRACTICE, Normal, list, Down x3 -> STAGE 04 (line 3), Down wraps to line 0, Up to line 3.
    script.skipToTitle().press(kDown).press(kZ).hold(0, 3).press(kZ);
    script.press(kDown).press(kDown).press(kDown).press(kDown).press(kUp).press(kZ).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("stage"), 3);
    EXPECT_EQ(report.field("difficulty"), 1);
}

TEST(Practice, CancelClosesTheListAndASecondCancelLeaves) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kDown).press(kZ).hold(0, 3).press(kZ).press(kX);
    const Report closed = folder.run(script, script.passes());
    EXPECT_EQ(closed.field("mode"), kDifficultySelect);
    EXPECT_EQ(closed.field("subState"), 0);
    script.press(kX);
    EXPECT_EQ(folder.run(script, script.passes()).field("mode"), kTitle);
}

// --- Options and the music room ---

TEST(Options, HeldKeysStepTheVolumesEveryFifthFrameAndLeavingSavesThem) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kUp).press(kUp).press(kZ);  // OPTION
    script.hold(kLeft, 12).hold(0, 1);                     // BGM 20 -> 18
    script.press(kDown).hold(kRight, 17).hold(0, 1);       // Se 18 -> 19 -> 20, then stays
    script.press(kX).hold(0, 2);                           // Cancel on a volume line leaves
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.field("mode"), kTitle);
    const std::string saved = folder.readFile("config.ini");
    ASSERT_EQ(saved.size(), 30u);
    EXPECT_EQ(saved[3], 18) << "music volume";
    EXPECT_EQ(saved[4], 20) << "effect volume";
}

TEST(Options, CancelOnAButtonLineDoesNotLeave) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kUp).press(kUp).press(kZ).press(kDown).press(kDown).press(kX).hold(0, 2);
    EXPECT_EQ(folder.run(script, script.passes()).field("mode"), kOptions);
}

TEST(MusicRoom, CancelReturnsToTheTitle) {
    GameFolder folder;
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kDown).press(kDown).press(kZ);
    script.press(kDown).press(kZ).hold(0, 3);  // play track 2
    const Report inside = folder.run(script, script.passes());
    EXPECT_EQ(inside.exitCode, 0) << inside.err;
    EXPECT_EQ(inside.field("mode"), kMusicRoom);
    script.press(kX).hold(0, 2);
    EXPECT_EQ(folder.run(script, script.passes()).field("mode"), kTitle);
}

TEST(MusicRoom, AMissingCommentFileStopsTheGameWithItsMessage) {
    GameFolder folder({"img", "wav", "font"});  // no stage/comment.txt
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kDown).press(kDown).press(kZ).hold(0, 5);
    const Report report = folder.run(script, script.passes());
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_NE(report.err.find("コメントファイルが読み込めません"), std::string::npos) << report.err;
    EXPECT_NE(report.err.find("Kesmaruエラー"), std::string::npos) << report.err;
}

}  // namespace
