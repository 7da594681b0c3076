/*
 * Tests the way of sound from file to output samples: decoding and resampling to 44100 Hz stereo,
 * mixing a voice into a float accumulator, and turning that into clamped 16-bit samples. The mixer
 * tests use a ramp whose values name their frame, so a skipped or repeated frame is visible at
 * once. Positions and lengths count frames, while buffers hold two interleaved samples per frame.
 * The last test goes through the public sound calls with no device open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/sound_decode.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

using platform::MemoryPcm;
using platform::Voice;

// Stereo source whose frame i is (i + 1, -(i + 1)).
std::shared_ptr<MemoryPcm> rampSource(int frames) {
    // Values start at 1 so that no frame can be mistaken for silence, and the right side is the
    // negated left, so swapped channels show. The frame count must stay below 32768 to fit the
    // sample type.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(std::int16_t(i + 1));
        samples.push_back(std::int16_t(-(i + 1)));
    }
    return std::make_shared<MemoryPcm>(std::move(samples));
}

// Mixes at full gain into a fresh accumulator, so the result is exactly the source samples. The
// voice is changed by the call: its position moves on, and the next call continues from there.
std::vector<std::int16_t> mixFrames(Voice& voice, int frames, bool* stillActive = nullptr) {
    // Must start at zero, because mixing adds to what is there. Frames after the end of a voice
    // then remain silent.
    std::vector<float> accumulator(std::size_t(frames) * 2, 0.0f);
    const bool active = platform::mixVoice(voice, 1.0f, 1.0f, accumulator.data(), frames);
    if (stillActive) *stillActive = active;
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    platform::accumulatorToS16(accumulator.data(), out.data(), frames);
    return out;
}

TEST(MixerTest, LoopingVoiceWrapsToTheLoopStartWithoutAGap) {
    Voice voice;
    voice.source = rampSource(10);
    voice.looping = true;
    voice.loopStart = 6;
    voice.position = 7;
    voice.active = true;
    bool active = false;
    // Frames 7, 8, 9 (values 8, 9, 10), then 6, 7, 8, 9, 6 ... within one call.
    const auto out = mixFrames(voice, 9, &active);
    const int expected[] = {8, 9, 10, 7, 8, 9, 10, 7, 8};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(out[std::size_t(2 * i)], expected[i]) << i;
        EXPECT_EQ(out[std::size_t(2 * i + 1)], -expected[i]) << i;
    }
    EXPECT_TRUE(active);
    // Nine frames from 7 play 7, 8, 9, 6, 7, 8, 9, 6, 7, so the next one is 8.
    EXPECT_EQ(voice.position, 8);
}

TEST(MixerTest, LoopingAcrossManyCallsIsSampleExact) {
    Voice voice;
    voice.source = rampSource(1000);
    voice.looping = true;
    voice.loopStart = 250;
    voice.active = true;
    std::vector<std::int16_t> all;
    // The chunks add up to 2513 frames. The one of 1024 covers output frames 889 to 1912 and wraps
    // twice, at 1000 and 1750; the last one wraps at 2500.
    for (const int chunk : {300, 512, 77, 1024, 600}) {
        const auto out = mixFrames(voice, chunk);
        for (std::size_t i = 0; i < out.size(); i += 2) all.push_back(out[i]);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The first pass plays all 1000 frames, later ones only the 750 from the loop start.
        // Output frame 1750 is therefore source frame 250 again.
        const std::size_t frame = i < 1000 ? i : 250 + (i - 1000) % 750;
        ASSERT_EQ(all[i], std::int16_t(frame + 1)) << "output frame " << i;
    }
}

TEST(MixerTest, NonLoopingVoiceEndsAndLeavesSilence) {
    Voice voice;
    voice.source = rampSource(5);
    // Two of the five frames are left, with values 4 and 5. They stand at out[0] and out[2]
    // because the right samples lie between them.
    voice.position = 3;
    voice.active = true;
    bool active = true;
    const auto out = mixFrames(voice, 6, &active);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[2], 5);
    for (std::size_t i = 4; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << i;
    EXPECT_FALSE(active);
    EXPECT_FALSE(voice.active);
    // A voice that has ended stays ended: mixing it again reports inactive.
    EXPECT_FALSE(platform::mixVoice(voice, 1.0f, 1.0f, std::vector<float>(8).data(), 4));
}

TEST(MixerTest, PanAndVolumeGains) {
    struct Case {
        int volume, pan;
        float left, right;
    };
    // Pan is in hundredths of a decibel and only ever lowers one side: negative the right,
    // positive the left. So -2000 gives 10^(-20/20) = 0.1 and 600 gives 10^(-6/20) = 0.501187.
    // Volume scales both sides linearly from 0 to 255.
    const Case cases[] = {
        {255, 0, 1.0f, 1.0f},   {255, -10000, 1.0f, 0.0f}, {255, 10000, 0.0f, 1.0f},
        {0, 0, 0.0f, 0.0f},     {0, -10000, 0.0f, 0.0f},   {255, -2000, 1.0f, 0.1f},  // 20 dB off the right
        {255, 600, 0.501187f, 1.0f},                       // 6 dB off the left
    };
    for (const Case& c : cases) {
        float left = -1, right = -1;
        platform::panGains(c.volume, c.pan, &left, &right);
        EXPECT_NEAR(left, c.left, 1e-5) << c.volume << " " << c.pan;
        EXPECT_NEAR(right, c.right, 1e-5) << c.volume << " " << c.pan;
    }
    float left, right;
    platform::panGains(128, 0, &left, &right);
    EXPECT_NEAR(left, 128.0f / 255.0f, 1e-6);
}

TEST(MixerTest, VolumeZeroIsSilentAndLoudSumsClamp) {
    Voice quiet;
    quiet.source = rampSource(8);
    quiet.active = true;
    float left, right;
    platform::panGains(0, 0, &left, &right);
    std::vector<float> accumulator(16, 0.0f);
    platform::mixVoice(quiet, left, right, accumulator.data(), 8);
    EXPECT_EQ(std::accumulate(accumulator.begin(), accumulator.end(), 0.0f), 0.0f);

    // The first pair lies outside the 16-bit range and must stop at its limits instead of wrapping
    // round. The second pair sits at the limits and must not be pushed over.
    const float loud[4] = {40000.0f, -40000.0f, 32767.4f, -32768.0f};
    std::int16_t out[4];
    platform::accumulatorToS16(loud, out, 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], -32768);
}

TEST(SoundDecodeTest, WavIsConvertedToStereoAt44k) {
    testsupport::ScratchFolder folder("wav");
    // 441 frames at 22050 Hz last 20 ms, which is 882 frames at 44100 Hz. The check below allows 4
    // frames either way, as a resampler may differ slightly at the ends.
    std::vector<std::int16_t> mono(441);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::int16_t(1000);
    testsupport::writeFile(folder / "se.wav", testsupport::wav16(22050, 1, mono.data(), mono.size()));
    std::vector<std::int16_t> stereo;
    int rate = 0, channels = 0;
    ASSERT_TRUE(platform::decodeSoundFile((folder / "se.wav").string(), stereo, &rate, &channels));
    // Rate and channel count describe the file, not the converted samples, which are stereo at
    // 44100 Hz.
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_NEAR(double(stereo.size()) / 2, 882.0, 4.0);
    // The middle of a constant signal stays that constant on both sides.
    EXPECT_NEAR(stereo[400 * 2], 1000, 2);
    EXPECT_NEAR(stereo[400 * 2 + 1], 1000, 2);
    EXPECT_FALSE(platform::decodeSoundFile((folder / "none.wav").string(), stereo, &rate, &channels));
    // Begins with the right tag, so it is the content behind it that has to be rejected.
    testsupport::writeFile(folder / "junk.wav", "RIFF....nothing");
    EXPECT_FALSE(platform::decodeSoundFile((folder / "junk.wav").string(), stereo, &rate, &channels));
}

TEST(SoundDecodeTest, LinearResamplingInterpolatesBetweenFrames) {
    // 22050 -> 44100: every other output frame lies halfway between two inputs.
    const std::vector<std::int16_t> source = {0, 0, 100, -100, 300, -300};
    const auto out = platform::internal::resampleTo44k(source, 22050);
    // Three frames become six. The value between 0 and 100 is 50; the last output frame has no
    // later input to lean towards and repeats 300.
    const std::vector<std::int16_t> expected = {0, 0, 50, -50, 100, -100, 200, -200, 300, -300, 300, -300};
    EXPECT_EQ(out, expected);
}

std::filesystem::path firstOgg() {
    const auto folder = testsupport::dataDir() / "ogg";
    if (!std::filesystem::exists(folder)) return {};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ogg") files.push_back(entry.path());
    // Directory order is unspecified, so sorting makes every run pick the same file. An empty path
    // tells the caller to skip.
    std::sort(files.begin(), files.end());
    return files.empty() ? std::filesystem::path() : files.front();
}

TEST(SoundDecodeTest, StreamedOggMatchesTheDecodedOneEvenAfterSeeks) {
    const auto path = firstOgg();
    if (path.empty()) GTEST_SKIP() << "no Ogg file in data/ogg";
    // decodeSoundFile gets the path in Shift-JIS, while openOggStream below gets it unconverted.
    const std::string sjisPath = platform::utf8ToSjis(path.string());
    std::vector<std::int16_t> whole;
    int rate = 0, channels = 0;
    ASSERT_TRUE(platform::decodeSoundFile(sjisPath, whole, &rate, &channels));
    int streamRate = 0, streamChannels = 0;
    auto stream = platform::internal::openOggStream(path.string(), &streamRate, &streamChannels);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(streamRate, rate);
    // The decoded samples are interleaved stereo, so half their number is the frame count.
    ASSERT_EQ(stream->frameCount(), (long long)whole.size() / 2);

    const long long total = stream->frameCount();
    // Forward reads, a jump back (a loop) and a jump near the end.
    const long long positions[] = {0, 1000, 1500, total / 3, 200, total - 700};
    std::vector<std::int16_t> chunk(2 * 1000);
    for (const long long position : positions) {
        // The read at 1000 starts right where the first one ended, and the one at 1500 overlaps
        // it. Near the end only 700 frames are left, so a shorter count must come back.
        const long long got = stream->read(position, chunk.data(), 1000);
        ASSERT_EQ(got, std::min<long long>(1000, total - position)) << position;
        for (long long i = 0; i < got * 2; ++i)
            ASSERT_EQ(chunk[std::size_t(i)], whole[std::size_t(position * 2 + i)]) << "position " << position << " sample " << i;
    }
}

TEST(SoundTest, HeadlessSoundsLoadCountPlaysAndStaySilent) {
    testsupport::ScratchFolder folder("snd");
    const std::int16_t samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    testsupport::writeFile(folder / "a.wav", testsupport::wav16(44100, 2, samples, 8));
    const auto sound = platform::loadSound((folder / "a.wav").string(), 3);
    ASSERT_NE(sound, platform::kInvalidHandle);
    EXPECT_EQ(platform::soundPlayCount(sound), 0);
    platform::playSound(sound, platform::PlayType::Background);
    EXPECT_FALSE(platform::isSoundPlaying(sound)) << "a one-shot ends at once without a device";
    platform::playSound(sound, platform::PlayType::Loop);
    // Plays are counted even when the sound ends at once: one for the one-shot and one for the
    // loop.
    EXPECT_EQ(platform::soundPlayCount(sound), 2);
    EXPECT_TRUE(platform::isSoundPlaying(sound)) << "a loop plays until stopped, as the music logic expects";
    platform::stopSound(sound);
    EXPECT_FALSE(platform::isSoundPlaying(sound));
    platform::deleteSound(sound);
    // A deleted sound reports no plays instead of its old count of 2.
    EXPECT_EQ(platform::soundPlayCount(sound), 0);
    EXPECT_EQ(platform::loadSound((folder / "none.wav").string(), 1), platform::kInvalidHandle);
    platform::playSound(platform::kInvalidHandle, platform::PlayType::Background);  // harmless
}

}  // namespace
