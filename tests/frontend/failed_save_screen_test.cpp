// A save that fails is told on the screen that asked for it. A practice run
// is lost on a small stage of our own while the score file and the replay
// slot cannot be written (a folder stands where each file would go): the
// save prompt says the score was not saved, the replay's name entry says the
// replay was not, waits for Decide, and then leads on as a saved run would.
// The old score file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_folder.h"
#include "screenshot.h"

namespace {

using namespace frontend_test;
namespace fs = std::filesystem;

constexpr int kDifficultySelect = 11, kReplaySavePrompt = 17, kReplayNameEntry = 19;
constexpr int kLoseEveryLife = 6000;  // the fuzzballs take every life well within it
constexpr int kGameOverFade = 100;

// Yellow text in a band of rows (the menus draw the notices in yellow; the
// glyphs' smoothed edges count too).
int yellowIn(const Screenshot& shot, int top, int bottom) {
    if (!shot.valid()) return -1;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < Screenshot::kWidth; ++x) {
            const std::uint32_t c = shot.at(x, y);
            n += (c >> 16) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 80;
        }
    return n;
}

struct Moment {
    int pass;
    const char* file;
};

class FailedSave : public ::testing::Test {
protected:
    FailedSave() {
        folder_.writeProgress({7, 7, 7, 7, 1, 1});  // EXTRA open: PRACTICE is the third title line
        oldScores_ = folder_.readFile("global.dat");
    }

    // From the title: PRACTICE, the remembered difficulty, the first stage; then lost.
    static InputScript practiseAndLose() {
        InputScript script;
        script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 3).press(kZ).hold(0, 3).press(kZ);
        script.hold(0, kLoseEveryLife + kGameOverFade);
        return script;
    }

    Report run(const InputScript& script, const std::vector<Moment>& shots) const {
        folder_.writeFile("script.txt", script.text());
        std::string options;
        for (const Moment& m : shots)
            options += " --screenshot " + std::to_string(m.pass) + ":'" + (folder_.path() / m.file).string() + "'";
        const auto result = testsupport::runGame("--headless --report --frames " + std::to_string(script.passes()) +
                                                 options + " --input '" + (folder_.path() / "script.txt").string() +
                                                 "' --data '" + folder_.path().string() + "'");
        return {result.exitCode, result.out, result.err};
    }
    Screenshot shot(const char* file) const { return Screenshot(folder_.path() / file); }

    RunFolder folder_;
    std::string oldScores_;
};

TEST_F(FailedSave, TheScoreAndTheReplayThatCouldNotBeWrittenAreTold) {
    fs::create_directories(folder_.path() / "global.dat.tmp");  // the score file's temporary cannot be made
    fs::create_directories(folder_.path() / "replay" / "01.rep" / "in-the-way");  // nor the slot replaced

    InputScript script = practiseAndLose();
    const int atPrompt = script.passes() - 1;
    script.press(kZ).hold(0, 4);  // "はい": the slot chooser, on slot 01
    script.press(kZ).hold(0, 4);  // slot 01: the replay's name entry, on END
    script.press(kZ).hold(0, 10);  // END: the save fails
    const int atNotice = script.passes() - 1;
    const Report told = run(script, {{atPrompt, "prompt.bmp"}, {atNotice, "notice.bmp"}});
    ASSERT_EQ(told.exitCode, 0) << told.err;
    EXPECT_EQ(told.field("mode"), kReplayNameEntry) << "the notice waits for the player";
    EXPECT_GT(yellowIn(shot("prompt.bmp"), 296, 318), 50) << "the save prompt did not say the score was lost";
    EXPECT_GT(yellowIn(shot("notice.bmp"), 436, 458), 50) << "the name entry did not say the replay was lost";
    EXPECT_EQ(folder_.readFile("global.dat"), oldScores_) << "the old score file must stay whole";

    script.hold(0, 30).press(kZ).hold(0, 4);  // Decide: on to where the run began
    const Report after = run(script, {});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.field("mode"), kDifficultySelect);
}

TEST_F(FailedSave, ASaveThatWorksSaysNothingAndGoesOn) {
    InputScript script = practiseAndLose();
    const int atPrompt = script.passes() - 1;
    script.press(kZ).hold(0, 4).press(kZ).hold(0, 4).press(kZ).hold(0, 4);
    const Report saved = run(script, {{atPrompt, "prompt.bmp"}});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.field("mode"), kDifficultySelect);
    EXPECT_EQ(yellowIn(shot("prompt.bmp"), 296, 318), 0) << "a notice where nothing failed";
    EXPECT_TRUE(fs::is_regular_file(folder_.path() / "replay" / "01.rep"));
    EXPECT_NE(folder_.readFile("global.dat"), oldScores_) << "the practice best was written";
}

}  // namespace
