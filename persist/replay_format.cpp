// Replay files as bytes: a 24-byte header, one record per stage (28-byte
// head, one duration byte per frame, run-length input pairs) and a 64-byte
// trailer. The reader checks every count against the bytes that are really
// there before it uses it.
#include <cstring>

#include "persist/byte_io.h"
#include "persist/replay.h"

namespace replay_format {
namespace {

// The bytes are read and written field by field, while these sizes come from the structs. A field
// added to a struct must therefore also go into its reader and its encoder, at the same place in
// the order.
constexpr std::size_t kHeaderBytes = sizeof(ReplayHeader);
constexpr std::size_t kStageHeadBytes = sizeof(StageHead);
constexpr std::size_t kTrailerBytes = sizeof(ReplayTrailer);

// The order of this list is the file layout and must match readHead, which takes the same seven
// values back one by one.
void writeHead(persist::ByteWriter& out, const StageHead& head) {
    for (std::int32_t v : {head.stage, head.stagePoints, head.gauge, head.seed, head.frames, head.lives, head.pointItems})
        out.i32(v);
}

StageHead readHead(persist::ByteReader& in) {
    StageHead head;
    head.stage = in.i32();
    head.stagePoints = in.i32();
    head.gauge = in.i32();
    head.seed = in.i32();
    head.frames = in.i32();
    head.lives = in.i32();
    head.pointItems = in.i32();
    return head;
}

// Does no size check of its own: callers make sure that at least kHeaderBytes bytes are there.
ReplayHeader readHeader(const std::uint8_t* bytes) {
    persist::ByteReader in(bytes, kHeaderBytes);
    ReplayHeader header;
    in.raw(header.magic, sizeof header.magic);
    header.version = in.f64();
    header.formatId = in.i32();
    header.reserved = in.i32();
    return header;
}

// Expects a pointer to the trailer's first byte with kTrailerBytes behind it. The fields come in
// the order encodeTrailer writes them.
ReplayTrailer readTrailer(const std::uint8_t* bytes) {
    persist::ByteReader in(bytes, kTrailerBytes);
    ReplayTrailer t;
    t.totalScore = in.i32();
    t.difficulty = in.i32();
    t.recordedFrames = in.i32();
    t.recordedMs = in.i32();
    t.stageCount = in.i32();
    t.startingLives = in.i32();
    in.raw(t.name, sizeof t.name);
    t.name[sizeof t.name - 1] = '\0';  // never trust the terminator of a file
    t.date = in.i64();
    t.cleared = in.u8();
    in.raw(t.reserved, sizeof t.reserved);
    t.weekday = in.i32();
    t.practiceStage = in.i32();
    t.reserved2 = in.i32();
    return t;
}

// Both ends count as inside. T is deduced from all three arguments, so a limit of another type
// than the value does not compile.
template <typename T>
bool within(T value, T low, T high) {
    return value >= low && value <= high;
}

// The head's values as the game records them at a stage start.
ReadError checkHead(const StageHead& head) {
    using namespace replay_limits;
    if (!within(head.stage, 0, kLastStage)) return ReadError::BadStageIndex;
    // A negative count has to stop here, because readStageRecord turns it into a size_t, where -1
    // would become the largest possible size.
    if (!within(head.frames, 0, kMaxFrames)) return ReadError::BadFrameCount;
    // Points have only a lower bound here; the upper bound for a staff roll depends on the
    // trailer, so parseReplay applies it.
    const bool fits = head.stagePoints >= 0 && within(head.lives, 0, kMaxLives) && within(head.gauge, 0, kMaxGauge) &&
                      within(head.pointItems, 0, kMaxPointItems) && within(head.seed, 0, kMaxSeed);
    return fits ? ReadError::None : ReadError::BadStageValues;
}

}  // namespace

// Packs equal neighbouring inputs into runs of at most 255 frames, the most a length byte holds.
// 600 equal frames become runs of 255, 255 and 90; zero frames give no runs and leave inputs
// untouched.
std::vector<InputRun> makeInputRuns(const std::uint8_t* inputs, std::size_t frames) {
    std::vector<InputRun> runs;
    std::size_t i = 0;
    while (i < frames) {
        // Starting at one means that each pass moves forward and no run of length zero is written.
        std::size_t length = 1;
        while (i + length < frames && length < 255 && inputs[i + length] == inputs[i]) ++length;
        runs.push_back({std::uint8_t(length), inputs[i]});
        i += length;
    }
    return runs;
}

std::vector<std::uint8_t> encodeHeader(const ReplayHeader& header) {
    std::vector<std::uint8_t> bytes;
    persist::ByteWriter out(bytes);
    out.raw(header.magic, sizeof header.magic);
    out.f64(header.version);
    out.i32(header.formatId);
    out.i32(header.reserved);
    return bytes;
}

// Both arrays must hold head.frames bytes. Three frames with inputs 4, 4, 0 give the 28-byte head,
// three durations and the pairs (2,4) and (1,0), 35 bytes in all.
std::vector<std::uint8_t> encodeStageRecord(const StageHead& head, const std::uint8_t* durations,
                                            const std::uint8_t* inputs) {
    // A negative count writes no frame data, but the head still carries it as given, and checkHead
    // refuses such a record on reading.
    const std::size_t frames = head.frames > 0 ? std::size_t(head.frames) : 0;
    std::vector<std::uint8_t> bytes;
    persist::ByteWriter out(bytes);
    writeHead(out, head);
    if (frames > 0) out.raw(durations, frames);
    for (const InputRun& run : makeInputRuns(inputs, frames)) {
        out.u8(run.length);
        out.u8(run.input);
    }
    return bytes;
}

// Writes the values as they are, without range checks, in the order readTrailer expects.
std::vector<std::uint8_t> encodeTrailer(const ReplayTrailer& t) {
    std::vector<std::uint8_t> bytes;
    persist::ByteWriter out(bytes);
    for (std::int32_t v : {t.totalScore, t.difficulty, t.recordedFrames, t.recordedMs, t.stageCount, t.startingLives})
        out.i32(v);
    out.raw(t.name, sizeof t.name);
    out.i64(t.date);
    out.u8(t.cleared);
    out.raw(t.reserved, sizeof t.reserved);
    out.i32(t.weekday);
    out.i32(t.practiceStage);
    out.i32(t.reserved2);
    return bytes;
}

// The ranges in these texts are typed in by hand, so a changed limit has to be changed here too.
const char* describe(ReadError error) {
    switch (error) {
        case ReadError::None: return "ok";
        case ReadError::TooShort: return "file too short for a header and a trailer";
        case ReadError::WrongFormat: return "not a replay (format identifier)";
        case ReadError::NewerVersion: return "recorded by a newer version";
        case ReadError::BadDifficulty: return "difficulty outside 0-5";
        case ReadError::BadStageCount: return "stage count does not fit the file";
        case ReadError::Truncated: return "stage record cut short";
        case ReadError::BadFrameCount: return "stage frame count outside 0-65534";
        case ReadError::BadRuns: return "input runs overshoot the stage's frames";
        case ReadError::Unreadable: return "file cannot be read";
        case ReadError::BadStageIndex: return "stage index outside 0-7";
        case ReadError::BadStageValues: return "stage lives, gauge, point items, seed or points out of range";
        case ReadError::BadTrailer: return "starting lives, practice stage, weekday or score out of range";
        case ReadError::OlderVersion: return "version older than any the game had";
    }
    return "unknown";
}

// Finds the trailer by counting back from the end, so no stage record is walked. Only the size is
// tested, not the values; on false both outputs stay as they were.
bool decodeHeaderAndTrailer(const std::uint8_t* bytes, std::size_t size, ReplayHeader& header, ReplayTrailer& trailer) {
    if (size < kHeaderBytes + kTrailerBytes) return false;
    header = readHeader(bytes);
    trailer = readTrailer(bytes + size - kTrailerBytes);
    return true;
}

// Needs only the header, so None says nothing about the stage records or the trailer.
ReadError checkVersion(const std::uint8_t* bytes, std::size_t size, double programVersion) {
    if (size < kHeaderBytes) return ReadError::TooShort;
    const ReplayHeader header = readHeader(bytes);
    // The identifier comes first, since the version field means nothing in a file of another
    // format.
    if (header.formatId != kReplayFormatId) return ReadError::WrongFormat;
    // Written so that a NaN version is refused as well.
    if (!(programVersion >= header.version)) return ReadError::NewerVersion;
    if (header.version < replay_limits::kOldestVersion) return ReadError::OlderVersion;
    return ReadError::None;
}

// Reads one record starting at offset and never past limit. After an error, out may be partly
// filled; endOffset is set only on success.
ReadError readStageRecord(const std::uint8_t* bytes, std::size_t limit, std::size_t offset, StageData& out) {
    persist::ByteReader in(bytes, limit, offset);
    if (offset > limit || !in.has(kStageHeadBytes)) return ReadError::Truncated;
    out.head = readHead(in);
    if (const ReadError error = checkHead(out.head); error != ReadError::None) return error;
    const std::size_t frames = std::size_t(out.head.frames);
    // Checked before the buffers are sized, so a false count cannot make them larger than the
    // file.
    if (!in.has(frames)) return ReadError::Truncated;
    out.durations.resize(frames);
    if (frames > 0) in.raw(out.durations.data(), frames);
    out.inputs.assign(frames, 0);
    std::size_t filled = 0;
    // Runs are read until they cover the stage: with 5 frames, lengths 3 and 2 bring filled to 3
    // and then 5. A stage without frames reads no pair.
    while (filled < frames) {
        // Every pair consumes two bytes, so even a file of zero lengths ends.
        if (!in.has(2)) return ReadError::Truncated;
        const std::size_t length = in.u8();
        const std::uint8_t input = in.u8();
        if (length == 0) continue;
        // With 3 of 5 frames filled, a run of 4 would reach 7 and write past the buffer.
        if (filled + length > frames) return ReadError::BadRuns;
        std::memset(out.inputs.data() + filled, input, length);
        filled += length;
    }
    out.endOffset = in.position();
    return ReadError::None;
}

// A practiceStage of -1 is valid and marks a run that is not practice; parseReplay relies on this.
ReadError checkTrailer(const ReplayTrailer& trailer) {
    using namespace replay_limits;
    if (!within(trailer.difficulty, 0, 5)) return ReadError::BadDifficulty;
    if (!within(trailer.stageCount, 0, kMaxStages)) return ReadError::BadStageCount;
    const bool fits = within(trailer.startingLives, 0, kMaxLives) && within(trailer.practiceStage, -1, kLastStage) &&
                      within(trailer.weekday, 0, 6) && trailer.totalScore >= 0;
    return fits ? ReadError::None : ReadError::BadTrailer;
}

// Goes from cheap checks to costly ones: size, version, trailer, stage count, then each record.
// Use out only after None, since an error can leave it partly filled.
ReadError parseReplay(const std::uint8_t* bytes, std::size_t size, double programVersion, Replay& out) {
    if (size < kHeaderBytes + kTrailerBytes) return ReadError::TooShort;
    if (const ReadError error = checkVersion(bytes, size, programVersion); error != ReadError::None) return error;
    decodeHeaderAndTrailer(bytes, size, out.header, out.trailer);
    const std::size_t trailerStart = size - kTrailerBytes;
    if (const ReadError error = checkTrailer(out.trailer); error != ReadError::None) return error;
    // Each record needs at least its head, which bounds the count before any record is read. A
    // 200-byte file leaves 112 bytes between header and trailer, room for 4 heads, so a count of 5
    // is refused.
    const std::size_t room = (trailerStart - kHeaderBytes) / kStageHeadBytes;
    if (std::size_t(out.trailer.stageCount) > room) return ReadError::BadStageCount;
    const bool wholeRun = out.trailer.practiceStage < 0 && out.trailer.difficulty <= 4;
    // Drops the stages of an earlier parse when the caller reuses out.
    out.stages.clear();
    std::size_t offset = kHeaderBytes;
    for (int i = 0; i < out.trailer.stageCount; ++i) {
        StageData stage;
        if (const ReadError error = readStageRecord(bytes, trailerStart, offset, stage); error != ReadError::None)
            return error;
        // A whole run's staff roll keeps its cleaning rate in place of its points.
        if (wholeRun && stage.head.stage == replay_limits::kLastStage &&
            stage.head.stagePoints > replay_limits::kMaxCleaningRate)
            return ReadError::BadStageValues;
        // Records vary in length, so the next one's start is known only once this one is read.
        offset = stage.endOffset;
        out.stages.push_back(std::move(stage));
    }
    return ReadError::None;
}

ReadError parseReplay(const std::vector<std::uint8_t>& bytes, double programVersion, Replay& out) {
    return parseReplay(bytes.data(), bytes.size(), programVersion, out);
}

}  // namespace replay_format
