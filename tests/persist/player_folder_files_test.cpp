// Every writer of the player's files (settings, score file and its backup,
// the recording and saved replays) goes to the player folder, while the
// shipped demos are read from the data folder; and a player folder that
// cannot be written costs the saves, never the game.
#include <filesystem>

#include "app/config.h"
#include "persist/replay_hooks.h"
#include "persist_fixture.h"
#include "platform/file.h"
#include "platform/system.h"
#include "replay_builder.h"

namespace fs = std::filesystem;

namespace {

// Lays out separate data and player folders inside the scratch folder, points the platform at them
// and checks where each file lands. The constructor puts one demo into the data folder;
// settleWithPlayerAt then chooses the player folder and comes before the loads and saves of a
// test. startLiveRun followed by recordOneStage makes a short recording through the game's own
// hooks, and dataEntries shows whether anything was added beside the demo.
class PlayerFolderFiles : public persist_test::GameFolder {
protected:
    PlayerFolderFiles() {
        fs::create_directories(folder_ / "data");
        write("data/demo2.dat", persist_test::buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{}));
    }
    ~PlayerFolderFiles() override { platform::forgetFolders(); }

    // settleFolders has to return true even when the player folder cannot be written. That outcome
    // is reported through state, so each test asserts on the returned value.
    platform::PlayerFolderState settleWithPlayerAt(const std::string& player) {
        platform::PlayerFolderState state{};
        EXPECT_TRUE(platform::settleFolders({(folder_ / "data").string(), (folder_ / player).string(), false}, state));
        return state;
    }
    // Names of what lies in the data folder.
    std::vector<std::string> dataEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / "data")) names.push_back(entry.path().filename());
        return names;
    }
    void startLiveRun() {
        state_.livePlay = true;
        state_.demoPlay = false;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(StartRecording());
    }
    void recordOneStage() {
        int seed = 7;
        state_.stage = 0;
        ASSERT_EQ(StageStartHook(seed), 0);
        // In a live run the hook hands the given input straight back, whether or not the recording
        // can be written.
        for (int value : {1, 2, 3}) ASSERT_EQ(ReplayFrameInput(value, 17), value);
        WriteStageRecord(100);
    }
};

TEST_F(PlayerFolderFiles, SettingsScoresAndReplaysGoToThePlayerFolder) {
    // Written before the load so that there is an earlier file for the backup checked below.
    write("player/global.dat", std::vector<std::uint8_t>(4285, 0));
    ASSERT_EQ(settleWithPlayerAt("player"), platform::PlayerFolderState::Ready);

    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(bytesOf("player/config.ini").size(), sizeof(Config));
    LoadScoreFile(1.1);
    EXPECT_TRUE(exists("player/score_backup_before_ver1.10.dat"));
    ASSERT_TRUE(SaveScoreFile());

    startLiveRun();
    recordOneStage();
    EXPECT_TRUE(exists("player/replay/tmp"));
    ASSERT_TRUE(SaveReplayAs(ReplayPath("01.rep")));
    EXPECT_TRUE(exists("player/replay/01.rep"));
    EXPECT_FALSE(exists("player/replay/tmp"));
    EXPECT_EQ(platform::listFiles(ReplayFolder(), ".rep"), std::vector<std::string>{"01.rep"});

    EXPECT_EQ(dataEntries(), std::vector<std::string>{"demo2.dat"}) << "the data folder holds only what was shipped";
}

TEST_F(PlayerFolderFiles, TheDemosAreReadFromTheDataFolder) {
    ASSERT_EQ(settleWithPlayerAt("player"), platform::PlayerFolderState::Ready);
    state_.livePlay = false;
    state_.demoPlay = true;
    // The test wrote demo2.dat only under data, so a successful open shows which folder was
    // searched.
    ASSERT_TRUE(OpenReplay("demo2", 0));
    EXPECT_TRUE(ReplayFileOpen());
    FinishDemoRun();
    EXPECT_FALSE(exists("player/replay/tmp"));
}

TEST_F(PlayerFolderFiles, AnUnwritablePlayerFolderLetsTheRunGoOnUnrecorded) {
    // A regular file stands where a parent directory is needed, so blocked/kesmaru cannot be
    // created whatever permissions the test runs with.
    write("blocked", {'x'});
    ASSERT_EQ(settleWithPlayerAt("blocked/kesmaru"), platform::PlayerFolderState::Unwritable);

    EXPECT_FALSE(LoadConfig()) << "start-up then plays on with the defaults";
    LoadScoreFile(1.1);
    EXPECT_FALSE(SaveScoreFile());

    // StartRecording still has to return true here, as the helper asserts; the reason for not
    // recording shows up only in the stop reason.
    startLiveRun();
    EXPECT_FALSE(state_.fatalErrorRaised);
    EXPECT_EQ(replayStopReason(), ReplayStopReason::NotWritable);
    EXPECT_EQ(ReplaySaveRefusal(), sjis("リプレイのフォルダに書き込めないためリプレイを保存できません"));
    recordOneStage();
    state_.score = 50;
    FinishRun(false, true);
    EXPECT_EQ(state_.mode, int(GameMode::ReplaySavePrompt)) << "the save prompt shows the refusal";
    EXPECT_FALSE(SaveReplayAs(ReplayPath("01.rep")));
    DiscardTempReplay();
    // The failed saves must not fall back to the data folder.
    EXPECT_EQ(dataEntries(), std::vector<std::string>{"demo2.dat"});
}

}  // namespace
