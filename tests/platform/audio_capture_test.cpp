// The mix without a device, as the video export drives it: pass by pass the
// caller asks for the next frames, and gets every playing voice exactly as
// the device callback would have mixed it: effects from their first sample
// on, loops back to their loop point, the volume of the moment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

constexpr int kPass = 735;  // frames of sound per pass at 60 passes a second

// Stereo frames whose left channel counts up and right channel counts down.
std::vector<std::int16_t> countingSamples(int frames, int start) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(std::int16_t(start + 7 * i));
        samples.push_back(std::int16_t(-start - 5 * i));
    }
    return samples;
}

// What one voice sounds like through the mixer at this volume, frame by frame.
std::int16_t heard(std::int16_t sample, float gain) {
    return std::int16_t(std::lrint(std::clamp(float(sample) * gain, -32768.0f, 32767.0f)));
}

class AudioCapture : public ::testing::Test {
protected:
    AudioCapture() : folder_("capture") {}
    ~AudioCapture() override {
        platform::stopAudioCapture();
        for (int handle : handles_) platform::deleteSound(handle);
    }
    // A 44.1 kHz stereo WAV of the samples, loaded as a sound.
    int load(const std::string& name, const std::vector<std::int16_t>& samples) {
        testsupport::writeFile(folder_ / name, testsupport::wav16(44100, 2, samples.data(), samples.size()));
        platform::setSoundLoadToMemory(true);
        const int handle = platform::loadSound(platform::utf8ToSjis((folder_ / name).string()), 3);
        EXPECT_NE(handle, -1) << name;
        handles_.push_back(handle);
        return handle;
    }
    static std::vector<std::int16_t> mixPasses(int passes) {
        std::vector<std::int16_t> out(std::size_t(passes) * kPass * 2);
        for (int p = 0; p < passes; ++p) platform::mixCapturedAudio(out.data() + std::size_t(p) * kPass * 2, kPass);
        return out;
    }
    static float gainAt(int volume) {
        float left = 0, right = 0;
        platform::panGains(volume, 0, &left, &right);
        return left;
    }

    testsupport::ScratchFolder folder_;
    std::vector<int> handles_;
};

TEST_F(AudioCapture, WithoutACaptureNothingIsHeard) {
    const int effect = load("effect.wav", countingSamples(1000, 100));
    platform::playSound(effect, platform::PlayType::Background);
    std::vector<std::int16_t> out(kPass * 2, 123);
    platform::mixCapturedAudio(out.data(), kPass);
    EXPECT_EQ(out, std::vector<std::int16_t>(kPass * 2, 0));
    EXPECT_FALSE(platform::audioCaptured());
}

TEST_F(AudioCapture, AnEffectStartsAtTheFirstSampleOfTheNextPassAndPlaysEverySample) {
    const auto samples = countingSamples(1000, 100);
    const int effect = load("effect.wav", samples);
    platform::setSoundVolume(effect, 200);
    platform::startAudioCapture();
    ASSERT_TRUE(platform::audioCaptured());
    const auto before = mixPasses(2);
    platform::playSound(effect, platform::PlayType::Background);
    const auto after = mixPasses(2);  // 1470 frames: the 1000 of the effect, then silence

    EXPECT_EQ(before, std::vector<std::int16_t>(before.size(), 0));
    const float gain = gainAt(200);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::int16_t expected = i < samples.size() ? heard(samples[i], gain) : 0;
        ASSERT_EQ(after[i], expected) << "sample " << i;
    }
    EXPECT_FALSE(platform::isSoundPlaying(effect)) << "the effect ended with its last sample";
}

TEST_F(AudioCapture, LoopingMusicGoesBackToItsLoopPointWithoutAGap) {
    const auto samples = countingSamples(900, 40);
    const int music = load("music.wav", samples);
    platform::setSoundLoopPos(music, 600);
    platform::startAudioCapture();
    platform::playSound(music, platform::PlayType::Loop);
    const auto out = mixPasses(3);  // 2205 frames: 0-899, then 600-899 again and again

    const float gain = gainAt(255);
    for (std::size_t frame = 0; frame < out.size() / 2; ++frame) {
        const std::size_t source = frame < 900 ? frame : 600 + (frame - 900) % 300;
        ASSERT_EQ(out[2 * frame], heard(samples[2 * source], gain)) << "frame " << frame;
        ASSERT_EQ(out[2 * frame + 1], heard(samples[2 * source + 1], gain)) << "frame " << frame;
    }
    EXPECT_TRUE(platform::isSoundPlaying(music));
}

// A fade sets the volume once per pass: each pass is mixed whole at the volume of its end.
TEST_F(AudioCapture, AVolumeSetBetweenPassesHoldsForTheWholeNextPass) {
    std::vector<std::int16_t> samples(std::size_t(3 * kPass) * 2, 10000);
    const int music = load("steady.wav", samples);
    platform::startAudioCapture();
    platform::playSound(music, platform::PlayType::Loop);
    const int volumes[] = {255, 128, 0};
    for (int volume : volumes) {
        platform::setSoundVolume(music, volume);
        const auto pass = mixPasses(1);
        const std::int16_t expected = heard(10000, gainAt(volume));
        EXPECT_EQ(pass.front(), expected) << "volume " << volume;
        EXPECT_EQ(pass.back(), expected) << "volume " << volume;
    }
}

TEST_F(AudioCapture, TwoVoicesAreSummedAndAStoppedOneFallsSilent) {
    const auto first = countingSamples(kPass, 300), second = countingSamples(2 * kPass, 1000);
    const int a = load("a.wav", first), b = load("b.wav", second);
    platform::startAudioCapture();
    platform::playSound(a, platform::PlayType::Background);
    platform::playSound(b, platform::PlayType::Background);
    const auto together = mixPasses(1);
    for (std::size_t i = 0; i < together.size(); ++i)
        ASSERT_EQ(together[i], std::int16_t(first[i] + second[i])) << "sample " << i;
    platform::stopSound(b);
    EXPECT_EQ(mixPasses(1), std::vector<std::int16_t>(kPass * 2, 0));
}

}  // namespace
