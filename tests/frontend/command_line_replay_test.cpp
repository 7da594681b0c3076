// A replay named on the command line opens in the replay list like a file
// dropped on the window, wherever it lies: in a folder with a Japanese name
// too, whose path the shell hands over in its own encoding.
#include <gtest/gtest.h>

#include <string>

#include "frontend_game_folder.h"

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

}  // namespace
