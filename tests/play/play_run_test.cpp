// Whole runs of the game binary, headless, on small stages made for the
// tests: from the title through the difficulty screen into stage play, with
// the player's buttons from an input script.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/frontend_game_folder.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::Report;

constexpr unsigned kZ = frontend_test::kZ, kRight = frontend_test::kRight;
constexpr int kStagePlay = 1, kStageClearTally = 9, kStageTitle = 8;

struct Placement {
    int type, x, y;  // pixels (multiples of 10)
};

// A stage file: walls all round, clean floor inside unless painted otherwise.
struct TestStage {
    std::array<std::uint8_t, 900> cells{};
    int startX = 60, startY = 240;
    std::vector<Placement> objects;

    TestStage() {
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 30; ++c) cells[std::size_t(r * 30 + c)] = (r == 0 || r == 29 || c == 0 || c == 29) ? 1 : 2;
    }
    void paintRow(int row, int firstColumn, int lastColumn, int code) {
        for (int c = firstColumn; c <= lastColumn; ++c) cells[std::size_t(row * 30 + c)] = std::uint8_t(code);
    }
    int count(int code) const {
        int n = 0;
        for (int i = 30; i < 900; ++i) n += cells[std::size_t(i)] == code;  // the top row is always wall
        return n;
    }
    std::string bytes() const {
        std::string out;
        auto text = [&out](const std::string& t) {
            out += char(t.size());
            out += t;
        };
        out += char(2);
        text("test stage");
        text("stage1.png");
        out += char(0);
        out.append(reinterpret_cast<const char*>(cells.data()), cells.size());
        out += char(startX / 10);
        out += char(startY / 10);
        for (const Placement& p : objects) {
            out += char(p.type);
            out += char(p.x / 10);
            out += char(p.y / 10);
            text("");
        }
        return out;
    }
};

// The clear dialog of the first stage has two lines; no other stage talks.
const char* const kScript =
    "//stage1end\n"
    "IE\tkasrin_happy.png\n"
    "first line\n"
    "second line\n"
    "break\n";

class PlayRun : public ::testing::Test {
protected:
    PlayRun() : folder_({"img", "wav", "font"}) {
        folder_.writeFile("stage/text.txt", kScript);
        folder_.writeFile("stage/ending.txt", "");
    }
    void writeStages(const TestStage& first, const TestStage& second) {
        folder_.writeFile("stage/00.dat", first.bytes());
        folder_.writeFile("stage/01.dat", second.bytes());
    }
    // Title, START, Normal: the first stage loads; its title runs 151
    // frames, then play. Returns the script positioned a few frames into play.
    static InputScript intoStagePlay() {
        InputScript script;
        script.skipToTitle().press(kZ).hold(0, 3).press(kZ).hold(0, 160);
        return script;
    }
    Report run(const InputScript& script) const { return folder_.run(script, script.passes()); }

    GameFolder folder_;
};

// Rows 14 and 15 lie under the feet of a player walking along y = 240.
TestStage stripStage(bool guardRows) {
    TestStage stage;
    stage.paintRow(14, 5, 24, 0);
    stage.paintRow(15, 5, 24, 0);
    if (guardRows) {
        stage.paintRow(13, 5, 24, 0);
        stage.paintRow(16, 5, 24, 0);
    }
    return stage;
}

TEST_F(PlayRun, TheGameReachesStagePlayOnTheTestStage) {
    writeStages(stripStage(true), stripStage(true));
    const Report report = run(intoStagePlay());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kStagePlay);
    EXPECT_EQ(report.field("stage"), 0);
    EXPECT_EQ(report.field("cleanableCells"), 28 * 28);
}

TEST_F(PlayRun, WalkingAndSweepingCleansExactlyTheCellsUnderTheBroom) {
    const TestStage stage = stripStage(true);
    writeStages(stage, stage);
    InputScript script = intoStagePlay();
    script.hold(kZ | kRight, 140).hold(0, 5);
    const Report report = run(script);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kStagePlay) << "the guard rows keep the stage unfinished";
    EXPECT_EQ(report.field("cleanedCells"), stage.count(2) + 40);
    EXPECT_EQ(report.field("playerX"), 455) << "stopped by the wall column";
}

TEST_F(PlayRun, WalkingWithoutTheBroomCleansNothing) {
    const TestStage stage = stripStage(true);
    writeStages(stage, stage);
    InputScript script = intoStagePlay();
    script.hold(kRight, 100).hold(0, 5);
    const Report report = run(script);
    EXPECT_EQ(report.field("cleanedCells"), stage.count(2));
}

TEST_F(PlayRun, ACleanedStageRunsTheClearDialogTheTallyAndTheNextStage) {
    writeStages(stripStage(false), stripStage(true));
    InputScript script = intoStagePlay();
    script.hold(kZ | kRight, 140);
    // The clear dialog shows its first line by itself after 60 frames; decide
    // shows the second and then ends it.
    script.hold(0, 80).press(kZ).hold(0, 3).press(kZ).hold(0, 80);
    InputScript atTally = script;
    const Report tally = run(atTally);
    ASSERT_EQ(tally.exitCode, 0) << tally.err;
    EXPECT_EQ(tally.field("mode"), kStageClearTally);

    // The bonus moves into the score; decide then loads the second stage.
    script.hold(0, 300).press(kZ).hold(0, 3);
    const Report next = run(script);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.field("stage"), 1);
    EXPECT_EQ(next.field("mode"), kStageTitle);
    const long long lives = next.field("lives");
    const long long score = next.field("score");
    // First stage, Normal, no items: (10000 + 500 x seconds left) x (lives + 1).
    ASSERT_EQ(score % (lives + 1), 0) << score;
    const long long timeBonus = score / (lives + 1) - 10000;
    EXPECT_EQ(timeBonus % 500, 0) << score;
    EXPECT_GE(timeBonus / 500, 170);
    EXPECT_LE(timeBonus / 500, 180);
    EXPECT_EQ(next.field("hiScore"), score);
}

// Fuzzballs penned in wall boxes around the player, each lined up with her
// centre so that some of their shots fly straight at her.
TestStage penStage() {
    TestStage stage;
    stage.startX = 240;
    stage.startY = 240;  // centre (240, 198)
    stage.paintRow(27, 2, 27, 0);  // dirt far away keeps the stage going
    const Placement pens[] = {{0, 240, 110}, {0, 240, 310}, {0, 140, 210}, {0, 340, 210},
                              {0, 170, 140}, {0, 310, 140}, {0, 170, 280}, {0, 310, 280}};
    for (const Placement& p : pens) {
        stage.objects.push_back(p);
        // Walls round the 2 x 2 cells under the fuzzball's feet.
        const int c0 = (p.x - 8) / 16, r0 = p.y / 16 - 1;
        for (int r = r0 - 1; r <= r0 + 2; ++r)
            for (int c = c0 - 1; c <= c0 + 2; ++c) {
                const bool inside = r >= r0 && r <= r0 + 1 && c >= c0 && c <= c0 + 1;
                if (!inside) stage.cells[std::size_t(r * 30 + c)] = 1;
            }
    }
    return stage;
}

TEST_F(PlayRun, ShotsAtAStandingPlayerCostLives) {
    writeStages(penStage(), penStage());
    InputScript script = intoStagePlay();
    script.hold(0, 1500);
    const Report report = run(script);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("enemies"), 8);
    const long long lives = report.field("lives");
    EXPECT_LT(lives, 5) << "she never moved, and the fuzzballs fire at her";
    EXPECT_GE(lives, 0);
    EXPECT_NEAR(double(report.field("playerX")), 240, 0.001) << "nothing moved her";
}

TEST_F(PlayRun, TheSameScriptGivesTheSameStateEveryTime) {
    writeStages(penStage(), penStage());
    InputScript script = intoStagePlay();
    script.hold(kZ | kRight, 30).hold(kZ, 40).hold(frontend_test::kX, 1).hold(frontend_test::kLeft, 200);
    const Report first = run(script);
    const Report second = run(script);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto hashOf = [](const Report& r) {
        const auto at = r.json.find("\"stateHash\": \"");
        return at == std::string::npos ? std::string() : r.json.substr(at + 14, 16);
    };
    ASSERT_FALSE(hashOf(first).empty()) << first.json;
    EXPECT_EQ(hashOf(first), hashOf(second));
    EXPECT_EQ(first.field("lives"), second.field("lives"));
    EXPECT_EQ(first.field("bullets"), second.field("bullets"));

    InputScript other = intoStagePlay();
    other.hold(kZ | kRight, 31).hold(kZ, 40).hold(frontend_test::kX, 1).hold(0, 199);
    InputScript same = intoStagePlay();
    same.hold(kZ | kRight, 30).hold(kZ, 40).hold(frontend_test::kX, 1).hold(0, 200);
    EXPECT_NE(hashOf(run(other)), hashOf(run(same))) << "one frame more of walking changes the state";
}

}  // namespace
