// The fuzzers' committed corpus as a test of every build: each input that
// reached a new branch of a reader, and each input that once made a reader
// fail (the regression-* files), goes through the same checks as in the fuzz
// targets. In the sanitizer build any read outside the bytes stops the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/replay_summary_exercise.h"
#include "fuzz/stage_world.h"
#include "persist/reader_exercise.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const std::uint8_t>;

const std::map<std::string, std::function<void(Bytes)>>& readers() {
    static const std::map<std::string, std::function<void(Bytes)>> table = {
        {"stage_reader", [](Bytes b) { fuzzing::exerciseStageReader(b); }},
        {"csv_reader", [](Bytes b) { fuzzing::exerciseCsvReader(b); }},
        {"scenario_reader", [](Bytes b) { fuzzing::exerciseScenarioReader(b); }},
        {"comment_reader", [](Bytes b) { fuzzing::exerciseCommentReader(b); }},
        {"config_reader", [](Bytes b) { fuzzing::exerciseConfigReader(b); }},
        {"score_reader", [](Bytes b) { reader_exercise::exerciseScoreReader(b.data(), b.size()); }},
        {"replay_reader", [](Bytes b) { reader_exercise::exerciseReplayReader(b.data(), b.size()); }},
        {"replay_summary", [](Bytes b) { fuzzing::exerciseReplaySummary(b); }},
        {"picture_header", [](Bytes b) { fuzzing::exercisePictureHeader(b); }},
        {"sound_decoder", [](Bytes b) { fuzzing::exerciseSoundDecoder(b); }},
    };
    return table;
}

// Every input of a target's corpus, in an exact-size copy, so a read past
// the end is a read outside the allocation.
int forEachInput(const std::string& target, const std::function<void(const std::string&, Bytes)>& run) {
    const fs::path folder = testsupport::sourceDir() / "tests" / "fuzz" / "corpus" / target;
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    if (!fs::is_directory(folder)) return 0;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string text = testsupport::readFile(entry.path());
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        SCOPED_TRACE(entry.path().filename().string());
        run(entry.path().filename().string(), bytes);
        ++inputs;
    }
    return inputs;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryInputPassesTheReadersChecks) {
    const auto& reader = readers().at(GetParam());
    EXPECT_GT(forEachInput(GetParam(), [&](const std::string&, Bytes b) { reader(b); }), 0);
}

// The stage world's inputs played as its fuzz target plays them: the records
// through the stage loader, then their passes (a hang is the test's timeout).
TEST(StageWorldCorpus, EveryInputPlaysItsPasses) {
    fuzzing::setUpStageWorld((testsupport::sourceDir() / "data").c_str());
    int bossSeeds = 0;
    const int inputs = forEachInput("stage_world", [&](const std::string& name, Bytes b) {
        const int placed = fuzzing::playStageWorld(b);
        // Each boss's seed places the boss and a fuzzball (and at Extra the intruding witch).
        if (name.rfind("seed-boss", 0) == 0) {
            EXPECT_GE(placed, 2) << name;
            ++bossSeeds;
        }
    });
    fuzzing::tearDownStageWorld();
    EXPECT_GT(inputs, 0);
    EXPECT_EQ(bossSeeds, 7 * 5) << "every boss at every difficulty";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus,
                         ::testing::Values("stage_reader", "csv_reader", "scenario_reader", "comment_reader",
                                           "config_reader", "score_reader", "replay_reader", "replay_summary",
                                           "picture_header", "sound_decoder"));

}  // namespace
