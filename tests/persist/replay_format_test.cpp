// Replay files as bytes: the run-length inputs, the exact layout, and every
// kind of damage the reader must refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "replay_builder.h"

namespace {

using persist_test::buildReplay;
using persist_test::StageSpec;
using replay_format::ReadError;

// An input run's length has to fit in one byte of the file, so an input held for more than 255
// frames needs several pairs. The lengths must still add up to the frame count, or playback would
// drift against the durations.
TEST(ReplayRuns, LongRunsSplitAt255) {
    struct Case {
        std::vector<std::uint8_t> inputs;
        std::vector<std::pair<int, int>> runs;
    };
    const std::vector<std::uint8_t> threeHundred(300, 0x04);
    // The 255 ones fill a run exactly, so the 2 starts a new pair because the value changes, not
    // because of the cap. The 511 ones after it split as 255 + 255 + 1, leaving a last run of one
    // frame.
    std::vector<std::uint8_t> mixed(255, 1);
    mixed.push_back(2);
    mixed.insert(mixed.end(), 511, 1);
    // Expected pairs read {length, input}. 510 equal frames must give two full runs with no
    // zero-length pair behind them, and no frames give no runs.
    const Case cases[] = {
        {{}, {}},
        {{7}, {{1, 7}}},
        {threeHundred, {{255, 4}, {45, 4}}},
        {std::vector<std::uint8_t>(510, 9), {{255, 9}, {255, 9}}},
        {{1, 1, 2, 1}, {{2, 1}, {1, 2}, {1, 1}}},
        {mixed, {{255, 1}, {1, 2}, {255, 1}, {255, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const auto runs = replay_format::makeInputRuns(c.inputs.data(), c.inputs.size());
        std::vector<std::pair<int, int>> got;
        for (const auto& run : runs) got.emplace_back(run.length, run.input);
        EXPECT_EQ(got, c.runs) << c.inputs.size() << " frames";
    }
}

// A record is a 28-byte head, one plain duration byte per frame, then the input pairs. Only the
// inputs are compressed: here 300 durations take 300 bytes while 300 equal inputs take 4.
TEST(ReplayLayout, StageRecordBytes) {
    StageSpec stage;
    stage.head = StageHead{2, 31337, 1500, 123456, 0, 3, 17};
    stage.inputs.assign(300, 0x04);
    stage.durations.assign(300, 17);
    stage.durations[5] = 255;
    // The encoder receives bare pointers, so the frame count in the head is its only measure of
    // both arrays and must match their length. The head is written out again with 300 because the
    // one in stage still says 0.
    const auto bytes = replay_format::encodeStageRecord(StageHead{2, 31337, 1500, 123456, 300, 3, 17},
                                                        stage.durations.data(), stage.inputs.data());
    ASSERT_EQ(bytes.size(), 28u + 300u + 4u);
    // The seven head integers are, in order, stage, points, gauge, seed, frames, lives and point
    // items.
    std::int32_t fields[7];
    std::memcpy(fields, bytes.data(), 28);
    EXPECT_EQ(fields[0], 2);
    EXPECT_EQ(fields[1], 31337);
    EXPECT_EQ(fields[3], 123456);
    EXPECT_EQ(fields[4], 300);
    EXPECT_EQ(bytes[28 + 5], 255);
    // The pairs start right after the last duration, at byte 328: 255, 4, 45, 4 for 255 + 45 = 300
    // frames.
    EXPECT_EQ(bytes[28 + 300], 255);
    EXPECT_EQ(bytes[28 + 301], 0x04);
    EXPECT_EQ(bytes[28 + 302], 45);
    EXPECT_EQ(bytes[28 + 303], 0x04);
}

// These offsets are the file format itself. Moving or resizing a field would make existing replays
// unreadable even if the round-trip test still passed.
TEST(ReplayLayout, HeaderAndTrailerBytes) {
    ReplayHeader header;
    header.version = 1.1;
    const auto head = replay_format::encodeHeader(header);
    ASSERT_EQ(head.size(), 24u);
    EXPECT_EQ(std::memcmp(head.data(), "kdusty\0\0", 8), 0);
    double version;
    std::memcpy(&version, head.data() + 8, 8);
    EXPECT_EQ(version, 1.1);
    EXPECT_EQ(head[16], 0xC2);  // 286402 = 0x00045EC2
    EXPECT_EQ(head[17], 0x5E);
    EXPECT_EQ(head[18], 0x04);

    ReplayTrailer trailer;
    trailer.totalScore = 1;
    trailer.stageCount = 7;
    std::strcpy(trailer.name, "TOMERI");
    // Each byte of the date differs, so finding 0x08 at offset 40 shows that the field starts
    // there, lowest byte first, straight after the 16-byte name at 24.
    trailer.date = 0x0102030405060708LL;
    trailer.cleared = 1;
    trailer.weekday = 6;
    // Minus one is 0xFF in all four bytes, so checking bytes 56 and 59 covers both ends of the
    // field.
    trailer.practiceStage = -1;
    const auto tail = replay_format::encodeTrailer(trailer);
    ASSERT_EQ(tail.size(), 64u);
    EXPECT_EQ(tail[16], 7);
    EXPECT_EQ(tail[24], 'T');
    EXPECT_EQ(tail[40], 0x08);
    EXPECT_EQ(tail[48], 1);
    EXPECT_EQ(tail[52], 6);
    EXPECT_EQ(tail[56], 0xFF);
    EXPECT_EQ(tail[59], 0xFF);
}

TEST(ReplayLayout, HeaderRecordsTrailerRoundTripIsByteExact) {
    ReplayTrailer trailer;
    // The totals agree with the three stages: 100 + 250 + 999 = 1349 points, 70 + 71 + 72 = 213
    // frames, and 213 * 16 = 3408 ms. The stage count is left out because buildReplay fills it in.
    trailer.totalScore = 1349;
    trailer.difficulty = 1;
    trailer.recordedFrames = 213;
    trailer.recordedMs = 3408;
    trailer.startingLives = 5;
    std::strcpy(trailer.name, "KESMARU");
    trailer.date = 1700000000;
    trailer.weekday = 3;
    const auto bytes = buildReplay(1.1, persist_test::threeStages(), trailer);

    replay_format::Replay replay;
    ASSERT_EQ(replay_format::parseReplay(bytes, 1.1, replay), ReadError::None);
    ASSERT_EQ(replay.stages.size(), 3u);
    EXPECT_EQ(replay.stages[2].head.stagePoints, 999);
    EXPECT_EQ(replay.stages[1].inputs.size(), 71u);
    // The expected value is 3. Frame 25 lies in the stage's third run, so the two runs before it
    // must have been expanded as well.
    EXPECT_EQ(replay.stages[1].inputs[25], std::uint8_t(25 / 10 + 1));

    // Equality holds because the input came from the same encoder. A file with zero-length pairs
    // can also parse, but those pairs are not kept and would not be written back.
    std::vector<std::uint8_t> again = replay_format::encodeHeader(replay.header);
    for (const auto& stage : replay.stages) {
        const auto record = replay_format::encodeStageRecord(stage.head, stage.durations.data(), stage.inputs.data());
        again.insert(again.end(), record.begin(), record.end());
    }
    const auto tail = replay_format::encodeTrailer(replay.trailer);
    again.insert(again.end(), tail.begin(), tail.end());
    EXPECT_EQ(again, bytes);
}

// The 1.1 argument is the newest version accepted, and older files such as 1.0 still load.
// checkVersion works on the raw bytes and must agree with the full parse.
TEST(ReplayReader, VersionCheck) {
    struct Case {
        double version;
        ReadError expected;
    };
    for (const Case& c : {Case{1.0, ReadError::None}, Case{1.02, ReadError::None}, Case{1.1, ReadError::None},
                          Case{1.2, ReadError::NewerVersion}, Case{2.0, ReadError::NewerVersion}}) {
        const auto bytes = buildReplay(c.version, persist_test::threeStages(), ReplayTrailer{});
        replay_format::Replay replay;
        EXPECT_EQ(replay_format::checkVersion(bytes.data(), bytes.size(), 1.1), c.expected) << c.version;
        EXPECT_EQ(replay_format::parseReplay(bytes, 1.1, replay), c.expected) << c.version;
    }
}

// A valid file and one change to it.
struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must work
    // out offsets from the vector they are given.
    void (*apply)(std::vector<std::uint8_t>&);
    ReadError expected;
};

// Overwrites four bytes in place without a range check, so offset + 4 must not exceed the size.
// Trailer fields are addressed back from the end, as size - 64 plus the field's offset.
void putInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// The first record follows the 24-byte header directly, so its frame count, for example, sits at
// 24 + 16 = 40.
constexpr std::size_t kFirstRecord = 24;

TEST(ReplayReader, DamagedFilesAreRefusedPrecisely) {
    // The exact error matters, which also fixes the order of checks: 65535 frames would not fit in
    // this file either, but the range error must win, while 60000 is in range and fails for lack
    // of bytes. 87 is one byte short of header plus trailer, 24 + 64. In the overshoot case, byte
    // 24 + 28 + 70 = 122 is a run length, and 200 exceeds the stage's 70 frames.
    const Damage cases[] = {
        {"empty", [](auto& b) { b.clear(); }, ReadError::TooShort},
        {"header only", [](auto& b) { b.resize(24); }, ReadError::TooShort},
        {"87 bytes", [](auto& b) { b.resize(87); }, ReadError::TooShort},
        {"format id", [](auto& b) { putInt(b, 16, 286403); }, ReadError::WrongFormat},
        {"difficulty 9", [](auto& b) { putInt(b, b.size() - 64 + 4, 9); }, ReadError::BadDifficulty},
        {"difficulty -1", [](auto& b) { putInt(b, b.size() - 64 + 4, -1); }, ReadError::BadDifficulty},
        {"thousands of stages", [](auto& b) { putInt(b, b.size() - 64 + 16, 5000); }, ReadError::BadStageCount},
        {"negative stages", [](auto& b) { putInt(b, b.size() - 64 + 16, -3); }, ReadError::BadStageCount},
        {"one stage too many", [](auto& b) { putInt(b, b.size() - 64 + 16, 4); }, ReadError::Truncated},
        {"frames beyond the file", [](auto& b) { putInt(b, kFirstRecord + 16, 60000); }, ReadError::Truncated},
        {"frames above 65535", [](auto& b) { putInt(b, kFirstRecord + 16, 70000); }, ReadError::BadFrameCount},
        {"negative frames", [](auto& b) { putInt(b, kFirstRecord + 16, -1); }, ReadError::BadFrameCount},
        {"run overshoots the frames",
         [](auto& b) { b[kFirstRecord + 28 + 70] = 200; },  // the first pair of stage 0 (70 frames)
         ReadError::BadRuns},
        // Values the game cannot record.
        {"65535 frames (the recording stops there)", [](auto& b) { putInt(b, kFirstRecord + 16, 65535); },
         ReadError::BadFrameCount},
        {"stage 8", [](auto& b) { putInt(b, kFirstRecord, 8); }, ReadError::BadStageIndex},
        {"stage -1", [](auto& b) { putInt(b, kFirstRecord, -1); }, ReadError::BadStageIndex},
        {"negative points", [](auto& b) { putInt(b, kFirstRecord + 4, -1); }, ReadError::BadStageValues},
        {"gauge above full", [](auto& b) { putInt(b, kFirstRecord + 8, 3001); }, ReadError::BadStageValues},
        {"gauge INT_MAX", [](auto& b) { putInt(b, kFirstRecord + 8, 2147483647); }, ReadError::BadStageValues},
        {"seed above the loader's", [](auto& b) { putInt(b, kFirstRecord + 12, 268435455); },
         ReadError::BadStageValues},
        {"100 lives", [](auto& b) { putInt(b, kFirstRecord + 20, 100); }, ReadError::BadStageValues},
        {"negative lives", [](auto& b) { putInt(b, kFirstRecord + 20, -1); }, ReadError::BadStageValues},
        {"negative point items", [](auto& b) { putInt(b, kFirstRecord + 24, -1); }, ReadError::BadStageValues},
        {"nine stages", [](auto& b) { putInt(b, b.size() - 64 + 16, 9); }, ReadError::BadStageCount},
        {"starting lives -1", [](auto& b) { putInt(b, b.size() - 64 + 20, -1); }, ReadError::BadTrailer},
        {"practice stage 8", [](auto& b) { putInt(b, b.size() - 64 + 56, 8); }, ReadError::BadTrailer},
        {"weekday 7", [](auto& b) { putInt(b, b.size() - 64 + 52, 7); }, ReadError::BadTrailer},
        {"negative score", [](auto& b) { putInt(b, b.size() - 64, -5); }, ReadError::BadTrailer},
        {"version 0.5", [](auto& b) { const double v = 0.5; std::memcpy(b.data() + 8, &v, 8); },
         ReadError::OlderVersion},
    };
    const auto valid = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    for (const Damage& d : cases) {
        // Each case damages its own copy, otherwise the first one, which empties the file, would
        // spoil the rest.
        auto bytes = valid;
        d.apply(bytes);
        replay_format::Replay replay;
        EXPECT_EQ(replay_format::parseReplay(bytes, 1.1, replay), d.expected) << d.what;
    }
}

// The far ends of what the game records still play.
TEST(ReplayReader, TheGamesOwnExtremesAreAccepted) {
    auto stages = persist_test::threeStages();
    // Gauge, seed, lives and stage index each sit one below a value the damage table expects to be
    // refused. The frame count of 0 is replaced by buildReplay.
    stages[0].head = StageHead{7, 100, 3000, 268435454, 0, 99, 99999999};  // a whole run's roll: its rate
    // Ordinary stages may hold points up to the largest 32-bit integer; the limit of 100 applies
    // to stage 7 in a whole run.
    stages[1].head = StageHead{0, 2147483647, 0, 0, 0, 0, 0};
    ReplayTrailer trailer;
    trailer.weekday = 6;
    trailer.startingLives = 5;
    const auto bytes = buildReplay(1.1, stages, trailer);
    replay_format::Replay replay;
    EXPECT_EQ(replay_format::parseReplay(bytes, 1.1, replay), ReadError::None);

    // A roll's rate above 100 % is damage in a whole run; in practice it holds points.
    stages[0].head.stagePoints = 101;
    EXPECT_EQ(replay_format::parseReplay(buildReplay(1.1, stages, trailer), 1.1, replay), ReadError::BadStageValues);
    // Only the trailer changes here, yet the same stage head is now accepted, so stage points
    // cannot be judged without the trailer's practice stage.
    trailer.practiceStage = 7;
    EXPECT_EQ(replay_format::parseReplay(buildReplay(1.1, stages, trailer), 1.1, replay), ReadError::None);
}

TEST(ReplayReader, ZeroLengthRunsAreSkipped) {
    StageHead head{0, 0, 0, 0, 3, 0, 0};
    std::vector<std::uint8_t> bytes(28);
    std::memcpy(bytes.data(), &head, 28);
    bytes.insert(bytes.end(), {16, 16, 16});
    // The pairs are (0,9), (2,1), (0,0) and (1,5). The lengths sum to the head's 3 frames, and the
    // 9 must not show up in the inputs.
    bytes.insert(bytes.end(), {0, 9, 2, 1, 0, 0, 1, 5});
    replay_format::StageData stage;
    ASSERT_EQ(replay_format::readStageRecord(bytes.data(), bytes.size(), 0, stage), ReadError::None);
    EXPECT_EQ(stage.inputs, (std::vector<std::uint8_t>{1, 1, 5}));
    EXPECT_EQ(stage.endOffset, bytes.size());

    // Nothing but zero-length pairs up to the limit: cut short, not an endless loop.
    std::vector<std::uint8_t> zeros(bytes.begin(), bytes.begin() + 31);
    // The first 31 bytes keep the head and the three durations; 2000 empty pairs follow. Each uses
    // up two bytes without adding a frame, so the reader runs into the limit still needing 3
    // frames.
    zeros.resize(31 + 4000, 0);
    EXPECT_EQ(replay_format::readStageRecord(zeros.data(), zeros.size(), 0, stage), ReadError::Truncated);
}

TEST(ReplayReader, RecordsNeverReadPastTheLimit) {
    const auto bytes = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    replay_format::StageData stage;
    // The limit ends one byte before the first record's last run pair.
    ASSERT_EQ(replay_format::readStageRecord(bytes.data(), bytes.size(), kFirstRecord, stage), ReadError::None);
    // Copied out because the later calls pass the same stage object again. The value is 24 + 28 +
    // 70 + 7 * 2 = 136.
    const std::size_t end = stage.endOffset;
    // With the limit at 135, the last pair's length byte is inside and its input byte is not. The
    // vector goes on beyond that, so the reader has to obey the limit it is given.
    EXPECT_EQ(replay_format::readStageRecord(bytes.data(), end - 1, kFirstRecord, stage), ReadError::Truncated);
    // The start lies past the limit here. Sizes are unsigned, so a plain limit minus offset would
    // wrap to a huge number instead of going negative.
    EXPECT_EQ(replay_format::readStageRecord(bytes.data(), end, end + 5, stage), ReadError::Truncated);
}

}  // namespace
