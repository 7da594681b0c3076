// Reading the headers of PNG, BMP, WAV and Ogg Vorbis files. Every length
// comes from the file and is checked against the bytes really there before
// it is used.
#include "platform/media_header.h"

#include <algorithm>
#include <cstring>

namespace platform::media {
namespace {

// Works out size and format from raw bytes, with fixed offsets and the byte-order helpers below,
// keeping no state between calls. Pictures are recognised by signature and pass one shared size
// check. A WAV is walked chunk by chunk until its data chunk, and the offsets and lengths found on
// the way are what plainWav needs to rebuild the file. Ogg Vorbis is read from its first page
// only, under the same rate and channel limits as WAV.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t littleEndian16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Both sides are tested before the product is formed, so w * h multiplies numbers of at most 4096
// and cannot overflow. Zero and negative sizes fail here too, which readPictureHeader relies on.
bool sizeInBounds(long long w, long long h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then two 4-byte sizes.
    if (bytes.size() >= 24 && std::equal(kPng, kPng + 8, bytes.data()) && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const long long w = bigEndian32(bytes.data() + 16), h = bigEndian32(bytes.data() + 20);
        if (!sizeInBounds(w, h)) return std::nullopt;
        return PictureHeader{PictureKind::Png, int(w), int(h)};
    }
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        const std::uint32_t infoSize = littleEndian32(bytes.data() + 14);
        // An info size that neither branch below accepts, such as 20, leaves both at zero, and
        // sizeInBounds then refuses the picture.
        long long w = 0, h = 0;
        if (infoSize == 12) {  // the old core header: 16-bit sizes
            w = littleEndian16(bytes.data() + 18);
            h = littleEndian16(bytes.data() + 20);
        } else if (infoSize >= 40) {
            w = std::int32_t(littleEndian32(bytes.data() + 18));
            h = std::int32_t(littleEndian32(bytes.data() + 22));
            // Negating in 64 bits keeps even the lowest 32-bit height defined: it becomes
            // 2147483648 and fails the bounds. A negative width is not flipped, so it is refused.
            if (h < 0) h = -h;  // stored top-down
        }
        if (!sizeInBounds(w, h)) return std::nullopt;
        return PictureHeader{PictureKind::Bmp, int(w), int(h)};
    }
    return std::nullopt;
}

bool soundFormatIsSane(int rate, int channels) {
    return rate >= kMinSoundRate && rate <= kMaxSoundRate && channels >= 1 && channels <= kMaxSoundChannels;
}

long long framesAt44k(long long sourceFrames, int rate) {
    if (rate < kMinSoundRate || rate > kMaxSoundRate || sourceFrames < 0) return -1;
    // Multiplying first keeps the precision: 1000 frames at 22050 Hz become 2000. The division
    // rounds down.
    return sourceFrames * 44100LL / rate;
}

std::optional<SoundFormat> readWavHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    SoundFormat format;
    bool haveFormat = false;
    std::size_t at = 12;
    // The step check at the bottom keeps at within the file, so this unsigned subtraction cannot
    // wrap.
    while (bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t claimed = littleEndian32(chunk + 4);
        const std::size_t present = std::min(claimed, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // fmt chunks are 16, 18 or 40 bytes; a longer claim is damage.
            if (present < 16 || claimed > 64) return std::nullopt;
            format.formatOffset = at + 8;
            // The claimed length is kept, yet a fmt chunk cut short never reaches the caller: the
            // step check ends the walk before a data chunk is found.
            format.formatBytes = claimed;
            const int tag = littleEndian16(chunk + 8);
            format.channels = littleEndian16(chunk + 10);
            const std::uint32_t rate = littleEndian32(chunk + 12);
            // A rate above the limit becomes 0, which soundFormatIsSane refuses, so a huge
            // unsigned value never turns into a negative int.
            format.rate = rate > std::uint32_t(kMaxSoundRate) ? 0 : int(rate);
            format.bitsPerSample = littleEndian16(chunk + 22);
            const bool pcm = tag == 1 || tag == 3 || tag == 0xFFFE;
            if (!pcm || !soundFormatIsSane(format.rate, format.channels)) return std::nullopt;
            if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24 &&
                format.bitsPerSample != 32)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size comes from the fmt chunk, so data that precedes it cannot be
            // measured.
            if (!haveFormat) return std::nullopt;
            format.dataBytes = present;
            format.dataOffset = at + 8;
            // 16-bit stereo takes 4 bytes a frame, so 176400 bytes give 44100 frames. The rate has
            // already passed its check, so framesAt44k cannot return -1 here.
            const long long frames = (long long)present / (format.channels * (format.bitsPerSample / 8));
            if (framesAt44k(frames, format.rate) > kMaxDecodedFrames) return std::nullopt;
            return format;
        }
        // Chunks are padded to an even length.
        const std::size_t step = 8 + claimed + (claimed & 1);
        // An odd chunk of 17 bytes steps 26: header, body and padding.
        if (step > bytes.size() - at) break;
        at += step;
    }
    return std::nullopt;
}

// The format must come from readWavHeader on these same bytes, as its offsets and lengths are used
// here without another check.
std::vector<std::uint8_t> plainWav(std::span<const std::uint8_t> bytes, const SoundFormat& format) {
    const std::size_t pad = format.formatBytes & 1;
    std::vector<std::uint8_t> out(12 + 8 + format.formatBytes + pad + 8 + format.dataBytes, 0);
    std::size_t at = 0;
    auto put32 = [&out, &at](std::size_t value) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t((value >> (8 * i)) & 0xFF);
    };
    auto putBytes = [&out, &at](const std::uint8_t* from, std::size_t count) {
        if (count > 0) std::memcpy(out.data() + at, from, count);
        at += count;
    };
    auto putText = [&putBytes](const char* text) { putBytes(reinterpret_cast<const std::uint8_t*>(text), 4); };
    putText("RIFF");
    // The RIFF length leaves out its own 8-byte header: a 16-byte fmt and 1000 data bytes make
    // 1044 bytes in all and store 1036.
    put32(out.size() - 8);
    putText("WAVE");
    putText("fmt ");
    put32(format.formatBytes);
    putBytes(bytes.data() + format.formatOffset, format.formatBytes);
    // The buffer starts zeroed, so skipping ahead leaves a zero padding byte.
    at += pad;
    putText("data");
    put32(format.dataBytes);
    putBytes(bytes.data() + format.dataOffset, format.dataBytes);
    return out;
}

bool looksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// The first page: 27 bytes of page header, the lacing table, then the
// identification packet "\x01vorbis", version 0, channels, rate.
std::optional<SoundFormat> readOggVorbisHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 27 || !looksLikeOgg(bytes) || bytes[4] != 0) return std::nullopt;
    const std::size_t segments = bytes[26];
    // The lacing table holds one byte per segment, so with one segment the packet starts at 28 and
    // the file needs at least 58 bytes.
    const std::size_t packet = 27 + segments;
    if (bytes.size() < packet + 30) return std::nullopt;
    const std::uint8_t* id = bytes.data() + packet;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || littleEndian32(id + 7) != 0) return std::nullopt;
    SoundFormat format;
    format.channels = id[11];
    const std::uint32_t rate = littleEndian32(id + 12);
    format.rate = rate > std::uint32_t(kMaxSoundRate) ? 0 : int(rate);
    if (!soundFormatIsSane(format.rate, format.channels)) return std::nullopt;
    return format;
}

}  // namespace platform::media
