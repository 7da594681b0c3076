// A replay named on the command line or dropped on the window.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own CGame and a scratch "game" subfolder as the current directory, so
// gameFolder() names the folder that OpenReplayPath is run from.
class ReplayPath : public ::testing::Test {
protected:
    ReplayPath() : folder_("replaypath"), previous_(fs::current_path()) {
        fs::create_directories(folder_ / "game");
        fs::current_path(folder_ / "game");
        game = &state_;
    }
    ~ReplayPath() override {
        // The current directory belongs to the whole process, and folder_ is destroyed only after
        // this body, so the test steps out of the folder first.
        fs::current_path(previous_);
        game = nullptr;
    }
    std::string gameFolder() const { return fs::current_path().string(); }

    testsupport::ScratchFolder folder_;
    fs::path previous_;
    CGame state_;
};

TEST_F(ReplayPath, QuotedPathInsideTheReplayFolderKeepsOnlyTheFileName) {
    ASSERT_TRUE(state_.OpenReplayPath("\"" + gameFolder() + "/replay/a.rep\""));
    EXPECT_EQ(state_.replayName, "a.rep");
    EXPECT_EQ(state_.mode, int(GameMode::ReplayList));
    EXPECT_FALSE(state_.livePlay);
}

TEST_F(ReplayPath, FolderLettersTakeTheCaseOfTheText) {
    std::string upper = gameFolder();
    // toupper is undefined for negative values, hence the cast through unsigned char for path
    // bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(state_.OpenReplayPath(upper + "/replay/b.rep"));
    EXPECT_EQ(state_.replayName, "b.rep");
}

TEST_F(ReplayPath, PathElsewhereIsKeptWholeWithoutQuotes) {
    // Both the quotes and the text after the closing quote must go.
    ASSERT_TRUE(state_.OpenReplayPath("\"/somewhere/else/c.rep\" trailing"));
    EXPECT_EQ(state_.replayName, "/somewhere/else/c.rep");
}

TEST_F(ReplayPath, RefusedTextsEmptyTheName) {
    // The last text ends in .rep but is 305 characters long (1 + 300 + 4).
    const std::string refused[] = {"", "c.rep", "/home/player/notes.txt", "/" + std::string(300, 'x') + ".rep"};
    for (const std::string& text : refused) {
        // Set again for each text, so an empty name afterwards proves that this very call cleared
        // it.
        state_.replayName = "old";
        state_.mode = int(GameMode::Opening);
        EXPECT_FALSE(state_.OpenReplayPath(text)) << text;
        EXPECT_EQ(state_.replayName, "");
        EXPECT_EQ(state_.mode, int(GameMode::Opening)) << "a refused text changes no mode";
    }
}

}  // namespace
