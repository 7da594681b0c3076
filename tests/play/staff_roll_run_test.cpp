// Whole runs through the staff roll, headless. A run over seven stages that
// are clean from the start reaches the ending, plays the staff roll to its
// end, shows the result, enters the high-score table under the remembered
// name and is saved as a replay. A practice run of the staff roll, with two
// credit pictures missing or broken, loses every life to the words and still
// reaches the result and the end of the run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/frontend_game_folder.h"
#include "play/small_stage_file.h"
#include "persist/replay.h"
#include "persist/score_file.h"

namespace {

using namespace frontend_test;
namespace fs = std::filesystem;

constexpr int kTitle = 10, kReplaySavePrompt = 17;

// Bright text pixels (every channel at least 128) in a band of rows of a
// 640 x 480 24-bit screenshot, left of the frame-rate corner.
int brightPixelsInRows(const std::string& bmp, int top, int bottom) {
    constexpr int kWidth = 640, kHeight = 480, kHeader = 54, kRowBytes = kWidth * 3, kTextRight = 560;
    if (bmp.size() < std::size_t(kHeader + kRowBytes * kHeight)) return -1;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(bmp.data()) + kHeader +
                          std::size_t(kHeight - 1 - y) * kRowBytes;  // bottom-up
        for (int x = 0; x < kTextRight; ++x)
            if (row[3 * x] >= 128 && row[3 * x + 1] >= 128 && row[3 * x + 2] >= 128) ++count;
    }
    return count;
}

ScoreRecord recordAt(const std::string& scoreFile, std::size_t offset) {
    ScoreRecord record;
    if (scoreFile.size() >= offset + sizeof record) std::memcpy(&record, scoreFile.data() + offset, sizeof record);
    return record;
}

ReplayTrailer trailerOf(const std::string& replay) {
    ReplayTrailer trailer;
    if (replay.size() >= sizeof trailer) std::memcpy(&trailer, replay.data() + replay.size() - sizeof trailer, sizeof trailer);
    return trailer;
}

struct Played {
    Report report;
    std::string resultScreen;  // screenshot while the result text is shown
};

// Runs the script headless with one screenshot taken after pass `shotPass`.
Played play(const GameFolder& folder, const InputScript& script, int shotPass) {
    folder.writeFile("script.txt", script.text());
    const fs::path shot = folder.path() / "result.bmp";
    const auto result = testsupport::runGame(
        "--headless --report --frames " + std::to_string(script.passes()) + " --screenshot " +
        std::to_string(shotPass) + ":'" + shot.string() + "' --input '" + (folder.path() / "script.txt").string() +
        "' --data '" + folder.path().string() + "'");
    return {{result.exitCode, result.out, result.err}, folder.readFile("result.bmp")};
}

void rememberName(const GameFolder& folder, signed char difficulty) {
    Config settings = DefaultConfig();
    settings.lastDifficulty = difficulty;
    std::memcpy(settings.playerName.data(), "Tester", 6);
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    folder.writeFile("config.ini", bytes);
}

// --- The whole game, up to and through the staff roll ---

// Seven stages without a dirty cell (each is cleared in its first frame of
// play), no dialogs, and a staff-roll stage with Tomeri at its left edge,
// beside every row of words.
class ClearedGame : public GameFolder {
public:
    ClearedGame() : GameFolder({"img", "wav", "font"}) {
        for (int stage = 0; stage < 7; ++stage) {
            char name[32];
            std::snprintf(name, sizeof name, "stage/%02d.dat", stage);
            writeFile(name, playtest::smallStageFile("stage1.png", std::string(900, char(2)), 24, 30));
        }
        writeFile("stage/07.dat", playtest::smallStageFile("stage8.png", std::string(900, char(0)), 2, 44));
        writeFile("stage/text.txt", "");
        writeFile("stage/ending.txt", "");
        rememberName(*this, 1);  // Normal
    }
};

// Decide every other pass gets through seven stage titles, tallies and the
// (empty) ending; the staff roll then takes 4481 passes and the result screen
// about 300 more before its text asks for Decide.
constexpr int kToTheStaffRoll = 3000;
constexpr int kStaffRollAndVeil = 5000;

// One test, as each test runs in a process of its own and the run is long:
// the roll's end and result, the high score, the saved replay and its playback.
TEST(StaffRollRun, AClearedGameEndsWithTheResultTheHighScoreAndAReplayThatPlaysBackTheSame) {
    ClearedGame folder;
    InputScript script;
    script.skipToTitle().press(kZ).hold(0, 3).press(kZ);  // START, Normal
    for (int i = 0; i < kToTheStaffRoll / 2; ++i) script.press(kZ);
    script.hold(0, kStaffRollAndVeil);
    const int resultShown = script.passes();
    script.press(kZ).hold(0, 110);  // the fade to black, then FinishRun: the name entry, on END
    script.press(kZ).hold(0, 4);    // END: the save prompt
    script.press(kZ).hold(0, 4);    // "はい": the slot chooser, on slot 01
    script.press(kZ).hold(0, 4);    // slot 01: the replay's name entry, on END
    script.press(kZ).hold(0, 4);    // END: saved, back to the title
    const Played run = play(folder, script, resultShown);

    ASSERT_EQ(run.report.exitCode, 0) << run.report.err;
    EXPECT_GT(brightPixelsInRows(run.resultScreen, 220, 236), 100) << "the result text of a survived roll";
    EXPECT_EQ(run.report.field("stage"), 7);
    EXPECT_EQ(run.report.field("playerAge"), 4481) << "the roll ended in its 4481st frame";
    EXPECT_GE(run.report.field("lives"), 0);
    EXPECT_EQ(run.report.field("mode"), kTitle) << "the name entry and the save led back to the title";

    const long long score = run.report.field("score");
    EXPECT_GT(score, 0);
    const ScoreRecord best = recordAt(folder.readFile("global.dat"), 96 + 10 * sizeof(ScoreRecord) * 1);  // Normal
    EXPECT_EQ(best.score, score);
    EXPECT_EQ(best.stage, -1) << "a run that cleared the game";
    EXPECT_STREQ(best.name.data(), "Tester");

    ASSERT_TRUE(fs::exists(folder.path() / "replay/01.rep"));
    const ReplayTrailer trailer = trailerOf(folder.readFile("replay/01.rep"));
    EXPECT_EQ(trailer.cleared, 1);
    EXPECT_EQ(trailer.stageCount, 8) << "seven stages and the staff roll";
    EXPECT_EQ(trailer.totalScore, score);
    EXPECT_STREQ(trailer.name, "Tester");

    const auto verified = testsupport::runGame("--frames 200000 --report --verify-replay '" +
                                               (folder.path() / "replay/01.rep").string() + "' --data '" +
                                               folder.path().string() + "'");
    const Report playback{verified.exitCode, verified.out, verified.err};
    EXPECT_EQ(playback.exitCode, 0) << playback.json << playback.err;
    EXPECT_EQ(playback.field("recordedScore"), score);
    EXPECT_EQ(playback.field("stage"), 7);
    EXPECT_EQ(playback.field("playerAge"), 4481) << "the played-back roll ends in the same frame";
    EXPECT_EQ(playback.field("lives"), run.report.field("lives"));
    const auto worldHash = [](const Report& report) {
        const auto at = report.json.find("\"worldHash\": ");
        return at == std::string::npos ? std::string("(none)") : report.json.substr(at, 31);  // the key and its sixteen digits
    };
    EXPECT_EQ(worldHash(playback), worldHash(run.report)) << "the world the roll left";
}

// --- The staff roll in practice, lost, with broken credit pictures ---

// The staff-roll line of the practice list is open (Extra is open and the
// peaceful staff roll survived on every difficulty's behalf), Tomeri stands in
// the middle of the words' way, staff0.png is missing, staff1.png is not a
// picture and staff2.csv is garbage.
class BrokenCredits : public GameFolder {
public:
    BrokenCredits() : GameFolder({"wav", "font"}) {
        fs::create_directory(path() / "img");
        for (const auto& entry : fs::directory_iterator(testsupport::dataDir() / "img")) {
            const std::string name = entry.path().filename().string();
            if (name == "staff0.png" || name == "staff1.png" || name == "staff2.csv") continue;
            fs::create_symlink(entry.path(), path() / "img" / name);
        }
        writeFile("img/staff1.png", "not a picture");
        writeFile("img/staff2.csv", "\xff\xfe,,,\n\"*");
        std::string cells(450, char(2));
        cells += std::string(450, char(0));  // half clean: a cleaning rate of 50 % or so
        writeFile("stage/07.dat", playtest::smallStageFile("stage8.png", cells, 24, 44));
        writeFile("stage/text.txt", "");
        rememberName(*this, 1);
        writeProgress({7, 7, 7, 7, 1, 1});
    }
};

// From the title: PRACTICE (below START and EXTRA), Normal, the stage list,
// down to its eighth line STAFFROLL, Decide.
InputScript startStaffRollPractice() {
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 3).press(kZ);
    for (int line = 0; line < 7; ++line) script.press(kDown);
    script.press(kZ);
    return script;
}

// The words take her five lives in under 2000 passes; bomb then sends the
// rest of the roll off, the last rows stand 300 frames, and the veil closes.
constexpr int kLoseEveryLife = 2400;
constexpr int kSendTheRollOff = 420;
constexpr int kLastFade = 150;

TEST(StaffRollRun, APracticeRollLostToTheWordsStillEndsWithTheResult) {
    BrokenCredits folder;
    InputScript script = startStaffRollPractice();
    script.hold(0, kLoseEveryLife).hold(kX, kSendTheRollOff).hold(0, kLastFade);
    const int resultShown = script.passes();
    script.press(kZ).hold(0, 110);  // the fade to black, then FinishRun: the save prompt
    const Played run = play(folder, script, resultShown);

    ASSERT_EQ(run.report.exitCode, 0) << run.report.err;
    EXPECT_EQ(run.report.field("mode"), kReplaySavePrompt) << "the run ended through FinishRun";
    EXPECT_EQ(run.report.field("stage"), 7);
    EXPECT_EQ(run.report.field("lives"), -1);
    EXPECT_LT(run.report.field("playerAge"), 4481) << "she was lost before the roll ended";
    EXPECT_GT(brightPixelsInRows(run.resultScreen, 180, 196), 100) << "the time survived";
    EXPECT_GT(brightPixelsInRows(run.resultScreen, 300, 316), 50) << "the practice score";

    const long long score = run.report.field("score");
    EXPECT_GT(score, 0);
    const ScoreRecord best = recordAt(folder.readFile("global.dat"), 2096 + (9 * 1 + 7) * sizeof(ScoreRecord));
    EXPECT_EQ(best.score, score) << "the staff roll's practice best of Normal";
    EXPECT_EQ(best.stage, 7);

    const std::string log = folder.readFile("log.txt");
    EXPECT_NE(log.find("./img/staff0"), std::string::npos) << log;
    EXPECT_NE(log.find("./img/staff1"), std::string::npos) << log;
    EXPECT_EQ(log.find("./img/staff2"), std::string::npos) << "staff2.png itself is whole";
}

}  // namespace
