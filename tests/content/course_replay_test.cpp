// The course run kept as a regression: tests/content/course/easy.rep is a
// replay the game saved itself after the autopilot (tools/autopilot) cleared
// every stage at Easy from the title through the staff roll. Played back on
// today's code and content it must end exactly where the live run ended: the
// same score, the same world hash. A change to any rule of play, a stage or a
// boss breaks it on purpose; re-record it then (tools/autopilot/README.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "persist/replay.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStaffRollStage = 7;
constexpr int kCourseStages = 8;  // seven stages and the staff roll
constexpr int kEasy = 0;

fs::path courseDir() { return testsupport::sourceDir() / "tests/content/course"; }

replay_format::Replay readCourse() {
    const std::string bytes = testsupport::readFile(courseDir() / "easy.rep");
    replay_format::Replay replay;
    const auto result = replay_format::parseReplay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                   kProgramVersion, replay);
    EXPECT_EQ(result, replay_format::ReadError::None) << replay_format::describe(result);
    return replay;
}

TEST(CourseRun, IsAClearedEasyRunOfEveryStage) {
    const replay_format::Replay replay = readCourse();
    ASSERT_EQ(int(replay.stages.size()), kCourseStages);
    EXPECT_EQ(replay.trailer.stageCount, kCourseStages);
    EXPECT_EQ(replay.trailer.difficulty, kEasy);
    EXPECT_EQ(replay.trailer.practiceStage, -1) << "a run started from START, not a practice";
    EXPECT_NE(replay.trailer.cleared, 0) << "the run reached the end of the course";
    for (int k = 0; k < kCourseStages; ++k) EXPECT_EQ(replay.stages[std::size_t(k)].head.stage, k) << "record " << k;
    EXPECT_GT(replay.trailer.totalScore, 0);
}

// The verifier plays the whole course as fast as it can and must end with the
// recorded score and the world the recording tool saw at the end of its own
// playback.
TEST(CourseRun, PlaysBackToTheSameEnd) {
    testsupport::ScratchFolder folder("course");
    for (const auto& entry : fs::directory_iterator(testsupport::dataDir()))
        fs::create_symlink(entry.path(), folder / entry.path().filename().string());
    fs::create_directory(folder / "replay");
    const auto run = testsupport::runGame("--verify-replay '" + (courseDir() / "easy.rep").string() + "' --data '" +
                                          folder.path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(testsupport::reportField(run.out, "score"), testsupport::reportField(run.out, "recordedScore"));
    EXPECT_EQ(std::atoi(testsupport::reportField(run.out, "stage").c_str()), kStaffRollStage);
    EXPECT_EQ(std::atoi(testsupport::reportField(run.out, "replayStages").c_str()), kCourseStages);

    const std::string expected = testsupport::readFile(courseDir() / "easy.world");
    ASSERT_FALSE(expected.empty());
    for (const char* name : {"stateHash", "score", "recordedScore", "lives", "replayFrames", "mode"}) {
        ASSERT_NE(testsupport::reportField(expected, name), "") << name << " missing from easy.world";
        EXPECT_EQ(testsupport::reportField(run.out, name), testsupport::reportField(expected, name)) << name;
    }
}

}  // namespace
