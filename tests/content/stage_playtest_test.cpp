// Every shipped stage, played headless from the title with a simple sweeping
// route: it loads and plays without a fatal error at Easy and at Lunatic, the
// broom leaves it cleaner than standing still does, and the first stage is
// gentle on Easy.
#include <gtest/gtest.h>

#include <string>

#include "frontend/frontend_game_folder.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::kDown, frontend_test::kLeft, frontend_test::kRight, frontend_test::kUp, frontend_test::kZ;

constexpr int kPlayPasses = 2400;

// Title, START, the stored difficulty.
InputScript startRun() {
    InputScript script;
    script.skipToTitle().press(kZ).hold(0, 30).press(kZ);
    return script;
}

// Then a back-and-forth sweep down the field.
InputScript sweepingRun() {
    InputScript script = startRun();
    script.hold(kZ | kUp, 90);
    for (int lap = 0; lap < 8; ++lap) {
        script.hold(kZ | kLeft, 110).hold(kZ | kDown, 16).hold(kZ | kRight, 110).hold(kZ | kDown, 16);
    }
    return script;
}

struct Outcome {
    int exitCode;
    long long cleaned;
    long long cleanable;
    long long lives;
    long long stage;
};

// Plays the shipped stage file as the first stage of a run at one difficulty.
Outcome play(const std::string& stageFile, int difficulty, const InputScript& script) {
    GameFolder folder({"img", "wav", "font"});
    folder.writeFile("stage/00.dat", testsupport::readFile(testsupport::dataDir() / stageFile));
    folder.writeFile("stage/text.txt", "");
    folder.writeFile("stage/ending.txt", "");
    folder.writeConfig(static_cast<signed char>(difficulty));
    const frontend_test::Report report = folder.run(script, kPlayPasses);
    EXPECT_EQ(report.exitCode, 0) << stageFile << ": " << report.err;
    return {report.exitCode, report.field("cleanedCells"), report.field("cleanableCells"), report.field("lives"),
            report.field("stage")};
}

class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, PlaysAtEveryDifficultyAndTheBroomCleansIt) {
    char name[32];
    std::snprintf(name, sizeof name, "stage/%02d.dat", GetParam());
    const Outcome swept = play(name, 0, sweepingRun());
    const Outcome idle = play(name, 0, startRun());
    const Outcome lunatic = play(name, 3, sweepingRun());
    ASSERT_EQ(swept.exitCode, 0);
    ASSERT_EQ(idle.exitCode, 0);
    ASSERT_EQ(lunatic.exitCode, 0);
    EXPECT_GT(swept.cleanable, 0);
    EXPECT_GT(swept.cleaned, idle.cleaned) << "sweeping left " << name << " no cleaner than standing still";
    if (GetParam() == 0) {
        // Five lives on Easy. Since the witch came, her aimed star fans catch this route (it never
        // dodges) a third time, and since her circles rise with the difficulty (three on Easy) a
        // fourth; a player who steps aside loses far fewer (the difficulty report's pilot, a tenth
        // of a life over the whole stage).
        EXPECT_GE(swept.lives, 1) << "the first stage should cost at most four lives in its first forty seconds on Easy";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStage, ::testing::Range(0, 7));

}  // namespace
