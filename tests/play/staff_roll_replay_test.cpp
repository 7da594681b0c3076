// Every way a staff roll can end, recorded, saved through the game's own
// menus and played back by the replay verifier: a practice roll survived and
// lost, a whole run's roll lost. Each replay must end where the run ended:
// the same score, lives, clock and world. (A whole run's roll survived is
// played back in staff_roll_run_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/game.h"
#include "app/main_loop.h"
#include "app/report.h"
#include "frontend/frontend_game_folder.h"
#include "play/small_stage_file.h"
#include "frontend/playback_options.h"
#include "platform/input.h"

namespace {

using namespace frontend_test;
namespace fs = std::filesystem;

constexpr int kStaffRollFrames = 4481;  // frames of a roll survived to its end

enum class Course { Practice, WholeRun };

struct RollCase {
    const char* name;
    Course course;
    int startX;     // Tomeri's start on the roll, pixels / 10: 2 beside the words, 24 in their way
    bool survives;  // she outlives the roll
};

// The roll's stage half clean; seven clean stages before it for a whole run;
// the staff-roll line of the practice list open; a remembered name.
class RollFolder : public GameFolder {
public:
    explicit RollFolder(const RollCase& c) : GameFolder({"img", "wav", "font"}) {
        if (c.course == Course::WholeRun)
            for (int stage = 0; stage < 7; ++stage) {
                char name[32];
                std::snprintf(name, sizeof name, "stage/%02d.dat", stage);
                writeFile(name, playtest::smallStageFile("stage1.png", std::string(900, char(2)), 24, 30));
            }
        std::string cells(450, char(2));
        cells += std::string(450, char(0));
        writeFile("stage/07.dat", playtest::smallStageFile("stage8.png", cells, c.startX, 44));
        writeFile("stage/text.txt", "");
        writeFile("stage/ending.txt", "");
        Config settings = DefaultConfig();
        settings.lastDifficulty = 1;  // Normal
        std::memcpy(settings.playerName.data(), "Tester", 6);
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        writeFile("config.ini", bytes);
        writeProgress({7, 7, 7, 7, 1, 1});
    }
};

// From the title to the first frame of the roll's play.
InputScript reachTheRoll(Course course) {
    InputScript script;
    if (course == Course::Practice) {
        // PRACTICE, Normal, down the stage list to STAFFROLL.
        script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 3).press(kZ);
        for (int line = 0; line < 7; ++line) script.press(kDown);
        script.press(kZ);
    } else {
        // START, Normal; Decide every other pass through seven titles and tallies.
        script.skipToTitle().press(kZ).hold(0, 3).press(kZ);
        for (int i = 0; i < 1500; ++i) script.press(kZ);
    }
    return script;
}

// The roll to its result and the result left: the run has ended.
InputScript playToTheEnd(const RollCase& c) {
    InputScript script = reachTheRoll(c.course);
    // Lost, the words take her lives in under 2000 passes and the roll runs
    // on behind the result's veil; survived, it runs to its end. Either way
    // the result shows well within the roll's length and a little more.
    script.hold(0, kStaffRollFrames + 1000);
    script.press(kZ).hold(0, 110);  // the fade, then the end of the run
    return script;
}

// Then the high score (a whole run) and the replay saved into slot 01 under
// the remembered name.
InputScript playAndSave(const RollCase& c) {
    InputScript script = playToTheEnd(c);
    if (c.course == Course::WholeRun) script.press(kZ).hold(0, 4);  // the high score's name entry: END
    script.press(kZ).hold(0, 4);  // the save prompt: "はい"
    script.press(kZ).hold(0, 4);  // slot 01: the replay's name entry
    script.press(kZ).hold(0, 4);  // END: saved
    return script;
}

// The state report at the run's end (the menus after it reset the stage),
// and the run then saved into slot 01.
Report recordAndSave(const RollFolder& folder, const RollCase& c) {
    const InputScript toTheEnd = playToTheEnd(c);
    const Report live = folder.run(toTheEnd, toTheEnd.passes());
    EXPECT_EQ(live.exitCode, 0) << live.err;
    const InputScript saving = playAndSave(c);
    const Report saved = folder.run(saving, saving.passes());
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    return live;
}

void expectSameEnd(const Report& playback, const Report& live) {
    for (const char* field : {"score", "stage", "lives", "playerAge", "pointItems", "cleanedCells", "gauge"})
        EXPECT_EQ(playback.field(field), live.field(field)) << field;
    EXPECT_EQ(testsupport::reportField(playback.json, "worldHash"), testsupport::reportField(live.json, "worldHash"));
}

class StaffRollReplay : public ::testing::TestWithParam<RollCase> {};

TEST_P(StaffRollReplay, PlaysBackToTheEndTheRunHad) {
    const RollCase& c = GetParam();
    RollFolder folder(c);
    const Report live = recordAndSave(folder, c);
    if (c.survives) EXPECT_EQ(live.field("playerAge"), kStaffRollFrames) << "she outlived the roll";
    else EXPECT_EQ(live.field("lives"), -1) << "the words took every life";
    EXPECT_GT(live.field("score"), 0);
    ASSERT_TRUE(fs::exists(folder.path() / "replay/01.rep")) << "the run was not saved: " << live.json;

    const auto result = testsupport::runGame("--frames 200000 --report --verify-replay '" +
                                             (folder.path() / "replay/01.rep").string() + "' --data '" +
                                             folder.path().string() + "'");
    const Report playback{result.exitCode, result.out, result.err};
    EXPECT_EQ(playback.exitCode, 0) << "the verifier did not reach the recorded score: " << playback.json
                                    << playback.err;
    EXPECT_EQ(playback.field("recordedScore"), live.field("score"));
    expectSameEnd(playback, live);
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, StaffRollReplay,
                         ::testing::Values(RollCase{"PracticeSurvived", Course::Practice, 2, true},
                                           RollCase{"PracticeLost", Course::Practice, 24, false},
                                           RollCase{"WholeRunLost", Course::WholeRun, 24, false}),
                         [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

// --- A whole run played back from a later stage, through the replay list ---

constexpr int kReplayList = 18, kRunResult = 23;

// Opens the replay from the command line (the list shows its playback options
// at once), moves the stage cursor down `skipped` lines, chooses normal speed
// and watches the playback to its end as the verifier does. The report is
// taken when the playback is back in the list.
Report playFromStage(const RollFolder& folder, int skipped) {
    CommandLine options;
    options.dataDir = folder.path().string();
    options.replayPath = (folder.path() / "replay/01.rep").string();
    options.headless = true;
    std::vector<std::uint32_t> choosing;
    for (int i = 0; i < skipped; ++i) choosing.insert(choosing.end(), {kDown, 0});
    choosing.insert(choosing.end(), {kZ, 0, kZ});
    std::size_t chosen = 0;
    bool leftTheList = false;
    Report report;
    const auto previous = fs::current_path();
    report.exitCode = RunGameSteered(options, [&](long long pass) {
        std::uint32_t mask = 0;
        if (chosen < choosing.size()) {
            if (game->mode == kReplayList && game->subState >= frontend::ChooseStage) mask = choosing[chosen++];
        } else if (game->mode != kReplayList) {
            leftTheList = true;
            // Decide moves the tallies and the result, but a lost roll behind
            // the result's veil is watched out without a button.
            const bool lostRollRunsOn = game->mode == kRunResult && game->subState < 2 && game->lives < 0;
            mask = pass % 2 == 0 && !lostRollRunsOn ? kZ : 0;
        } else if (leftTheList) {
            report.json = FormatReport(RunReport{pass, ""});
            return false;
        }
        platform::setInputScript({{1, mask}});
        return pass < 200000;
    });
    platform::clearInputScript();
    fs::current_path(previous);
    return report;
}

class LaterStagePlayback : public ::testing::TestWithParam<int> {};

TEST_P(LaterStagePlayback, EndsWhereTheWholeRunEnded) {
    const RollCase wholeRunLost{"WholeRunLost", Course::WholeRun, 24, false};
    RollFolder folder(wholeRunLost);
    const Report live = recordAndSave(folder, wholeRunLost);
    ASSERT_TRUE(fs::exists(folder.path() / "replay/01.rep"));
    const Report playback = playFromStage(folder, GetParam());
    ASSERT_EQ(playback.exitCode, 0);
    ASSERT_FALSE(playback.json.empty()) << "the playback never came back to the list";
    expectSameEnd(playback, live);
}

// The third stage, the last played one, and the staff roll itself.
INSTANTIATE_TEST_SUITE_P(SkippedStages, LaterStagePlayback, ::testing::Values(2, 6, 7));

}  // namespace
