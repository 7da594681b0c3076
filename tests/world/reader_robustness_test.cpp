// Damaged and random input for the readers of files the player can edit:
// mutated stage files and sheet tables from a fixed seed. The readers must
// never crash or read outside their bytes (run under the sanitizer build too).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "world/stage_map.h"

namespace {

constexpr int kMutatedInputs = 20000;

std::vector<std::uint8_t> validStage() {
    std::vector<std::uint8_t> bytes = {2, 2, 'h', 'i', 5, 'b', '.', 'b', 'm', 'p', 0};
    for (int i = 0; i < 900; ++i) bytes.push_back(std::uint8_t(i % 4));
    bytes.push_back(24);
    bytes.push_back(30);
    for (int r = 0; r < 5; ++r) {
        for (std::uint8_t b : {std::uint8_t(r), std::uint8_t(10 + r), std::uint8_t(20), std::uint8_t(2)}) bytes.push_back(b);
        bytes.push_back('1');
        bytes.push_back('3');
    }
    return bytes;
}

std::vector<std::uint8_t> validCsv() {
    const std::string text = "\x96\xbc\x91\x4f,time\r\n\"FrontWalk\",5\r\nFrontWalk,\"7\r\nBackWalk,10000\r\n\r\nx,1\r\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// One random edit: flip a bit, overwrite, insert or delete a run, or cut the tail.
void mutate(std::vector<std::uint8_t>& bytes, std::mt19937& random) {
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
        switch (random() % 5) {
            case 0:
                if (!bytes.empty()) bytes[at] ^= std::uint8_t(1u << (random() % 8));
                break;
            case 1:
                if (!bytes.empty()) bytes[at] = std::uint8_t(random());
                break;
            case 2: bytes.insert(bytes.begin() + std::ptrdiff_t(at), 1 + random() % 300, std::uint8_t(random())); break;
            case 3:
                if (!bytes.empty())
                    bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                                bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), at + 1 + random() % 40)));
                break;
            default: bytes.resize(at); break;
        }
    }
}

TEST(ReaderRobustness, MutatedStageFilesParseOrFailCleanly) {
    std::mt19937 random(20240611);
    const auto seed = validStage();
    ASSERT_EQ(ParseStageFile(seed).records.size(), 5u);
    int accepted = 0;
    for (int i = 0; i < kMutatedInputs; ++i) {
        auto bytes = seed;
        mutate(bytes, random);
        // Exact-size copy so the sanitizer sees any read past the end.
        const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        const ParsedStage stage = ParseStageFile(exact);
        fuzzing::exerciseStageReader(exact);
        if (stage.status != StageReadStatus::Ok) {
            EXPECT_TRUE(stage.records.empty());
            continue;
        }
        ++accepted;
        for (int c = 0; c < StageMap::kColumns; ++c) ASSERT_EQ(stage.cells[c], CellWall);
        for (const StageRecord& record : stage.records) {
            ASSERT_LE(record.type, 7);
            ASSERT_LE(record.text.size(), 255u);
        }
        ASSERT_LE(stage.records.size(), exact.size() / 4);
    }
    EXPECT_GT(accepted, 0);
}

TEST(ReaderRobustness, MutatedSheetTablesStayInBounds) {
    std::mt19937 random(777);
    const auto seed = validCsv();
    ASSERT_EQ(ParseAnimCsv(seed).size(), 3u);
    for (int i = 0; i < kMutatedInputs; ++i) {
        auto bytes = seed;
        mutate(bytes, random);
        if (i % 10 == 0) bytes.insert(bytes.end(), 5000, std::uint8_t(random()));  // long lines and many rows
        const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        const auto rows = ParseAnimCsv(exact);
        ASSERT_LE(rows.size(), std::size_t(kAnimFrameRows));
        for (const AnimFrame& row : rows) ASSERT_EQ(row.name[kAnimNameBytes], '\0');
        fuzzing::exerciseCsvReader(exact);
    }
}

}  // namespace
