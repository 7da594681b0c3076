// global.dat as bytes: block offsets, round trips, short and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "persist/score_file.h"

namespace {

// Checks how the score file is turned into bytes and back, without touching a disk. The tests fill
// a ScoreFile, serialize it and look at fixed offsets, or cut, extend and damage the bytes before
// parsing them. The parser reports its findings in the result (blocks read, complete, oversized,
// problem) and still returns the data it could load. The last tests cover the text line made from
// one record. This helper puts an integer together from single bytes, because blocks after offset
// 3896 are not aligned to four.
std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return std::int32_t(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                        std::uint32_t(bytes[offset + 3]) << 24);
}

// The last slots of several blocks are used, so that a wrong block size or row length moves the
// value. highScores[1][2] is record 1 * 10 + 2 = 12 at 40 bytes each, so it starts at 96 + 480 =
// 576.
TEST(ScoreCodec, BlocksSitAtTheirFileOffsets) {
    ScoreFile data;
    data.stageProgress[4] = 7;
    data.musicHeard[10] = 1;
    data.highScores[1][2].score = 4242;
    data.highScores[1][2].stage = -1;
    data.practiceBest[4][8].score = 3131;
    data.finalStageFlags[4] = 1;
    data.specialBest[8].score = 2020;
    data.specialRecords[5] = 0x01020304;
    const auto bytes = score_file::serializeScoreFile(data);
    ASSERT_EQ(bytes.size(), kScoreFileBytes);
    EXPECT_EQ(int32At(bytes, 16), 7);
    EXPECT_EQ(bytes[64 + 10], 1);
    EXPECT_EQ(int32At(bytes, 96 + (10 + 2) * 40), 4242);
    EXPECT_EQ(int32At(bytes, 96 + (10 + 2) * 40 + 4), -1);
    EXPECT_EQ(int32At(bytes, 2096 + (4 * 9 + 8) * 40), 3131);
    EXPECT_EQ(bytes[3896 + 4], 1);
    EXPECT_EQ(int32At(bytes, 3901 + 8 * 40), 2020);
    // The last integer occupies bytes 4281 to 4284. Its low byte comes first, and its high byte is
    // the final byte of the file.
    EXPECT_EQ(bytes[4261 + 20], 0x04);
    EXPECT_EQ(bytes[4284], 0x01);
}

// A record holds score at 0, stage at 4, the 64-bit date at 8, the double at 16 and the name at
// 24, up to its 40 bytes.
TEST(ScoreCodec, RecordFieldsAreLittleEndianWithADoubleAndAName) {
    ScoreFile data;
    data.highScores[0][0] = ScoreRecord{-2, 3, 0x0102030405060708LL, 59.94, {'T', 'O', 'M'}};
    const auto bytes = score_file::serializeScoreFile(data);
    EXPECT_EQ(int32At(bytes, 96), -2);
    EXPECT_EQ(bytes[96 + 8], 0x08);
    EXPECT_EQ(bytes[96 + 15], 0x01);
    double fps;
    std::memcpy(&fps, &bytes[96 + 16], 8);
    EXPECT_EQ(fps, 59.94);
    EXPECT_EQ(bytes[96 + 24], 'T');
    EXPECT_EQ(bytes[96 + 27], 0);
}

TEST(ScoreCodec, RoundTripIsByteExact) {
    std::vector<std::uint8_t> bytes(kScoreFileBytes);
    // As 7 is odd, the pattern runs through all 256 byte values, so a field that is skipped or
    // swapped shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + 3);
    // Names of a damaged file come back terminated, so give every name a terminator.
    auto terminate = [&](std::size_t recordOffset) { bytes[recordOffset + 39] = 0; };
    // The name ends at byte 39 of a record. 50 high scores, 45 practice records and 9 special
    // records need the terminator, or the parser would change them.
    for (int i = 0; i < 50; ++i) terminate(96 + i * 40);
    for (int i = 0; i < 45; ++i) terminate(2096 + i * 40);
    for (int i = 0; i < 9; ++i) terminate(3901 + i * 40);
    const auto parsed = score_file::parseScoreFile(bytes);
    EXPECT_TRUE(parsed.complete);
    EXPECT_TRUE(parsed.problem.empty());
    EXPECT_EQ(score_file::serializeScoreFile(parsed.data), bytes);
}

TEST(ScoreCodec, ShortAndLongFilesLoadWhatTheyHold) {
    ScoreFile full;
    full.stageProgress.fill(3);
    full.musicHeard.fill(1);
    for (auto& table : full.highScores) table.fill(ScoreRecord{777, 1, 2, 3, {'N'}});
    full.specialRecords.fill(0x01010101);  // a missing byte of any of them shows
    const auto bytes = score_file::serializeScoreFile(full);

    struct Case {
        std::size_t size;
        int blocks;
    };
    // A block counts only when it is whole. The size 96 + 137 ends inside the fourth high score:
    // the block count stays at 2, yet that record's score, which ends at offset 220, is loaded. At
    // 4284 a single missing byte leaves the last block incomplete.
    for (const Case& c : {Case{0, 0}, Case{63, 0}, Case{64, 1}, Case{96, 2}, Case{96 + 40 * 3 + 17, 2},
                          Case{4284, 6}, Case{4285, 7}}) {
        const auto parsed = score_file::parseScoreFile(bytes.data(), c.size);
        EXPECT_EQ(parsed.blocksRead, c.blocks) << c.size;
        EXPECT_EQ(parsed.complete, c.size == kScoreFileBytes);
        EXPECT_EQ(parsed.problem.empty(), c.size == kScoreFileBytes) << parsed.problem;
        // Every whole field present is loaded, the rest stays zero.
        EXPECT_EQ(parsed.data.stageProgress[0], c.size >= 4 ? 3 : 0);
        EXPECT_EQ(parsed.data.highScores[0][2].score, c.size >= 96 + 40 * 2 + 4 ? 777 : 0) << c.size;
        EXPECT_EQ(parsed.data.highScores[0][3].score, c.size >= 96 + 40 * 3 + 4 ? 777 : 0) << c.size;
        EXPECT_EQ(parsed.data.specialRecords[5] == 0x01010101, c.size == kScoreFileBytes) << c.size;
    }
    auto longer = bytes;
    // Extra bytes are ignored: the file still counts as complete, and the surplus is reported by a
    // flag of its own.
    longer.resize(5000, 0xEE);
    const auto parsed = score_file::parseScoreFile(longer);
    EXPECT_TRUE(parsed.complete);
    EXPECT_TRUE(parsed.oversized);
    EXPECT_EQ(parsed.data.specialRecords[5], 0x01010101);
}

TEST(ScoreCodec, UnterminatedNamesComeBackTerminated) {
    // With 'Z' in every byte no name has a terminator. The parser gives up the last of the 16
    // characters for one, leaving 15.
    std::vector<std::uint8_t> bytes(kScoreFileBytes, 'Z');
    const auto parsed = score_file::parseScoreFile(bytes);
    EXPECT_EQ(std::strlen(parsed.data.highScores[4][9].name.data()), 15u);
    EXPECT_EQ(std::strlen(parsed.data.specialBest[0].name.data()), 15u);
}

TEST(ScoreCodec, BackupNameHasTwoDecimals) {
    EXPECT_EQ(score_file::backupName(1.1), "score_backup_before_ver1.10.dat");
    EXPECT_EQ(score_file::backupName(1.02), "score_backup_before_ver1.02.dat");
}

// Rank and stage are stored from zero and shown from one, so rank 0 prints as 1 and stage 2 as
// (3). Only the length of the date text is checked. A record with score 0 prints as no entry, with
// dashes for speed and date.
TEST(ScoreCodec, ScoreLineLayout) {
    ScoreRecord record{123456, 2, 0, 59.5, {'T', 'O', 'M', 'E', 'R', 'I'}};
    const std::string line = score_file::formatScoreLine(record, 0);
    const std::string expectedStart = std::string(" 1 ") + "TOMERI          " + " " + "  123456" + "pts(3) 59.50 ";
    EXPECT_EQ(line.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(line.size(), expectedStart.size() + 8);  // the date "yy/mm/dd"
    EXPECT_EQ(score_file::formatScoreLine(ScoreRecord{}, 9),
              std::string("10 ") + "(NO ENTRY)      " + " " + "       0" + "pts(1) ----- --------");
}

// The stage mark of a line: 'C' for a cleared run, '1'-'9' for stage indices
// 0-8; a damaged stage number shows '?' (it once overflowed the character sum).
TEST(ScoreCodec, ScoreLineStageMarks) {
    struct Case {
        std::int32_t stage;
        char mark;
    };
    // The cases sit on both sides of the valid range: -1 and 8 are the last accepted values, -2
    // and 9 the first refused, and the two extremes of the type would overflow if one were added
    // or taken away unchecked.
    const Case cases[] = {{-1, 'C'}, {0, '1'}, {6, '7'}, {8, '9'}, {9, '?'}, {-2, '?'}, {2147483647, '?'},
                          {-2147483647 - 1, '?'}};
    for (const Case& c : cases) {
        ScoreRecord record{500, c.stage, 0, 60.0, {'A'}};
        const std::string line = score_file::formatScoreLine(record, 0);
        // The mark is searched for together with its brackets, so a digit of the score or the
        // speed can't match by chance.
        EXPECT_NE(line.find(std::string("pts(") + c.mark + ")"), std::string::npos) << c.stage << ": " << line;
    }
}

// A date far beyond any calendar the clock library keeps still makes a line.
TEST(ScoreCodec, ScoreLineWithADamagedDate) {
    // These are one second before the epoch and two values far in the future. What the date column
    // shows is left open; the line must still begin with its rank.
    for (std::int64_t date : {std::int64_t(-1), std::int64_t(67767976233316800), std::int64_t(9223372036854775807)}) {
        ScoreRecord record{500, 0, date, 60.0, {'A'}};
        const std::string line = score_file::formatScoreLine(record, 0);
        EXPECT_EQ(line.substr(0, 3), " 1 ") << date;
    }
}

}  // namespace
