// What picture and sound headers claim, held to the game's bounds before a
// decoder allocates anything: damaged sizes, rates, channel counts and
// lengths are refused, sound ones before SDL or libvorbis see them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media_header.h"
#include "platform/sound.h"
#include "platform/sound_decode.h"
#include "support/test_support.h"

namespace {

using namespace platform::media;

// The builders below work on strings, the readers take bytes. Copying by iterators keeps the zero
// bytes inside the headers.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Low byte first, as BMP, WAV and Ogg store numbers: 40 in four bytes is 28 00 00 00. `bytes` must
// be at most 4, since a larger count would shift by 32 or more.
void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}
// High byte first, as PNG stores numbers: 640 is 00 00 02 80.
void putBE(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

std::string pngHead(std::uint32_t w, std::uint32_t h) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // The length of the IHDR data: 4 bytes each for width and height, plus the 5 added below.
    putBE(out, 13);
    out += "IHDR";
    putBE(out, w);
    putBE(out, h);
    out += std::string("\x08\x06\0\0\0", 5);
    // Four zeros take the place of the chunk's checksum. The accepted cases show that reading the
    // size does not depend on it.
    return out + std::string(4, '\0');
}

std::string bmpHead(std::int32_t w, std::int32_t h) {
    // The file header is 14 bytes, so the info header starts there, with the width at offset 18
    // and the height at 22.
    std::string out = "BM" + std::string(12, '\0');
    putLE(out, 40, 4);
    putLE(out, std::uint32_t(w), 4);
    // The cast keeps the two's complement bits, so -16 is stored as F0 FF FF FF; a negative height
    // marks rows stored from the top down.
    putLE(out, std::uint32_t(h), 4);
    return out + std::string(8, '\0');
}

TEST(PictureHeader, SizesAreTakenOnlyWithinTheBounds) {
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
        // The expected size is positive even for a top-down BMP. Refused cases carry 0, which is
        // not compared. 4096 and 4097 mark both sides of the largest side, and INT_MIN is there
        // because it has no positive counterpart in 32 bits.
        int width, height;
    } const cases[] = {
        {"a PNG", pngHead(640, 480), true, 640, 480},
        {"a BMP stored top-down", bmpHead(32, -16), true, 32, 16},
        {"a PNG of the largest side", pngHead(4096, 16), true, 4096, 16},
        {"a PNG claiming 16384 x 16384", pngHead(16384, 16384), false, 0, 0},
        {"a PNG one pixel too wide", pngHead(4097, 1), false, 0, 0},
        {"a PNG of width 0", pngHead(0, 10), false, 0, 0},
        {"a PNG of width 2^32 - 1", pngHead(0xFFFFFFFFu, 1), false, 0, 0},
        {"a BMP of height INT_MIN", bmpHead(8, INT32_MIN), false, 0, 0},
        {"a PNG cut inside its header", pngHead(8, 8).substr(0, 20), false, 0, 0},
        {"neither PNG nor BMP", std::string(64, 'x'), false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto header = readPictureHeader(bytesOf(c.bytes));
        ASSERT_EQ(header.has_value(), c.accepted) << c.name;
        if (!header) continue;
        EXPECT_EQ(header->width, c.width) << c.name;
        EXPECT_EQ(header->height, c.height) << c.name;
    }
}

// The claimed and the present data length are separate, so that a file can promise more samples
// than it holds.
std::string wavFile(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t claimedData,
                    std::size_t presentData) {
    std::string body = "WAVE";
    body += "fmt ";
    putLE(body, 16, 4);
    putLE(body, 1, 2);
    putLE(body, channels, 2);
    putLE(body, rate, 4);
    // Bytes per second, for example 44100 * 2 * 16 / 8 = 176400. The arithmetic is unsigned, so
    // the extreme rate wraps instead of overflowing.
    putLE(body, rate * channels * bits / 8, 4);
    putLE(body, std::uint32_t(channels * bits / 8), 2);
    putLE(body, bits, 2);
    body += "data";
    putLE(body, claimedData, 4);
    body += std::string(presentData, '\0');
    std::string out = "RIFF";
    // The RIFF length counts from "WAVE" on and follows the bytes really present: with 400 bytes
    // of data it is 436.
    putLE(out, std::uint32_t(body.size()), 4);
    return out + body;
}

TEST(SoundHeader, WavFormatsOutsideTheBoundsAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } const cases[] = {
        {"22.05 kHz mono", wavFile(22050, 1, 16, 400, 400), true},
        {"44.1 kHz stereo 8-bit", wavFile(44100, 2, 8, 400, 400), true},
        {"a data chunk claiming more than is there", wavFile(44100, 2, 16, 0xFFFFFFF0u, 400), true},
        {"2 Hz", wavFile(2, 1, 16, 400, 400), false},
        {"4 GHz", wavFile(0xFFFFFFFFu, 1, 16, 400, 400), false},
        {"no channels", wavFile(22050, 0, 16, 400, 400), false},
        {"200 channels", wavFile(22050, 200, 16, 400, 400), false},
        {"12-bit samples", wavFile(22050, 1, 12, 400, 400), false},
        {"not RIFF", std::string(44, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(readWavHeader(bytesOf(c.bytes)).has_value(), c.accepted) << c.name;
    const auto cut = readWavHeader(bytesOf(wavFile(44100, 2, 16, 0xFFFFFFF0u, 400)));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->dataBytes, 400u) << "the length is what the file holds, not what it claims";
}

// The first page of the small Ogg file in the fuzz corpus, with its rate replaced.
std::string oggWithRate(std::uint32_t rate) {
    std::string bytes = testsupport::readFile(testsupport::sourceDir() / "tests/fuzz/corpus/sound_decoder/seed-ogg-22k-mono");
    // An Ogg page header has 27 fixed bytes, then a segment table whose length is in byte 26. The
    // first packet begins after both.
    const std::size_t identification = 27 + std::uint8_t(bytes.at(26));
    // In a Vorbis identification packet the rate follows the type byte, "vorbis", the 4-byte
    // version and the channel count: 1 + 6 + 4 + 1 = 12. It is stored low byte first.
    for (int i = 0; i < 4; ++i) bytes.at(identification + 12 + std::size_t(i)) = char((rate >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(SoundDecode, DamagedRatesAreRefusedInMemoryAndStreamed) {
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"a sound Ogg file", oggWithRate(22050), true},
        {"an Ogg claiming 0xffffffff Hz", oggWithRate(0xFFFFFFFFu), false},
        {"an Ogg claiming 1 Hz", oggWithRate(1), false},
        {"a sound WAV file", wavFile(22050, 1, 16, 400, 400), true},
        {"a WAV claiming 2 Hz", wavFile(2, 1, 16, 400, 400), false},
    };
    testsupport::ScratchFolder folder("damagedrates");
    for (const Case& c : cases) {
        std::vector<std::int16_t> stereo;
        int rate = 0, channels = 0;
        // A refusal has to be reported by the return value; the samples are looked at only where
        // decoding is expected to succeed.
        EXPECT_EQ(platform::decodeSoundBytes(bytesOf(c.bytes), stereo, &rate, &channels), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_FALSE(stereo.empty()) << c.name;
        }
        // `rfind` from position 0 tests for a prefix. WAV cases end here, because the streaming
        // path below opens Ogg files.
        if (c.bytes.rfind("OggS", 0) != 0) continue;
        const auto path = folder / "music.ogg";
        testsupport::writeFile(path, c.bytes);
        const auto stream = platform::internal::openOggStream(path.string(), &rate, &channels);
        // Streaming opens the file by its own route, so it must reach the same verdict as decoding
        // in memory, with a null stream for a refused rate.
        EXPECT_EQ(stream != nullptr, c.decodes) << c.name << ", streamed";
    }
}

}  // namespace
