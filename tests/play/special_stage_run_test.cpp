// A special stage played headless from the extras screen: the peaceful
// cleaning (special stage 0) on a small corridor of our own, through its
// tally and the replay save prompt back to the extras screen, with its
// records written to global.dat and shown; a saved special replay plays back.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "frontend/extras_folder.h"
#include "persist/replay.h"

namespace {

using namespace frontend_test;

constexpr int kExtras = 24;

// Special stage 0: walls everywhere but a corridor two cells high along rows
// 14 and 15; Tomeri starts at its left end. A player walking right with the
// broom cleans it all (the stage is played at Extra, which makes every clean
// cell of a first stage dirty anyway).
std::string corridorStage() {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column)
            bytes += char((row == 14 || row == 15) && column >= 1 && column <= 28 ? 0 : 1);
    bytes += char(3);   // x 30
    bytes += char(24);  // y 240
    return bytes;
}

class SpecialStageRun : public ::testing::Test {
protected:
    SpecialStageRun() : folder_({"img", "wav", "font"}) {
        folder_.writeFile("stage/text.txt", "");
        folder_.writeFile("ver1_10/stage/00.dat", corridorStage());
        Config settings = DefaultConfig();
        std::memcpy(settings.playerName.data(), "Tester", 6);
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        folder_.writeFile("config.ini", bytes);
        writeScores(folder_, scoresOpening(5));  // the peaceful cleaning is the fifth reward
    }

    // From start-up to the tally's end: the extras screen, its fifth entry,
    // the stage title, the sweep along the corridor (after `dawdle` idle
    // frames), the clear and the tally. The next Decide ends the run.
    static InputScript playTheCorridor(int dawdle, int* listPass = nullptr) {
        InputScript script = toExtras();
        script.hold(0, 2);
        for (int i = 0; i < 4; ++i) script.press(kDown);
        if (listPass) *listPass = script.passes() - 1;
        script.hold(kZ, 1).hold(0, 170 + dawdle);
        script.hold(kZ | kRight, 140).hold(0, 400);
        return script;
    }

    GameFolder folder_;
};

// The record panel's score and time lines.
int differencesInPanel(const Screenshot& a, const Screenshot& b) {
    int n = 0;
    for (int y = 425; y < 475; ++y)
        for (int x = 150; x < 350; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST_F(SpecialStageRun, ClearingItWritesItsRecordsAndLeadsBackToTheExtras) {
    int listPass = 0;
    InputScript script = playTheCorridor(0, &listPass);
    script.press(kZ).hold(0, 20);            // the tally's Decide: the save prompt
    const int back = script.press(kX).hold(0, 10).passes() - 1;  // declined: the extras screen
    const Report report =
        runWithScreenshots(folder_, script, script.passes(), {{listPass, "before"}, {back, "after"}});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kExtras) << "the save prompt returns to the extras";
    EXPECT_EQ(report.field("difficulty"), 4) << "a special stage plays at Extra";
    EXPECT_EQ(report.field("cleanedCells"), 56);
    EXPECT_EQ(report.field("cleanableCells"), 56) << "the corridor was all dirty and is all clean";

    const long long frames = report.field("playerAge");
    const ScoreFile scores = scoresOnDisk(folder_);
    EXPECT_EQ(scores.specialRecords[SpecialFastest0], INT_MAX - frames) << "the time it took";
    EXPECT_EQ(scores.specialBest[0].score, report.field("score"));
    EXPECT_EQ(scores.specialBest[0].stage, 0);
    for (int index : {0, 1, 2, 4, 5}) EXPECT_EQ(scores.specialRecords[std::size_t(index)], 0) << index;
    for (std::size_t stage = 1; stage < scores.specialBest.size(); ++stage) EXPECT_EQ(scores.specialBest[stage].score, 0);
    for (const auto& table : scores.highScores) EXPECT_EQ(table[0].score, 0) << "a special stage is no ranked run";
    for (const auto& row : scores.practiceBest) EXPECT_EQ(row[0].score, 0) << "nor a practice of stage 1";
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "replay/tmp")) << "the declined recording is gone";

    const Screenshot before = shotOf(folder_, "before"), after = shotOf(folder_, "after");
    ASSERT_TRUE(before.valid() && after.valid());
    EXPECT_GT(differencesInPanel(before, after), 50) << "the new best score and time are on the screen";
}

TEST_F(SpecialStageRun, ASlowerRunKeepsTheFasterTimeAndTheBetterScore) {
    InputScript fast = playTheCorridor(0);
    fast.press(kZ).hold(0, 20).press(kX).hold(0, 10);
    const Report first = folder_.run(fast, fast.passes());
    ASSERT_EQ(first.field("mode"), kExtras) << first.err;
    const ScoreFile afterFirst = scoresOnDisk(folder_);

    InputScript slow = playTheCorridor(300);
    slow.press(kZ).hold(0, 20).press(kX).hold(0, 10);
    const Report second = folder_.run(slow, slow.passes());
    ASSERT_EQ(second.field("mode"), kExtras) << second.err;
    ASSERT_GT(second.field("playerAge"), first.field("playerAge") + 250);
    ASSERT_LT(second.field("score"), first.field("score")) << "less time left, less bonus";
    const ScoreFile afterSecond = scoresOnDisk(folder_);
    EXPECT_EQ(afterSecond.specialRecords, afterFirst.specialRecords);
    EXPECT_EQ(afterSecond.specialBest[0].score, afterFirst.specialBest[0].score);
    EXPECT_EQ(afterSecond.specialBest[0].date, afterFirst.specialBest[0].date) << "the record was not rewritten";
}

TEST_F(SpecialStageRun, ASavedSpecialReplayIsNamedReturnsToTheExtrasAndPlaysBack) {
    InputScript script = playTheCorridor(0);
    script.press(kZ).hold(0, 20);  // the save prompt
    script.press(kZ).hold(0, 4);   // "はい": the slot chooser on slot 01
    script.press(kZ).hold(0, 4);   // slot 01: the name entry, on END with the remembered name
    script.press(kZ).hold(0, 10);  // END: saved
    const Report run = folder_.run(script, script.passes());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.field("mode"), kExtras) << "the name entry returns to the extras";

    const std::string bytes = folder_.readFile("replay/01.rep");
    ReplayTrailer trailer;
    ASSERT_GE(bytes.size(), sizeof trailer);
    std::memcpy(&trailer, bytes.data() + bytes.size() - sizeof trailer, sizeof trailer);
    EXPECT_EQ(trailer.difficulty, 5) << "recorded as a special stage";
    EXPECT_EQ(trailer.practiceStage, 0);
    EXPECT_EQ(trailer.stageCount, 1);
    EXPECT_EQ(trailer.totalScore, run.field("score"));
    EXPECT_STREQ(trailer.name, "Tester");
    EXPECT_EQ(scoresOnDisk(folder_).specialRecords[SpecialFastest0], INT_MAX - run.field("playerAge"))
        << "recorded once, whichever way the run leaves";

    const auto verified = testsupport::runGame("--frames 200000 --verify-replay '" +
                                               (folder_.path() / "replay/01.rep").string() + "' --data '" +
                                               folder_.path().string() + "'");
    const Report playback{verified.exitCode, verified.out, verified.err};
    EXPECT_EQ(playback.exitCode, 0) << playback.json << playback.err;
    EXPECT_EQ(playback.field("recordedScore"), run.field("score"));
    EXPECT_EQ(playback.field("score"), run.field("score"));
    EXPECT_EQ(playback.field("playerAge"), run.field("playerAge"));
}

}  // namespace
