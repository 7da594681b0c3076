// A replay named on the command line opens in the replay list like a file
// dropped on the window, wherever it lies: in a folder with a Japanese name
// too, whose path the shell hands over in its own encoding.
#include <gtest/gtest.h>

#include <string>

#include "frontend_game_folder.h"
#include "screenshot.h"

namespace {

using namespace frontend_test;

constexpr int kReplayList = 18;
constexpr int kPlaybackOptions = 1;  // the list opened the named replay's options at once

Report openOnTheCommandLine(const GameFolder& folder, const std::string& replayPath) {
    const auto result = testsupport::runGame("--headless --report --frames 20 --data '" + folder.path().string() +
                                             "' '" + replayPath + "'");
    return {result.exitCode, result.out, result.err};
}

TEST(CommandLineReplay, OpensFromFoldersNamedInAnyScript) {
    GameFolder folder({"img", "wav", "font"});
    const std::string replay = testsupport::readFile(testsupport::dataDir() / "demo1.dat");
    for (const char* place : {"kept/run.rep", "リプレイ置き場/試合.rep", "kept/お気に入り.rep"}) {
        folder.writeFile(place, replay);
        const Report report = openOnTheCommandLine(folder, (folder.path() / place).string());
        ASSERT_EQ(report.exitCode, 0) << place << ": " << report.err;
        EXPECT_EQ(report.field("mode"), kReplayList) << place;
        EXPECT_EQ(report.field("subState"), kPlaybackOptions) << place << " was not found under its name";
    }
}

TEST(CommandLineReplay, AMissingFileIsListedButNotOpened) {
    GameFolder folder({"img", "wav", "font"});
    const Report report = openOnTheCommandLine(folder, (folder.path() / "リプレイ置き場/ない.rep").string());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kReplayList);
    EXPECT_EQ(report.field("subState"), 0) << "an unreadable entry cannot be played";
}

// A replay whose header and trailer are sound but whose stage records are
// cut short, and one whose first stage claims a gauge of INT_MAX.
std::string cutShort() {
    const std::string whole = testsupport::readFile(testsupport::dataDir() / "demo1.dat");
    return whole.substr(0, 24 + 28 + 100) + whole.substr(whole.size() - 64);
}
std::string overfullGauge() {
    std::string bytes = testsupport::readFile(testsupport::dataDir() / "demo1.dat");
    bytes.replace(24 + 8, 4, "\xff\xff\xff\x7f");
    return bytes;
}

// Yellow text under the list, where the list says why a replay cannot be played.
int messagePixels(const Screenshot& shot) { return shot.count(0xFFFF00, 0, 424, 640, 446); }

// Named on the command line, then chosen with Decide: neither plays nor
// quits; the list stays and says why, each time.
TEST(CommandLineReplay, ADamagedFileSaysWhyAndTheListStays) {
    GameFolder folder({"img", "wav", "font"});
    for (const auto& [name, bytes] : {std::pair{"cut.rep", cutShort()}, std::pair{"gauge.rep", overfullGauge()}}) {
        folder.writeFile(std::string("kept/") + name, bytes);
        InputScript script;
        script.hold(0, 250).press(kZ).hold(0, 10);  // the first message has gone before Decide
        folder.writeFile("script.txt", script.text());
        const auto shot = [&](int pass, const char* file) {
            return " --screenshot " + std::to_string(pass) + ":'" + (folder.path() / file).string() + "'";
        };
        const std::string shots = shot(8, "named.bmp") + shot(249, "gone.bmp") + shot(260, "chosen.bmp");
        const auto result = testsupport::runGame(
            "--headless --report --frames " + std::to_string(script.passes()) + shots + " --input '" +
            (folder.path() / "script.txt").string() + "' --data '" + folder.path().string() + "' '" +
            (folder.path() / "kept" / name).string() + "'");
        const Report report{result.exitCode, result.out, result.err};
        ASSERT_EQ(report.exitCode, 0) << name << ": " << report.err;
        EXPECT_EQ(report.field("mode"), kReplayList) << name;
        EXPECT_EQ(report.field("subState"), 0) << name << ": a damaged replay cannot be played";
        EXPECT_GT(messagePixels(Screenshot(folder.path() / "named.bmp")), 50) << name << ": no message when named";
        EXPECT_EQ(messagePixels(Screenshot(folder.path() / "gone.bmp")), 0) << name << ": the message stays for ever";
        EXPECT_GT(messagePixels(Screenshot(folder.path() / "chosen.bmp")), 50) << name << ": no message when chosen";
    }
}

// In the list of the replay folder, reached from the title, the same: Decide
// on a damaged line says why, and the list stays.
TEST(ReplayFolderList, ChoosingADamagedFileSaysWhyAndTheListStays) {
    GameFolder folder({"img", "wav", "font"});
    folder.writeFile("replay/01.rep", cutShort());
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 300);  // REPLAY (EXTRA is locked)
    const int beforeDecide = script.passes() - 1;
    script.press(kZ).hold(0, 10);
    folder.writeFile("script.txt", script.text());
    const auto shot = [&](int pass, const char* file) {
        return " --screenshot " + std::to_string(pass) + ":'" + (folder.path() / file).string() + "'";
    };
    const auto result = testsupport::runGame("--headless --report --frames " + std::to_string(script.passes()) +
                                             shot(beforeDecide, "before.bmp") + shot(script.passes() - 1, "after.bmp") +
                                             " --input '" + (folder.path() / "script.txt").string() + "' --data '" +
                                             folder.path().string() + "'");
    const Report report{result.exitCode, result.out, result.err};
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("mode"), kReplayList);
    EXPECT_EQ(report.field("subState"), 0);
    EXPECT_EQ(messagePixels(Screenshot(folder.path() / "before.bmp")), 0) << "a message before anything was chosen";
    EXPECT_GT(messagePixels(Screenshot(folder.path() / "after.bmp")), 50) << "choosing it said nothing";
}

// A sound replay shows no such message.
TEST(CommandLineReplay, APlayableFileShowsNoRefusal) {
    GameFolder folder({"img", "wav", "font"});
    folder.writeFile("kept/run.rep", testsupport::readFile(testsupport::dataDir() / "demo1.dat"));
    const auto result =
        testsupport::runGame("--headless --frames 10 --screenshot 8:'" + (folder.path() / "shot.bmp").string() +
                             "' --data '" + folder.path().string() + "' '" + (folder.path() / "kept/run.rep").string() +
                             "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(messagePixels(Screenshot(folder.path() / "shot.bmp")), 0);
}

}  // namespace
