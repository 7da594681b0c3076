// Whole runs played headless on a small stage of our own: a recorded run is
// lost, declined, saved into a slot through the real menus and played back
// (from the replay list and by the replay verifier, at normal speed and fast
// forward); a run with a continue is refused the save.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "run_folder.h"

namespace {

using namespace frontend_test;
namespace fs = std::filesystem;

constexpr int kTitle = 10, kReplayList = 18;

// Passes of stage play without input; the fuzzballs take every life well within it.
constexpr int kLoseAllLivesPasses = 6000;
// The decline darkens for 55 frames before the run ends.
constexpr int kDeclinePasses = 60;

// From the opening to the first pass of stage play's game over and beyond:
// START, the remembered difficulty, then no input until the continue question.
InputScript startRunAndLoseIt() {
    InputScript script;
    script.skipToTitle().press(kZ).press(kZ).hold(0, kLoseAllLivesPasses);
    return script;
}

// The run is declined, then saved into slot 02 with the remembered name.
InputScript declineAndSave() {
    InputScript script = startRunAndLoseIt();
    script.press(kX).hold(0, kDeclinePasses);  // the save prompt
    script.press(kZ).hold(0, 4);               // "はい": the slot chooser, on slot 01
    script.press(kDown).press(kZ).hold(0, 4);  // slot 02: the name entry, on END
    script.press(kZ).hold(0, 4);               // END: saved, back to the title
    return script;
}

// Whether this build's runner knows --verify-replay (it refuses a missing file).
bool verifierAvailable() {
    const auto result = testsupport::runGame("--headless --frames 1 --verify-replay /nonexistent/none.rep");
    return result.exitCode == 2 && result.err.find("replay") != std::string::npos;
}

// The live run is played once; the tests of its replay share it.
class SavedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<RunFolder>();
        const InputScript saving = declineAndSave();
        savedRun_ = folder_->run(saving, saving.passes());
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // The verifier at normal speed, run once for the tests that need it.
    static const Report& normalVerification() {
        static const Report report = folder_->verify(kSaved, InputScript());
        return report;
    }

    // The world as the run left it, which playback must reproduce.
    static void expectSameWorld(const Report& playback) {
        for (const char* field : {"score", "stage", "difficulty", "playerAge", "cleanedCells", "cleanableCells",
                                  "pointItems", "gauge", "bullets", "enemies"})
            EXPECT_EQ(playback.field(field), savedRun_.field(field)) << field;
        for (const char* field : {"playerX", "playerY"})
            EXPECT_EQ(coordinate(playback, field), coordinate(savedRun_, field)) << field;
    }
    static std::string coordinate(const Report& report, const std::string& name) {
        const std::string key = "\"" + name + "\": ";
        const auto at = report.json.find(key);
        if (at == std::string::npos) return "(none)";
        return report.json.substr(at + key.size(), report.json.find(',', at) - at - key.size());
    }

    static constexpr const char* kSaved = "replay/02.rep";
    static std::unique_ptr<RunFolder> folder_;
    static Report savedRun_;
};
std::unique_ptr<RunFolder> SavedRun::folder_;
Report SavedRun::savedRun_;

TEST_F(SavedRun, DecliningSavesIntoTheChosenSlotWithTheRememberedName) {
    ASSERT_EQ(savedRun_.exitCode, 0) << savedRun_.err;
    EXPECT_EQ(savedRun_.field("mode"), kTitle);
    EXPECT_EQ(savedRun_.field("lives"), 0);  // declining gave up the last life
    ASSERT_TRUE(folder_->exists(kSaved));
    EXPECT_FALSE(folder_->exists("replay/01.rep")) << "the cursor was on slot 02";
    EXPECT_FALSE(folder_->exists("replay/tmp"));
    const ReplayTrailer trailer = folder_->trailerOf(kSaved);
    EXPECT_STREQ(trailer.name, "Tester");
    EXPECT_EQ(trailer.totalScore, savedRun_.field("score"));
    EXPECT_EQ(trailer.difficulty, 3);
    EXPECT_EQ(trailer.stageCount, 1);
    EXPECT_EQ(trailer.practiceStage, -1);
}

TEST_F(SavedRun, PlaybackFromTheReplayListEndsWhereTheRunEnded) {
    ASSERT_TRUE(folder_->exists(kSaved));
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 4);  // REPLAY (EXTRA is locked)
    script.press(kZ).hold(0, 4);  // the only file: its options
    script.press(kZ).hold(0, 4);  // from the first stage
    script.press(kZ);             // normal speed: playback starts
    script.hold(0, kLoseAllLivesPasses + 200);
    const Report playback = folder_->run(script, script.passes());
    ASSERT_EQ(playback.exitCode, 0) << playback.err;
    EXPECT_EQ(playback.field("mode"), kReplayList) << "playback returns to the list";
    expectSameWorld(playback);
}

TEST_F(SavedRun, TheVerifierReproducesScoreStageAndWorld) {
    if (!verifierAvailable()) GTEST_SKIP() << "the replay verifier (--verify-replay) is not in this build yet";
    ASSERT_TRUE(folder_->exists(kSaved));
    const Report& verified = normalVerification();
    EXPECT_EQ(verified.exitCode, 0) << verified.json << verified.err;
    EXPECT_EQ(verified.field("recordedScore"), savedRun_.field("score"));
    expectSameWorld(verified);
}

TEST_F(SavedRun, FastForwardEndsInTheSameStateAsNormalSpeed) {
    if (!verifierAvailable()) GTEST_SKIP() << "the replay verifier (--verify-replay) is not in this build yet";
    ASSERT_TRUE(folder_->exists(kSaved));
    const Report& normal = normalVerification();
    InputScript holdingDecide;
    holdingDecide.hold(kZ, kLoseAllLivesPasses + 2000);
    const Report fast = folder_->verify(kSaved, holdingDecide);
    EXPECT_EQ(fast.exitCode, 0) << fast.err;
    EXPECT_EQ(fast.field("score"), normal.field("score"));
    EXPECT_EQ(fast.field("playerAge"), normal.field("playerAge"));
    const auto hashOf = [](const Report& report) { return SavedRun::coordinate(report, "stateHash"); };
    EXPECT_EQ(hashOf(fast), hashOf(normal));
    EXPECT_NE(hashOf(normal), "(none)");
}

// --- A run with a continue ---

// White text pixels in a band of rows of a 24-bit screenshot.
int whitePixelsInRows(const std::string& bmp, int top, int bottom) {
    constexpr int kWidth = 640, kHeight = 480, kHeader = 54, kRowBytes = kWidth * 3;
    if (bmp.size() < std::size_t(kHeader + kRowBytes * kHeight)) return -1;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        const char* row = bmp.data() + kHeader + std::size_t(kHeight - 1 - y) * kRowBytes;  // bottom-up
        for (int x = 0; x < kWidth; ++x)
            if (std::memcmp(row + 3 * x, "\xff\xff\xff", 3) == 0) ++count;
    }
    return count;
}

TEST(ContinuedRun, CannotBeSavedAndSaysWhy) {
    RunFolder folder;
    InputScript script = startRunAndLoseIt();
    script.press(kZ);  // "はい": continue with five new lives
    script.hold(0, kLoseAllLivesPasses + 3000);
    script.press(kX).hold(0, kDeclinePasses);  // the second question is declined
    script.press(kZ).hold(0, 4);              // too early for the refusal to be left
    const int stillRefused = script.passes();
    script.hold(0, 60).press(kZ).hold(0, 4);  // past its 60th frame Decide leaves
    const int afterLeaving = script.passes();

    folder.writeFile("script.txt", script.text());
    const fs::path shot = folder.path() / "refusal.bmp";
    const auto result = testsupport::runGame("--headless --report --frames " + std::to_string(afterLeaving) +
                                             " --screenshot " + std::to_string(stillRefused) + ":'" + shot.string() +
                                             "' --input '" + (folder.path() / "script.txt").string() + "' --data '" +
                                             folder.path().string() + "'");
    const Report left{result.exitCode, result.out, result.err};
    ASSERT_EQ(left.exitCode, 0) << left.err;
    const std::string picture = folder.readFile("refusal.bmp");
    EXPECT_GT(whitePixelsInRows(picture, 210, 226), 50) << "the refusal line stays after the early Decide";
    EXPECT_EQ(whitePixelsInRows(picture, 180, 196), 0) << "no save question";
    EXPECT_EQ(whitePixelsInRows(picture, 240, 256), 0) << "no yes/no answers";

    EXPECT_EQ(left.field("mode"), kTitle);
    EXPECT_EQ(left.field("score") % 10, 1) << "the score restarted at the one continue used";
    EXPECT_FALSE(folder.exists("replay/tmp")) << "the refused recording is thrown away";
    EXPECT_TRUE(fs::is_empty(folder.path() / "replay")) << "nothing was saved";
}

}  // namespace
