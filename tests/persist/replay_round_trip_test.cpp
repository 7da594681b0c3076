// Replays round-trip. A hundred short runs, played with seeded random input
// (walking, sweeping, the barrier and pauses; practice runs of a small pocket
// of dirt and whole runs that clean it and then lose every life in a pen),
// are recorded and saved by the game through its own menus. The replay
// verifier then plays every saved file: it must end with the recorded score
// and in the world the run ended in; a whole run played from its last stage
// ends in the same world as played from its first.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frontend/frontend_game_folder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using frontend_test::Report;

constexpr int kRunsPerSeed = 20;  // five seeds: a hundred runs
constexpr int kContinuePrompt = 3;

struct RecordedRun {
    std::string file;
    Report live;  // the state report at the moment the run ended
};

// Plays the runs with the soak tool and reads what it wrote.
std::vector<RecordedRun> recordRuns(const fs::path& game, std::uint32_t seed) {
    const fs::path output = game.parent_path() / "soak.txt";
    const std::string command = "'" + std::string(KESMARU_SOAK_BINARY) + "' --record-runs " +
                                std::to_string(kRunsPerSeed) + " --seed " + std::to_string(seed) + " --out '" +
                                game.string() + "' >'" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::readFile(output);
    std::vector<RecordedRun> runs;
    std::ifstream list(game / "runs" / "runs.txt");
    std::string line;
    while (std::getline(list, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        runs.push_back({line.substr(0, space), Report{0, line.substr(space + 1), ""}});
    }
    return runs;
}

class ReplayRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ReplayRoundTrip, RandomRunsPlayBackToTheirScoreAndWorld) {
    testsupport::ScratchFolder folder("roundtrip");
    const fs::path game = folder / "game";
    const std::vector<RecordedRun> runs = recordRuns(game, GetParam());
    ASSERT_EQ(runs.size(), std::size_t(kRunsPerSeed));

    int wholeRuns = 0, practiceRuns = 0, stagesCleaned = 0, laterStarts = 0;
    for (const RecordedRun& run : runs) {
        SCOPED_TRACE(run.file);
        const auto result = testsupport::runGame("--verify-replay '" + (game / "runs" / run.file).string() +
                                                 "' --data '" + game.string() + "'");
        const Report verified{result.exitCode, result.out, result.err};
        ASSERT_EQ(verified.exitCode, 0) << "the verifier did not reach the recorded score: " << verified.json
                                        << verified.err;
        EXPECT_EQ(verified.field("recordedScore"), run.live.field("score"));
        for (const char* name : {"score", "stage", "difficulty", "pointItems", "cleanedCells", "cleanableCells",
                                 "playerAge", "gauge", "bullets", "enemies"})
            EXPECT_EQ(verified.field(name), run.live.field(name)) << name;
        for (const char* name : {"playerX", "playerY"})
            EXPECT_EQ(testsupport::reportField(verified.json, name), testsupport::reportField(run.live.json, name)) << name;
        if (run.live.field("mode") == kContinuePrompt) {
            // A whole run ends in its continue question. The playback has
            // none: its game-over fade runs on twice as long, the fuzzballs'
            // animations with it, so the world hash cannot agree there.
            ++wholeRuns;
            EXPECT_EQ(verified.field("replayStages"), run.live.field("stage") + 1);
            // Played from its last stage, as the replay list offers, it ends
            // where the whole playback ended.
            const auto later = testsupport::runGame("--verify-from-stage " + std::to_string(run.live.field("stage")) +
                                                    " --verify-replay '" + (game / "runs" / run.file).string() +
                                                    "' --data '" + game.string() + "'");
            const Report fromLastStage{later.exitCode, later.out, later.err};
            if (run.live.field("stage") > 0) ++laterStarts;
            EXPECT_EQ(fromLastStage.exitCode, 0) << fromLastStage.json << fromLastStage.err;
            for (const char* name : {"score", "stage", "lives", "playerAge", "gauge", "pointItems"})
                EXPECT_EQ(fromLastStage.field(name), verified.field(name)) << name;
            EXPECT_EQ(testsupport::reportField(fromLastStage.json, "worldHash"), testsupport::reportField(verified.json, "worldHash"));
        } else {
            ++practiceRuns;
            EXPECT_EQ(testsupport::reportField(verified.json, "worldHash"), testsupport::reportField(run.live.json, "worldHash"));
        }
        if (run.live.field("cleanedCells") == run.live.field("cleanableCells")) ++stagesCleaned;
    }
    // The random runs must cover both kinds of run and both ways a stage ends.
    EXPECT_GT(wholeRuns, 0);
    EXPECT_GT(practiceRuns, kRunsPerSeed / 2);
    EXPECT_GT(stagesCleaned, 0);
    EXPECT_GT(laterStarts, 0) << "no whole run reached its second stage";
}

INSTANTIATE_TEST_SUITE_P(FiveSeeds, ReplayRoundTrip, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
