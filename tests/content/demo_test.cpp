// The title demos shipped as data/demo1.dat .. demo3.dat: each is a replay the
// game itself recorded on the first stage, plays back without desync to the
// end of its run, and is long enough for the title to show its full time;
// the title's idle timer starts demo1 and comes back to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "persist/replay.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReplayList = 18, kTitle = 10, kStagePlay = 1;
// A demo on the first stage is cut after this many frames of play.
constexpr int kFirstStageDemoFrames = 1300;
// No input: the opening runs its 270 frames, then the title counts 2702 idle
// frames before the demo starts.
constexpr int kPassesToDemoStart = 270 + 2702;
// Loading, the stage title and the demo's frames, then the second's wait back
// to the title, with room to spare.
constexpr int kPassesToDemoEnd = kPassesToDemoStart + 2000;

// A game folder of links to everything shipped (demos included); the game's
// own files (config.ini, global.dat, replay/) land in the scratch folder.
class ShippedFolder {
public:
    ShippedFolder() {
        for (const auto& entry : fs::directory_iterator(testsupport::dataDir()))
            fs::create_symlink(entry.path(), folder_ / entry.path().filename().string());
        fs::create_directory(folder_ / "replay");
    }
    const fs::path& path() const { return folder_.path(); }

private:
    testsupport::ScratchFolder folder_{"demos"};
};

long long field(const testsupport::RunResult& run, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const auto at = run.out.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no field " << name << " in: " << run.out << "\nstderr: " << run.err;
        return -1;
    }
    return std::strtoll(run.out.c_str() + at + key.size(), nullptr, 10);
}

std::string demoName(int number) { return "demo" + std::to_string(number) + ".dat"; }

replay_format::Replay readDemo(int number) {
    const std::string bytes = testsupport::readFile(testsupport::dataDir() / demoName(number));
    replay_format::Replay replay;
    const auto result = replay_format::parseReplay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                   kProgramVersion, replay);
    EXPECT_EQ(result, replay_format::ReadError::None) << demoName(number) << ": " << replay_format::describe(result);
    return replay;
}

class Demo : public ::testing::TestWithParam<int> {};

TEST_P(Demo, IsAFirstStageRunLongEnoughForTheTitle) {
    const replay_format::Replay replay = readDemo(GetParam());
    ASSERT_FALSE(replay.stages.empty());
    EXPECT_EQ(replay.trailer.stageCount, int(replay.stages.size()));
    EXPECT_EQ(replay.trailer.practiceStage, -1) << "a run started from START, not a practice";
    EXPECT_LE(replay.trailer.difficulty, 4) << "not a special stage";
    EXPECT_EQ(replay.stages.front().head.stage, 0) << "the title starts demos on the first stage";
    EXPECT_GE(replay.stages.front().head.frames, kFirstStageDemoFrames)
        << "the recording must cover every frame the title shows";
}

// The verifier plays the demo as fast as it can. The recorded run ended when
// its last life was lost on its last recorded frame, so a faithful playback
// loses it on that very frame, ends in the replay list with the recorded score
// and leaves the ground, Tomeri and her gauge as the live run left them.
TEST_P(Demo, PlaysBackToTheEndOfItsRunWithoutDesync) {
    ShippedFolder folder;
    const auto run = testsupport::runGame("--verify-replay '" + (folder.path() / demoName(GetParam())).string() +
                                          "' --data '" + folder.path().string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(field(run, "mode"), kReplayList) << "the run ended by itself, not by running out of time";
    EXPECT_LT(field(run, "lives"), 0) << "every life was lost again";
    EXPECT_EQ(field(run, "playerAge"), field(run, "replayFrames")) << "the last life went on the last recorded frame";
    EXPECT_EQ(field(run, "score"), field(run, "recordedScore"));
    EXPECT_EQ(field(run, "stage"), 0);
    EXPECT_GE(field(run, "replayFrames"), kFirstStageDemoFrames);

    // The world as the live run left it, kept by the recording tool.
    const fs::path expected = testsupport::sourceDir() / "tools/demos/expected" /
                              ("demo" + std::to_string(GetParam()) + ".world");
    const std::string world = testsupport::readFile(expected);
    ASSERT_FALSE(world.empty()) << expected;
    for (const char* name : {"cleanedCells", "playerX", "playerY", "gauge", "bullets"}) {
        ASSERT_NE(testsupport::reportField(world, name), "") << name << " missing from " << expected;
        EXPECT_EQ(testsupport::reportField(run.out, name), testsupport::reportField(world, name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Demo, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "demo" + std::to_string(info.param); });

TEST(Demos, AreThreeDifferentRuns) {
    std::vector<std::string> files;
    for (int number = 1; number <= 3; ++number)
        files.push_back(testsupport::readFile(testsupport::dataDir() / demoName(number)));
    for (std::size_t a = 0; a < files.size(); ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            EXPECT_NE(files[a], files[b]) << demoName(int(a) + 1) << " and " << demoName(int(b) + 1);
}

// Left alone, the title plays demo1 (its difficulty shows it is that file),
// cuts it after its frames on the first stage and comes back to the title.
TEST(TitleIdle, StartsDemo1AndReturnsToTheTitle) {
    const int difficulty = readDemo(1).trailer.difficulty;
    ShippedFolder folder;
    const std::string common = " --headless --report --data '" + folder.path().string() + "'";

    const auto playing = testsupport::runGame("--frames " + std::to_string(kPassesToDemoStart + 600) + common);
    ASSERT_EQ(playing.exitCode, 0) << playing.err;
    EXPECT_EQ(field(playing, "mode"), kStagePlay) << "the demo is running";
    EXPECT_EQ(field(playing, "difficulty"), difficulty);
    EXPECT_GT(field(playing, "playerAge"), 0);

    const auto back = testsupport::runGame("--frames " + std::to_string(kPassesToDemoEnd) + common);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(field(back, "mode"), kTitle);
    EXPECT_EQ(field(back, "playerAge"), kFirstStageDemoFrames) << "the demo ran to its time limit";
    EXPECT_GT(field(back, "lives"), 0);
    EXPECT_TRUE(fs::is_empty(folder.path() / "replay")) << "playing a demo records nothing";
}

}  // namespace
