// Shared by the fuzz targets, the corpus test and the bounded randomised
// tests: each reader of a file the player or a modder can hand the game is
// run on the bytes, and what it promises is checked. A broken promise aborts,
// so the fuzzer stops on it like on a sanitizer report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "app/config.h"
#include "frontend/track_comment.h"
#include "platform/file.h"
#include "platform/media_header.h"
#include "platform/sound.h"
#include "world/anim.h"
#include "world/scenario.h"
#include "world/stage_loader.h"
#include "world/stage_map.h"

namespace fuzzing {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline std::size_t exerciseStageReader(std::span<const std::uint8_t> bytes) {
    const ParsedStage stage = ParseStageFile(bytes);
    if (stage.status != StageReadStatus::Ok) require(stage.records.empty());
    std::size_t checksum = stage.records.size() + stage.backgroundName.size() + std::size_t(stage.floorCells);
    if (stage.status == StageReadStatus::Ok)
        for (int column = 0; column < StageMap::kColumns; ++column) require(stage.cells[std::size_t(column)] == CellWall);
    for (const StageRecord& record : stage.records) {
        require(record.type >= 0 && record.type <= 7);
        require(record.text.size() <= 255 && record.x <= 2550 && record.y <= 2550);
        checksum += record.text.size() + std::size_t(record.type);
    }
    return checksum;
}

inline std::size_t exerciseCsvReader(std::span<const std::uint8_t> bytes) {
    const auto rows = ParseAnimCsv(bytes);
    require(rows.size() <= std::size_t(kAnimFrameRows));
    std::size_t checksum = rows.size();
    for (const AnimFrame& row : rows) {
        require(row.name[kAnimNameBytes] == '\0');
        checksum += std::size_t(row.duration) + row.name[0];
    }
    return checksum;
}

// The first byte chooses the dialog (stage 1-8, before or after the clear,
// normal or Extra play); the rest is the script file.
inline std::size_t exerciseScenarioReader(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    const int choice = bytes[0];
    platform::FileReader file;
    file.openBytes(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end()));
    const scenario::Section section = scenario::parseSection(file, choice & 7, (choice & 8) != 0, (choice & 16) != 0);
    require(section.lines.size() <= std::size_t(scenario::kScriptCapacity));
    require((section.status == scenario::ReadStatus::TooLong) ==
            (section.lines.size() == std::size_t(scenario::kScriptCapacity)));
    std::size_t checksum = section.lines.size();
    for (const std::string& line : section.lines) {
        require(!line.empty() && line.size() <= std::size_t(scenario::kLineLimit));
        require(line.find('\0') == std::string::npos);
        checksum += std::size_t(static_cast<unsigned char>(line[0]));
    }
    return checksum;
}

// The first byte is the section key (a signed byte: -1 is the Exit line's);
// the rest is the comment file.
inline std::size_t exerciseCommentReader(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    platform::FileReader file;
    file.openBytes(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end()));
    frontend::TrackComment comment;
    frontend::parseTrackComment(file, static_cast<std::int8_t>(bytes[0]), comment);
    std::size_t checksum = 0;
    for (const std::string& line : comment) {
        require(line.size() <= std::size_t(frontend::kCommentLineChars));
        checksum += line.size();
    }
    return checksum;
}

// The bytes over an empty record (start-up) and over the defaults (a record
// already in use); whatever is accepted is within the ranges the game uses.
inline std::size_t exerciseConfigReader(std::span<const std::uint8_t> bytes) {
    std::size_t accepted = 0;
    for (Config settings : {Config{}, DefaultConfig()}) {
        if (!ApplyConfigBytes(bytes, settings)) {
            require(bytes.empty() || bytes[0] != kConfigMagic);
            continue;
        }
        ++accepted;
        require(settings.magic == kConfigMagic && settings.playerName.back() == '\0');
        for (std::int8_t flag : {settings.windowed, settings.trueColour, settings.bgmInMemory,
                                 settings.softwareDrawing, settings.timerWait, settings.runInBackground})
            require(flag == 0 || flag == 1);
        require(settings.bgmVolume >= 0 && settings.bgmVolume <= 20 && settings.seVolume >= 0 && settings.seVolume <= 20);
        require(settings.frameSkip >= 0 && settings.frameSkip <= 9);
        for (std::int8_t button : settings.padButtons) require(button >= 0 && button <= 27);
    }
    return accepted;
}

// The start of a picture file: whatever is accepted is a PNG or a BMP within
// the bounds a decoder may be handed.
inline std::size_t exercisePictureHeader(std::span<const std::uint8_t> bytes) {
    using namespace platform::media;
    const auto header = readPictureHeader(bytes);
    if (!header) return 0;
    require(header->width > 0 && header->height > 0 && header->width <= kMaxPictureSide &&
            header->height <= kMaxPictureSide && (long long)header->width * header->height <= kMaxPicturePixels);
    return std::size_t(header->width) + std::size_t(header->height);
}

// A sound file through the game's whole decoder (the header checks, then
// SDL's WAV reader or libvorbis): refused, or 44.1 kHz stereo of at most the
// longest sound the game takes, in a format it accepts.
inline std::size_t exerciseSoundDecoder(std::span<const std::uint8_t> bytes) {
    using namespace platform::media;
    std::vector<std::int16_t> stereo;
    int rate = 0, channels = 0;
    if (!platform::decodeSoundBytes(bytes, stereo, &rate, &channels)) return 0;
    require(soundFormatIsSane(rate, channels) && stereo.size() % 2 == 0);
    require((long long)stereo.size() / 2 <= kMaxDecodedFrames + 1);
    return stereo.size();
}

}  // namespace fuzzing
