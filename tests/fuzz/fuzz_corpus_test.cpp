// The fuzzers' committed corpus as a test of every build: each input that
// reached a new branch of a reader, and each input that once made a reader
// fail (the regression-* files), goes through the same checks as in the fuzz
// targets. In the sanitizer build any read outside the bytes stops the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "fuzz/fuzz_inputs.h"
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
        {"picture_header", [](Bytes b) { fuzzing::exercisePictureHeader(b); }},
        {"sound_decoder", [](Bytes b) { fuzzing::exerciseSoundDecoder(b); }},
    };
    return table;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryInputPassesTheReadersChecks) {
    const fs::path folder = testsupport::sourceDir() / "tests" / "fuzz" / "corpus" / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string text = testsupport::readFile(entry.path());
        // An exact-size copy, so a read past the end is a read outside the allocation.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        SCOPED_TRACE(entry.path().filename().string());
        readers().at(GetParam())(bytes);
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus,
                         ::testing::Values("stage_reader", "csv_reader", "scenario_reader", "comment_reader",
                                           "config_reader", "score_reader", "replay_reader", "picture_header",
                                           "sound_decoder"));

}  // namespace
