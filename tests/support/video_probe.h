// Reads back a video file the game wrote, with the same FFmpeg libraries
// the game encodes with: what its streams are, chosen pictures as RGB, and
// the whole sound track as 16-bit stereo.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct DecodedVideo {
    std::string error;                   // empty when the file was read to its end
    std::string videoCodec, audioCodec;  // FFmpeg's names ("ffv1", "flac", ...)
    int width = 0, height = 0;
    double seconds = 0;      // the container's duration
    long long pictures = 0;  // pictures in the stream (of FFV1, only those kept are decoded)
    int audioRate = 0, audioChannels = 0;
    // The pictures asked for, in the order asked, as 0xRRGGBB (RGB streams only).
    std::vector<std::vector<std::uint32_t>> keptPictures;
    // Interleaved samples, converted to 16 bits where the codec decodes to floats.
    std::vector<std::int16_t> audio;
};

DecodedVideo decodeVideo(const std::filesystem::path& file, const std::vector<long long>& keep = {});

// What differs from a 640 x 480 video of `pictures` pictures at 60 a second
// with these codecs (its duration within a picture), as one line a fault;
// empty when nothing does.
std::string videoShapeMismatches(const DecodedVideo& video, const std::string& videoCodec,
                                 const std::string& audioCodec, long long pictures);

// FNV-1a over 16-bit samples as little-endian words, as the export's report hashes its mix.
std::uint64_t soundHash(const std::vector<std::int16_t>& samples);

}  // namespace testsupport
