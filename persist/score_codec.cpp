// global.dat as bytes: seven blocks, little-endian, 4285 bytes in all. The
// reader trusts nothing: a short file keeps the unread tail at zero, extra
// bytes are ignored and every name comes back terminated.
#include <cstdio>
#include <ctime>

#include "persist/byte_io.h"
#include "persist/score_file.h"

namespace score_file {
namespace {

constexpr std::size_t kRecordBytes = 40;
// Sizes of the seven blocks in file order.
constexpr std::size_t kBlockSizes[] = {
    kProgressPositions * 4,
    kMusicFlagBytes,
    kDifficultyRows * kHighScoreRanks * kRecordBytes,
    kDifficultyRows * kPracticeSlots * kRecordBytes,
    kDifficultyRows,
    kSpecialSlots * kRecordBytes,
    kSpecialRecordCount * 4,
};
constexpr int kBlockCount = 7;

void writeRecord(persist::ByteWriter& out, const ScoreRecord& record) {
    out.i32(record.score);
    out.i32(record.stage);
    out.i64(record.date);
    out.f64(record.fps);
    out.raw(record.name.data(), record.name.size());
}

ScoreRecord readRecord(persist::ByteReader& in) {
    ScoreRecord record;
    record.score = in.i32();
    record.stage = in.i32();
    record.date = in.i64();
    record.fps = in.f64();
    in.raw(record.name.data(), record.name.size());
    record.name.back() = '\0';  // a damaged file must not leave an unterminated name
    return record;
}

int wholeBlocksIn(std::size_t size) {
    int blocks = 0;
    std::size_t end = 0;
    for (std::size_t blockSize : kBlockSizes) {
        end += blockSize;
        if (end > size) break;
        ++blocks;
    }
    return blocks;
}

// Decodes exactly kScoreFileBytes bytes.
ScoreFile decodeFullImage(const std::uint8_t* image) {
    ScoreFile data;
    persist::ByteReader in(image, kScoreFileBytes);
    for (auto& value : data.stageProgress) value = in.i32();
    for (auto& flag : data.musicHeard) flag = in.u8();
    for (auto& table : data.highScores)
        for (auto& record : table) record = readRecord(in);
    for (auto& row : data.practiceBest)
        for (auto& record : row) record = readRecord(in);
    for (auto& flag : data.finalStageFlags) flag = in.u8();
    for (auto& record : data.specialBest) record = readRecord(in);
    for (auto& value : data.specialRecords) value = in.i32();
    return data;
}

// 'C' for a run that cleared the game, '1' to '9' for the stage reached.
// mended: a damaged stage number shows as '?' instead of overflowing into
// whatever character the sum would make.
char stageMark(std::int32_t stage) {
    if (stage == -1) return 'C';
    if (stage < 0 || stage > 8) return '?';
    return static_cast<char>('1' + stage);
}

}  // namespace

ParseResult parseScoreFile(const std::uint8_t* bytes, std::size_t size) {
    // The file is read into a zeroed image, as the game reads it into zeroed
    // tables: whatever a short file lacks stays at its default.
    std::uint8_t image[kScoreFileBytes] = {};
    const std::size_t used = size < kScoreFileBytes ? size : kScoreFileBytes;
    if (used > 0) std::memcpy(image, bytes, used);

    ParseResult result;
    result.data = decodeFullImage(image);
    result.blocksRead = wholeBlocksIn(size);
    result.complete = result.blocksRead == kBlockCount;
    result.oversized = size > kScoreFileBytes;
    char problem[96] = "";
    if (!result.complete)
        std::snprintf(problem, sizeof problem, "short file: %zu of %zu bytes, %d of %d blocks whole", size,
                      kScoreFileBytes, result.blocksRead, kBlockCount);
    else if (result.oversized)
        std::snprintf(problem, sizeof problem, "%zu bytes beyond the end ignored", size - kScoreFileBytes);
    result.problem = problem;
    return result;
}

ParseResult parseScoreFile(const std::vector<std::uint8_t>& bytes) {
    return parseScoreFile(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> serializeScoreFile(const ScoreFile& data) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kScoreFileBytes);
    persist::ByteWriter out(bytes);
    for (auto value : data.stageProgress) out.i32(value);
    for (auto flag : data.musicHeard) out.u8(flag);
    for (const auto& table : data.highScores)
        for (const auto& record : table) writeRecord(out, record);
    for (const auto& row : data.practiceBest)
        for (const auto& record : row) writeRecord(out, record);
    for (auto flag : data.finalStageFlags) out.u8(flag);
    for (const auto& record : data.specialBest) writeRecord(out, record);
    for (auto value : data.specialRecords) out.i32(value);
    return bytes;
}

std::string backupName(double version) {
    char name[96];
    std::snprintf(name, sizeof name, "score_backup_before_ver%.2f.dat", version);
    return name;
}

std::string formatScoreLine(const ScoreRecord& record, int rank) {
    const bool empty = record.score == 0;
    std::string name(record.name.data(), strnlen(record.name.data(), record.name.size()));
    char fps[32] = "-----";
    char date[32] = "--------";
    if (empty) {
        name = "(NO ENTRY)";
    } else {
        std::snprintf(fps, sizeof fps, "%5.2f", record.fps);
        const std::time_t when = static_cast<std::time_t>(record.date);
        std::tm parts{};
        if (localtime_r(&when, &parts))
            std::snprintf(date, sizeof date, "%02d/%02d/%02d", int((parts.tm_year + 1900LL) % 100), parts.tm_mon + 1,
                          parts.tm_mday);
    }
    const char stageChar = stageMark(record.stage);
    char line[160];
    std::snprintf(line, sizeof line, "%2d %-*s %8dpts(%c) %s %s", rank + 1, 16, name.c_str(), record.score, stageChar,
                  fps, date);
    return line;
}

}  // namespace score_file
