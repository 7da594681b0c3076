// The --verify-replay mode of the game binary: refusals, the report fields
// and the score check against the trailer.
#include <gtest/gtest.h>

#include "replay_builder.h"
#include "support/test_support.h"

namespace {

using testsupport::runGame;

// Runs the game binary as a separate process on replay files built in memory, and judges it by its
// exit code and its output. The code is 0 when the playback reaches the score in the trailer, 1
// when it ends with another score, and 2 when the replay is refused before it plays. The files
// come from one idle replay, either with bytes changed at fixed offsets or with a false score in
// the trailer.
std::string bytesText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// One stage 0 of 120 frames without input; the trailer claims the score.
std::vector<std::uint8_t> idleReplay(double version, int claimedScore) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 4711, 0, 5, 0};
    stage.inputs.assign(120, 0);
    ReplayTrailer trailer;
    // Only a claim: nothing in the stage backs it up, so the verifier can confirm or contradict it
    // only by playing the stage.
    trailer.totalScore = claimedScore;
    trailer.difficulty = 1;
    trailer.startingLives = 5;
    return persist_test::buildReplay(version, {stage}, trailer);
}

TEST(VerifyReplay, RefusedFilesExitWithTwo) {
    testsupport::ScratchFolder folder("verify");
    auto damaged = idleReplay(1.1, 0);
    // Byte 16 of the 64-byte trailer at the end of the file belongs to the stage count.
    damaged[damaged.size() - 64 + 16] = 0x7F;  // thousands of stages
    auto stageNine = idleReplay(1.1, 0);
    // The first stage head follows the 24-byte header and opens with the stage index, so one
    // changed byte turns stage 0 into 9.
    stageNine[24] = 9;  // the first record's stage index
    auto fullGauge = idleReplay(1.1, 0);
    // The gauge lies 8 bytes into the stage head. Its bytes become FF FF FF 7F, which reads low
    // byte first as 2147483647.
    for (int i = 0; i < 4; ++i) fullGauge[24 + 8 + i] = i == 3 ? 0x7F : 0xFF;  // a gauge of INT_MAX
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"newer.rep", bytesText(idleReplay(1.2, 0)), "newer version"},
        {"damaged.rep", bytesText(damaged), "stage count"},
        {"short.rep", "kdusty", "too short"},
        {"stage9.rep", bytesText(stageNine), "stage index outside 0-7"},
        {"gauge.rep", bytesText(fullGauge), "gauge"},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(folder / c.name, c.bytes);
        const auto run = runGame("--verify-replay '" + (folder / c.name).string() + "'");
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    EXPECT_EQ(runGame("--verify-replay '" + (folder / "missing.rep").string() + "'").exitCode, 2);

    // A replay of one stage has no second record to start from.
    testsupport::writeFile(folder / "one.rep", bytesText(idleReplay(1.1, 0)));
    // The option counts stages from 0 and the message counts records from 1, so asking for stage 1
    // reports record 2.
    const auto past = runGame("--verify-from-stage 1 --verify-replay '" + (folder / "one.rep").string() + "'");
    EXPECT_EQ(past.exitCode, 2);
    EXPECT_NE(past.err.find("no stage record 2"), std::string::npos) << past.err;
}

TEST(VerifyReplay, PlaysToTheEndAndComparesTheScore) {
    testsupport::ScratchFolder folder("verify");
    testsupport::writeFile(folder / "right.rep", bytesText(idleReplay(1.1, 0)));
    testsupport::writeFile(folder / "wrong.rep", bytesText(idleReplay(1.1, 5000)));

    const auto right = runGame("--verify-replay '" + (folder / "right.rep").string() + "'");
    EXPECT_EQ(right.exitCode, 0) << right.err;
    // Matching the three fields as one string also fixes their order and spacing in the report.
    EXPECT_NE(right.out.find("\"replayStages\": 1, \"replayFrames\": 120, \"recordedScore\": 0"), std::string::npos)
        << right.out;
    EXPECT_NE(right.out.find("\"playerAge\": "), std::string::npos);

    // The idle run scores 0 against a claimed 5000. The report is still printed, so the recorded
    // score can be read from it despite the exit code of 1.
    const auto wrong = runGame("--verify-replay '" + (folder / "wrong.rep").string() + "'");
    EXPECT_EQ(wrong.exitCode, 1) << wrong.err;
    EXPECT_NE(wrong.out.find("\"recordedScore\": 5000"), std::string::npos) << wrong.out;
}

}  // namespace
