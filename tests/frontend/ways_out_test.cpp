// No dead ends: every mode a menu or a run can reach has a handler, and
// every title item and the screens behind it, played headless, draw their
// own picture and give the player a way back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "extras_folder.h"

namespace {

using namespace frontend_test;

TEST(ModeTable, EveryModeHasAHandler) {
    const GameMode modes[] = {
        GameMode::Opening,          GameMode::StagePlay,        GameMode::Pause,          GameMode::ContinuePrompt,
        GameMode::BarrierFreeze,    GameMode::BossEntrance,     GameMode::StageIntroDialog, GameMode::StageClearDialog,
        GameMode::StageTitle,       GameMode::StageClearTally,  GameMode::Title,          GameMode::DifficultySelect,
        GameMode::ExtraSelect,      GameMode::GameOver,         GameMode::Options,        GameMode::MusicRoom,
        GameMode::ReplaySavePrompt, GameMode::ReplayList,       GameMode::ReplayNameEntry, GameMode::ScoreNameEntry,
        GameMode::ScoreView,        GameMode::EndingDialog,     GameMode::RunResult,      GameMode::Extras,
    };
    static_assert(sizeof modes / sizeof modes[0] == kGameModeSlots - 1, "every mode but the unused 14 is listed");
    for (GameMode mode : modes) EXPECT_NE(modeHandler(int(mode)), nullptr) << "mode " << int(mode) << " has no handler";
}

TEST(ModeTable, NumbersThatAreNoModeHaveNoHandler) {
    for (int number : {-1, 14, kGameModeSlots, 1000}) EXPECT_EQ(modeHandler(number), nullptr) << number;
}

// --- Every screen from the title, and the way back ---

constexpr int kTitle = 10;

// A press, then that many passes without input.
struct Step {
    unsigned mask;
    int waitAfter = 3;
};

struct Screen {
    const char* name;
    int titleItem;              // Down presses from START (everything is open)
    std::vector<Step> into;     // after choosing the item
    int mode, subState;         // where that leads
    std::vector<Step> wayOut;   // how the player gets back to the title
    bool replayFile = true;     // a replay in the replay folder
};

const Screen kScreens[] = {
    {"START: difficulty", 0, {}, 11, 0, {{kX}}},
    {"EXTRA: the Extra course", 1, {}, 12, 0, {{kX}}},
    {"PRACTICE: the stage list", 2, {{kZ}}, 11, 1, {{kX}, {kX}}},
    {"REPLAY without files", 3, {}, 18, 0, {{kX}}, false},
    {"REPLAY without files, Decide", 3, {}, 18, 0, {{kZ}}, false},
    {"REPLAY: the list", 3, {}, 18, 0, {{kX}}},
    {"REPLAY: the speed choice", 3, {{kZ}, {kZ}}, 18, 2, {{kX}, {kX}, {kX}}},
    {"SCORE", 4, {}, 21, 0, {{kX}}},
    {"MUSIC", 5, {}, 16, 0, {{kX}}},
    {"OMAKE", 6, {}, 24, 0, {{kX}}},
    {"OMAKE: a picture", 6, {{kZ, 140}}, 24, 2, {{kZ, 70}, {kX}}},
    {"OPTION", 7, {}, 15, 0, {{kX}}},
    {"START: pause in play", 0, {{kZ, 200}, {kC}}, 2, 0, {{kDown}, {kDown}, {kZ}, {kDown}, {kZ}}},
    {"OMAKE: pause in a special stage", 6, {{kDown}, {kDown}, {kDown}, {kDown}, {kZ, 200}, {kC}}, 2, 0,
     {{kDown}, {kDown}, {kZ}, {kDown}, {kZ}}},
};

// A quiet stage: open floor, walls round it, a strip of dirt, no enemies.
std::string quietStage() {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column)
            bytes += char(row == 0 || row == 29 || column == 0 || column == 29 ? 1 : row == 20 ? 0 : 2);
    bytes += char(24);
    bytes += char(30);
    return bytes;
}

// Everything open, a stage to play in each course, and maybe a replay.
void prepare(const GameFolder& folder, bool replayFile) {
    writeScores(folder, scoresOpening(11));
    folder.writeFile("stage/text.txt", "");
    folder.writeFile("stage/comment.txt", testsupport::readFile(testsupport::dataDir() / "stage/comment.txt"));
    folder.writeFile("stage/00.dat", quietStage());
    folder.writeFile("ver1_10/stage/00.dat", quietStage());
    // A title demo is a replay file like any other.
    if (replayFile) folder.writeFile("replay/01.rep", testsupport::readFile(testsupport::dataDir() / "demo1.dat"));
}

void add(InputScript& script, const std::vector<Step>& steps) {
    for (const Step& step : steps) script.hold(step.mask, 1).hold(0, step.waitAfter);
}

class WaysOut : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameFolder folder({"img", "wav", "font"});
        prepare(folder, true);
        InputScript script;
        script.skipToTitle().hold(0, 40);
        runWithScreenshots(folder, script, script.passes(), {{script.passes() - 1, "title"}});
        title_ = new Screenshot(folder.path() / "title.bmp");
    }
    static void TearDownTestSuite() {
        delete title_;
        title_ = nullptr;
    }
    static Screenshot* title_;
};
Screenshot* WaysOut::title_ = nullptr;

TEST_F(WaysOut, EveryScreenIsDrawnAndLeadsBackToTheTitle) {
    ASSERT_TRUE(title_ && title_->valid());
    for (const Screen& screen : kScreens) {
        GameFolder folder({"img", "wav", "font"});
        prepare(folder, screen.replayFile);
        InputScript script;
        script.skipToTitle();
        for (int i = 0; i < screen.titleItem; ++i) script.press(kDown);
        script.hold(kZ, 1).hold(0, 3);
        add(script, screen.into);
        const int shown = script.passes() - 1;
        const Report there = runWithScreenshots(folder, script, script.passes(), {{shown, "screen"}});
        ASSERT_EQ(there.exitCode, 0) << screen.name << ": " << there.err;
        EXPECT_EQ(there.field("mode"), screen.mode) << screen.name;
        EXPECT_EQ(there.field("subState"), screen.subState) << screen.name;
        const Screenshot shot = shotOf(folder, "screen");
        ASSERT_TRUE(shot.valid()) << screen.name;
        EXPECT_GT(shot.countNot(0), 640 * 480 / 4) << screen.name << " is left black";
        EXPECT_GT(shot.differences(*title_), 640 * 480 / 20) << screen.name << " shows the title's picture";

        add(script, screen.wayOut);
        const Report back = folder.run(script, script.passes());
        ASSERT_EQ(back.exitCode, 0) << screen.name << ": " << back.err;
        EXPECT_EQ(back.field("mode"), kTitle) << screen.name << " has no way back";
    }
}

TEST_F(WaysOut, ExitOnTheTitleEndsTheProgram) {
    GameFolder folder({"img", "wav", "font"});
    prepare(folder, true);
    InputScript script;
    script.skipToTitle().press(kUp).hold(kZ, 1);
    const Report report = folder.run(script, script.passes() + 100);
    EXPECT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("passes"), script.passes() - 1) << "the program ended in the pass of the Decide";
}

}  // namespace
