// The video file writer: each extension's container and codecs, the lossless
// kind read back picture for picture and sample for sample, and files that
// appear only when complete.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/video_export.h"
#include "support/test_support.h"
#include "support/video_probe.h"

namespace {

namespace fs = std::filesystem;
using platform::kAudioFramesPerPicture;

// A picture no encoder could guess: every pixel from a little generator,
// with flat bands as the game's pictures have. Alpha is 0xFF as on screen.
platform::Surface patternPicture(int index) {
    platform::Surface picture;
    picture.width = platform::kScreenWidth;
    picture.height = platform::kScreenHeight;
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    // The xorshift steps below would stay at zero from a zero state. This start is nonzero for the
    // picture numbers used here and different for each, so the noise differs between pictures.
    std::uint32_t state = 2463534242u + std::uint32_t(index) * 977u;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Runs of 20 * 640 pixels alternate between flat and noisy, flat first. The flat runs tell
        // pictures apart too: picture 17 has 0x204091 where picture 0 has 0x204080.
        const bool band = (i / 640) % 40 < 20;
        picture.pixels[i] = 0xFF000000u | (band ? 0x204080u + std::uint32_t(index) : (state & 0xFFFFFFu));
    }
    return picture;
}

// One pass of sound, reaching both ends of the 16-bit range.
std::vector<std::int16_t> patternSound(int index) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < kAudioFramesPerPicture; ++i) {
        // Left sample, then right. Frame 0 of pass 0 holds -32768 and 32767, the two ends; the
        // modulo wraps the left one so that it stays within 16 bits.
        samples.push_back(std::int16_t((i * 97 + index * 1000) % 65536 - 32768));
        samples.push_back(i == 0 ? std::int16_t(32767) : std::int16_t(-(i * 31 + index)));
    }
    return samples;
}

// Writes `pictures` passes to the path; the sound written is appended to `sound`.
bool writeVideo(const fs::path& path, int pictures, std::vector<std::int16_t>* sound, std::string& error) {
    platform::VideoWriter writer;
    if (!writer.open(path.string(), error)) return false;
    for (int i = 0; i < pictures; ++i) {
        const auto samples = patternSound(i);
        if (sound) sound->insert(sound->end(), samples.begin(), samples.end());
        if (!writer.addPicture(patternPicture(i), samples.data(), kAudioFramesPerPicture, error)) return false;
    }
    return writer.finish(error);
}

bool hasSound(const std::vector<std::int16_t>& samples) {
    // Lossy codecs change the samples, so their sound is only asked to hold some sample other than
    // zero; an empty list counts as no sound.
    for (std::int16_t s : samples)
        if (s != 0) return true;
    return false;
}

TEST(VideoWriter, ALosslessVideoHoldsEveryPictureAndSampleExactly) {
    testsupport::ScratchFolder folder("video");
    const fs::path path = folder / "run.mkv";
    std::vector<std::int16_t> written;
    std::string error;
    constexpr int kPictures = 40;
    ASSERT_TRUE(writeVideo(path, kPictures, &written, error)) << error;
    EXPECT_FALSE(fs::exists(path.string() + ".part"));

    // The pictures listed here come back in keptPictures in the same order, so entry k belongs to
    // kept[k] below: 0, 17 and 39.
    const auto video = testsupport::decodeVideo(path, {0, 17, kPictures - 1});
    ASSERT_EQ(video.error, "");
    EXPECT_EQ(testsupport::videoShapeMismatches(video, "ffv1", "flac", kPictures), "");
    EXPECT_EQ(video.audioRate, 44100);
    EXPECT_EQ(video.audioChannels, 2);
    // Equal vectors also have equal lengths, so the file may neither pad the end of the sound nor
    // drop a sample.
    EXPECT_TRUE(video.audio == written) << "the sound differs from what was written (" << video.audio.size()
                                        << " samples read, " << written.size() << " written)";
    const long long kept[] = {0, 17, kPictures - 1};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto expected = patternPicture(int(kept[k]));
        ASSERT_EQ(video.keptPictures[k].size(), expected.pixels.size()) << "picture " << kept[k];
        // The sizes were asserted equal above, so one index serves both pictures. The mask drops
        // the 0xFF alpha and leaves the colour to compare; counting gives one message for a
        // picture instead of one for each pixel.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i)
            differing += video.keptPictures[k][i] != (expected.pixels[i] & 0xFFFFFFu);
        EXPECT_EQ(differing, 0u) << "pixels of picture " << kept[k] << " changed";
    }
}

// A picture held on screen (a title, a pause) is written as the packet of the
// one before it: the video still has every picture, each decoding exactly.
TEST(VideoWriter, PicturesThatRepeatTheLastStillDecodeExactly) {
    testsupport::ScratchFolder folder("video_repeats");
    const fs::path path = folder / "held.mkv";
    constexpr int kPictures = 40;
    // Passes 0 to 6 show picture 0, 7 to 13 picture 1, and so on to 28 and 29, which show picture
    // 4; from pass 30 on each pass has its own picture, 30 to 39.
    auto shownAt = [](int pass) { return pass < 30 ? pass / 7 : pass; };  // held for 7 passes, then changing
    platform::VideoWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.string(), error)) << error;
    for (int i = 0; i < kPictures; ++i) {
        const auto samples = patternSound(i);
        ASSERT_TRUE(writer.addPicture(patternPicture(shownAt(i)), samples.data(), kAudioFramesPerPicture, error))
            << error;
    }
    ASSERT_TRUE(writer.finish(error)) << error;

    // Both sides of the changes are read back: 0 and 6 span the first hold, 7 and 13 the second,
    // 27 ends the fourth, 29 ends the short last one and 30 starts the changing part.
    const long long kept[] = {0, 6, 7, 13, 27, 29, 30, kPictures - 1};
    const auto video = testsupport::decodeVideo(path, {std::begin(kept), std::end(kept)});
    ASSERT_EQ(video.error, "");
    // Only 15 different pictures went in, 5 held and 10 changing, yet all 40 must be counted and
    // the length must be 40/60 s to within one picture.
    EXPECT_EQ(video.pictures, kPictures);
    EXPECT_NEAR(video.seconds, kPictures / 60.0, 1 / 60.0);
    for (std::size_t k = 0; k < std::size(kept); ++k) {
        const auto expected = patternPicture(shownAt(int(kept[k])));
        ASSERT_EQ(video.keptPictures[k].size(), expected.pixels.size()) << "picture " << kept[k];
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i)
            differing += video.keptPictures[k][i] != (expected.pixels[i] & 0xFFFFFFu);
        EXPECT_EQ(differing, 0u) << "pixels of picture " << kept[k] << " changed";
    }
}

TEST(VideoWriter, EachExtensionPicksItsContainerAndCodecs) {
    struct Case {
        const char* name;
        const char* videoCodec;
        const char* audioCodec;
        int audioRate;
    };
    // The capitals in the last name show that the extension is matched without regard to case. The
    // same sound goes into each file, yet the Opus one must come back at 48000.
    const Case cases[] = {
        {"share.webm", "vp9", "opus", 48000},
        {"share.mp4", "h264", "aac", 44100},
        {"SHOUTING.MKV", "ffv1", "flac", 44100},
    };
    testsupport::ScratchFolder folder("video");
    // At 60 pictures a second these last half a second: 24000 sound frames at 48000 or 22050 at
    // 44100, checked below to within 2048.
    constexpr int kPictures = 30;
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(writeVideo(folder / c.name, kPictures, nullptr, error)) << c.name << ": " << error;
        const auto video = testsupport::decodeVideo(folder / c.name);
        ASSERT_EQ(video.error, "") << c.name;
        EXPECT_EQ(testsupport::videoShapeMismatches(video, c.videoCodec, c.audioCodec, kPictures), "") << c.name;
        EXPECT_EQ(video.audioRate, c.audioRate) << c.name;
        EXPECT_TRUE(hasSound(video.audio)) << c.name;
        // The whole sound is there: half a second at the codec's rate, give or take a codec frame.
        EXPECT_NEAR(double(video.audio.size()) / 2, kPictures / 60.0 * c.audioRate, 2048.0) << c.name;
    }
}

TEST(VideoWriter, AnUnknownExtensionIsRefusedWithTheChoices) {
    testsupport::ScratchFolder folder("video");
    // Only the last extension counts, so run.mkv.txt is refused although .mkv is in the name.
    for (const char* name : {"run.avi", "run", "run.mkv.txt"}) {
        platform::VideoWriter writer;
        std::string error;
        EXPECT_FALSE(writer.open((folder / name).string(), error)) << name;
        for (const char* choice : {".mkv", ".webm", ".mp4"}) EXPECT_NE(error.find(choice), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(VideoWriter, AnUnwritableDestinationFailsAndLeavesNothing) {
    testsupport::ScratchFolder folder("video");
    testsupport::writeFile(folder / "plain.txt", "not a folder");
    fs::create_directories(folder / "folder.mkv");
    // Three ways to fail: the parent is a plain file, the parent folder does not exist, and the
    // destination itself is a folder.
    for (const fs::path& path :
         {folder / "plain.txt" / "run.mkv", folder / "absent" / "run.mp4", folder / "folder.mkv"}) {
        platform::VideoWriter writer;
        std::string error;
        EXPECT_FALSE(writer.open(path.string(), error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    EXPECT_FALSE(fs::exists(folder / "absent"));
    EXPECT_TRUE(fs::is_empty(folder / "folder.mkv"));
    // The two entries are plain.txt and folder.mkv, made above; a third would be something the
    // failed writers left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(VideoWriter, AnUnfinishedVideoNeverReplacesTheOldOne) {
    testsupport::ScratchFolder folder("video");
    const fs::path path = folder / "best.mkv";
    testsupport::writeFile(path, "the last good video");
    {
        // The inner block ends this writer's life without finish(), so dropping it must remove the
        // temporary file and leave the destination alone.
        platform::VideoWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(path.string(), error)) << error;
        const auto samples = patternSound(0);
        ASSERT_TRUE(writer.addPicture(patternPicture(0), samples.data(), kAudioFramesPerPicture, error)) << error;
        EXPECT_TRUE(fs::exists(writer.temporaryPath()));
        EXPECT_EQ(testsupport::readFile(path), "the last good video");
    }  // dropped unfinished, as a failed export drops it
    EXPECT_EQ(testsupport::readFile(path), "the last good video");
    EXPECT_FALSE(fs::exists(path.string() + ".part"));

    std::string error;
    // The dropped attempt must not block a later one: the same path is written again, and only
    // finish() puts the new video in place of the old file.
    ASSERT_TRUE(writeVideo(path, 3, nullptr, error)) << error;
    EXPECT_EQ(testsupport::decodeVideo(path).pictures, 3) << "a finished video replaces the old file";
}

}  // namespace
