// What a picture or a sound file says about itself, read from its first
// bytes before any decoder sees it, and the bounds the game holds it to: a
// damaged header must not make a decoder ask for gigabytes. Pure functions
// over bytes (no SDL, no files), so they are fuzzed as they are; nothing
// outside platform/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::media {

// Pictures: the largest the game takes. The shipped pictures are at most
// 1024 pixels a side; 4096 leaves a modder room, and 4096 x 4096 ARGB is 64 MiB.
constexpr long long kMaxPictureSide = 4096;
constexpr long long kMaxPicturePixels = 4096LL * 4096LL;
constexpr std::size_t kPictureFileLimit = 64u * 1024u * 1024u;

enum class PictureKind { Png, Bmp };
struct PictureHeader {
    PictureKind kind;
    int width;
    int height;
};
// The size a PNG (its IHDR) or a BMP (its info header) claims, when it is
// within the bounds above; nullopt for any other file, a header cut short
// or a size out of bounds.
std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

// Sounds: rates, channels and lengths the game takes. The shipped sounds are
// 22.05 or 44.1 kHz, mono or stereo, music at most a few minutes long.
constexpr int kMinSoundRate = 4000;
constexpr int kMaxSoundRate = 192000;
constexpr int kMaxSoundChannels = 8;
// The longest sound decoded into memory: ten minutes at 44.1 kHz (about 100 MiB of stereo).
constexpr long long kMaxDecodedFrames = 10LL * 60LL * 44100LL;
constexpr std::size_t kSoundFileLimit = 64u * 1024u * 1024u;
// A streamed track is read a little at a time, but its file is bounded too.
constexpr std::size_t kStreamedFileLimit = 256u * 1024u * 1024u;

struct SoundFormat {
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0;          // WAV only (0 for Ogg)
    std::size_t dataBytes = 0;      // WAV: the PCM bytes the file really holds
    std::size_t dataOffset = 0;     // WAV: where they start
    std::size_t formatOffset = 0;   // WAV: where the fmt chunk's body starts
    std::size_t formatBytes = 0;    // WAV: its length (16 to 64 bytes)
};
bool soundFormatIsSane(int rate, int channels);
// Frames at 44.1 kHz that sourceFrames at rate become; -1 when rate is not sane.
long long framesAt44k(long long sourceFrames, int rate);

// A RIFF WAVE file: its fmt chunk and its data chunk (cut to the bytes
// present). nullopt when not a WAV file, damaged, or out of bounds.
std::optional<SoundFormat> readWavHeader(std::span<const std::uint8_t> bytes);
// The same file with only its fmt chunk and its data chunk as read, every
// length true: a decoder that believes the file's lengths (and allocates
// what a damaged data chunk claims) is handed this instead.
std::vector<std::uint8_t> plainWav(std::span<const std::uint8_t> bytes, const SoundFormat& format);
// An Ogg Vorbis file: its first page and the identification header in it.
// nullopt when not Ogg Vorbis, damaged, or out of bounds.
std::optional<SoundFormat> readOggVorbisHeader(std::span<const std::uint8_t> bytes);
bool looksLikeOgg(std::span<const std::uint8_t> bytes);

}  // namespace platform::media
