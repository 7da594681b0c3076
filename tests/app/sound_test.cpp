// Sound effects play once per frame however often they are requested; music
// fades, loops and continues as the game expects. Runs without an audio device.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/config.h"
#include "app/game.h"
#include "app/sound.h"
#include "platform/sound.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A short 44.1 kHz mono 16-bit WAV with a quiet square wave.
std::string tinyWav(int frames) {
    // Writes the lowest byte first, as WAV requires: le(88200, 4) gives 88 58 01 00 in hex.
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    std::string data;
    // The sign flips every 50 frames, a 441 Hz tone. The cast keeps the two's complement bits, so
    // -3000 is stored as F448 hex.
    for (int i = 0; i < frames; ++i) data += le(std::uint16_t((i / 50) % 2 ? 3000 : -3000), 2);
    // The RIFF size counts what follows it: 36 header bytes plus the samples, so 2000 frames give
    // 4036. The byte rate 88200 is 44100 frames of 2 bytes.
    return "RIFF" + le(36 + std::uint32_t(data.size()), 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(44100, 4) + le(88200, 4) + le(2, 2) + le(16, 2) + "data" + le(std::uint32_t(data.size()), 4) + data;
}

// Builds a small game folder holding two effects and two music tracks; whatever else a test asks
// for has no file there. Global config is reset for each test, so a volume changed by one does not
// reach the next.
class SoundSystem : public ::testing::Test {
protected:
    SoundSystem() : folder_("sound"), previous_(fs::current_path()) {
        testsupport::writeFile(folder_ / "wav" / "tama.wav", tinyWav(2000));
        testsupport::writeFile(folder_ / "wav" / "cursor8.wav", tinyWav(1000));
        // Track 1's title is also its file name; the WAV under bgm/ is tried first.
        testsupport::writeFile(folder_ / "bgm" / "朝露の参道.wav", tinyWav(44100));
        testsupport::writeFile(folder_ / "bgm" / "境内に箒の音.wav", tinyWav(44100));
        fs::current_path(folder_.path());
        config = DefaultConfig();
        game = &state_;
        // Comes last, once the WAV files exist, their folder is current and game and config are
        // set.
        LoadSoundEffects();
    }
    ~SoundSystem() override {
        // Music stops while its folder and the game state still exist.
        StopMusic();
        fs::current_path(previous_);
        game = nullptr;
    }
    testsupport::ScratchFolder folder_;
    fs::path previous_;
    CGame state_;
};

TEST_F(SoundSystem, ManyRequestsInOneFramePlayOnce) {
    const int handle = soundEffectHandle(SeShot);
    ASSERT_NE(handle, -1) << "the test effect must load";
    // Counts are compared with this starting value, not with zero.
    const int before = platform::soundPlayCount(handle);
    for (int i = 0; i < 10; ++i) requestSound(SeShot);
    soundStep();
    EXPECT_EQ(platform::soundPlayCount(handle), before + 1);
    soundStep();
    EXPECT_EQ(platform::soundPlayCount(handle), before + 1) << "a request plays only once";
}

TEST_F(SoundSystem, RequestsWaitWhileTheEffectsVolumeIsZero) {
    const int handle = soundEffectHandle(SeCursor);
    const int before = platform::soundPlayCount(handle);
    // At volume zero the request is neither played nor dropped: it stays pending until a step
    // finds the volume raised.
    config.seVolume = 0;
    requestSound(SeCursor);
    soundStep();
    EXPECT_EQ(platform::soundPlayCount(handle), before);
    EXPECT_TRUE(soundRequested(SeCursor));
    config.seVolume = 5;
    soundStep();
    EXPECT_EQ(platform::soundPlayCount(handle), before + 1);
    EXPECT_FALSE(soundRequested(SeCursor));
}

TEST_F(SoundSystem, MissingEffectsAndOutOfRangeIdsAreHarmless) {
    EXPECT_EQ(soundEffectHandle(SeFreeze), -1) << "no file for this effect in the test folder";
    requestSound(SeFreeze);
    // Nothing is expected of these ids except that the calls return.
    requestSound(-1);
    requestSound(99);
    playSoundNow(7);
    soundStep();
    EXPECT_FALSE(soundRequested(SeFreeze)) << "the request is served even without a file";
}

TEST_F(SoundSystem, TitleMusicFadesInOverFiveHundredFrames) {
    PlayMusic(0, 0);
    ASSERT_TRUE(musicLoaded());
    EXPECT_EQ(musicFade(), 0.0);
    // The fade is still below 1 after 499 steps. The final check follows step 501, so a sum
    // rounded to just under 1 at step 500 still passes.
    for (int frame = 0; frame < 499; ++frame) soundStep();
    EXPECT_LT(musicFade(), 1.0);
    soundStep();
    soundStep();
    EXPECT_EQ(musicFade(), 1.0);
}

TEST_F(SoundSystem, FadeOutIsSilentAfterFiftyFramesAndStopsAtZero) {
    PlayMusic(1, 0);
    ASSERT_TRUE(musicLoaded());
    EXPECT_EQ(musicFade(), 1.0);
    setMusicFade(-0.02);
    for (int frame = 0; frame < 50; ++frame) soundStep();
    // Fifty steps of -0.02 may leave a tiny remainder instead of exact zero; the conversion to int
    // cuts it off.
    EXPECT_EQ(int(musicFade() * (20 * 1275) / 100), 0) << "the kit volume is 0 after 50 frames";
    // Sixty steps would reach -0.2 without a lower limit, so this shows that the fade stops at
    // zero.
    for (int frame = 0; frame < 10; ++frame) soundStep();
    EXPECT_EQ(musicFade(), 0.0);
    // Track 0 comes between because asking for track 1 again would merely continue it.
    PlayMusic(0, 0);
    PlayMusic(1, 0);
    EXPECT_EQ(musicFade(), 1.0) << "another track starts at full volume";
}

TEST_F(SoundSystem, SameTrackContinuesUnlessAskedToRestart) {
    PlayMusic(1, 0);
    const int handle = musicHandle();
    const int started = platform::soundPlayCount(handle);
    PlayMusic(1, 0);
    EXPECT_EQ(musicHandle(), handle) << "the loaded file is reused";
    EXPECT_EQ(platform::soundPlayCount(handle), started) << "the same track continues without a restart";
    // Same track and same handle, but a nonzero second argument makes it start over.
    PlayMusic(1, 1);
    EXPECT_EQ(platform::soundPlayCount(handle), started + 1) << "a start time restarts it";
}

TEST_F(SoundSystem, TrackWithoutFilesLeavesNoMusic) {
    PlayMusic(1, 0);
    ASSERT_TRUE(musicLoaded());
    // Track 5 has no file here, and the failed change must also unload track 1 rather than leave
    // it playing.
    PlayMusic(5, 0);
    EXPECT_FALSE(musicLoaded());
}

TEST(MusicLoopPoints, TracksLoopWhereTheirIntrosEnd) {
    EXPECT_EQ(musicLoopStart(0), 1293600);
    EXPECT_EQ(musicLoopStart(3), 579945);
    EXPECT_EQ(musicLoopStart(4), 596282);
    EXPECT_EQ(musicLoopStart(5), 627200);
    // These tracks have no intro to skip, so they loop from the very beginning.
    for (int track : {1, 2, 6, 7, 8, 9, 10}) EXPECT_EQ(musicLoopStart(track), 0);
}

}  // namespace
