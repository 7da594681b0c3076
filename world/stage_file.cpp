/*
 * Decodes the bytes of a stage file into a ParsedStage and builds the file's path. ParseStageFile
 * checks the version byte, lets readHeader take the names, cells and start point, then gathers
 * records until the data ends. All reads go through one ByteCursor, so their order is the file
 * format itself. A short header discards everything, while a short record keeps the records before
 * it.
 */
#include <cstdio>

#include "world/stage_loader.h"
#include "world/stage_map.h"

namespace {

// Walks the file's bytes; every read reports whether the bytes were there.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return position_ >= bytes_.size(); }
    bool byte(int& out) {
        if (atEnd()) return false;
        out = bytes_[position_++];
        return true;
    }
    bool text(std::string& out) {
        int length = 0;
        // One length byte comes first, so a text has at most 255 bytes. Length 5 with 3 bytes left
        // fails before anything is copied.
        if (!byte(length) || bytes_.size() - position_ < std::size_t(length)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data()) + position_, std::size_t(length));
        position_ += std::size_t(length);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

bool readHeader(ByteCursor& in, ParsedStage& stage) {
    int unused = 0;
    if (!in.text(stage.title) || !in.text(stage.backgroundName) || !in.byte(unused)) return false;
    for (int i = 0; i < StageMap::kCellCount; ++i) {
        int code = 0;
        // The byte is consumed for the top row as well, or all later cells would shift.
        if (!in.byte(code)) return false;
        // The top row is wall whatever the file says.
        stage.cells[i] = i < StageMap::kColumns ? std::uint8_t(CellWall) : std::uint8_t(code);
        if (stage.cells[i] != CellWall) ++stage.floorCells;
    }
    int x = 0, y = 0;
    if (!in.byte(x) || !in.byte(y)) return false;
    // Stored in steps of ten pixels: a byte of 24 means 240.
    stage.startX = 10.0 * x;
    stage.startY = 10.0 * y;
    return true;
}

}  // namespace

ParsedStage ParseStageFile(std::span<const std::uint8_t> bytes) {
    ParsedStage stage;
    ByteCursor in(bytes);
    int version = -1;
    if (!in.byte(version)) {
        stage.status = StageReadStatus::Truncated;  // an empty file is cut short, not of another version
        return stage;
    }
    if (version != kStageFileVersion) {
        stage.status = StageReadStatus::WrongVersion;
        return stage;
    }
    if (!readHeader(in, stage)) {
        // Drops the title, cells and floor count that readHeader may have filled in before the
        // bytes ran out.
        stage = ParsedStage{};
        stage.status = StageReadStatus::Truncated;
        return stage;
    }
    while (!in.atEnd()) {
        StageRecord record;
        // A type above 7 ends the list quietly, without setting recordCut.
        if (!in.byte(record.type) || record.type > 7) break;
        int x = 0, y = 0;
        if (!in.byte(x) || !in.byte(y) || !in.text(record.text)) {
            stage.recordCut = true;
            break;
        }
        record.x = 10 * x;
        record.y = 10 * y;
        stage.records.push_back(std::move(record));
    }
    return stage;
}

std::string StageFilePath(int stage, bool specialMode) {
    char path[64];
    // Stage 3 gives "./stage/03.dat", or "./ver1_10/stage/03.dat" in special mode.
    std::snprintf(path, sizeof path, "./%sstage/%02d.dat", specialMode ? "ver1_10/" : "", stage);
    return path;
}
