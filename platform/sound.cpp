// Sound handles and the audio device. The device callback mixes every active
// voice under the same lock the game takes to change them; a capture (the
// video export) runs the very same mix on the game's thread, pass by pass.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/file.h"
#include "platform/internal.h"
#include "platform/mixer.h"
#include "platform/sound_decode.h"
#include "platform/system.h"
#include "platform/text.h"

namespace platform {
namespace {

// Keeps every loaded sound in one table and mixes the active voices into 16-bit stereo. Loading
// appends an object and returns its index as the handle; playing only marks a voice active, and
// the samples are produced later by mixEveryVoice. That mix is pulled either by SDL's callback
// thread or by mixCapturedAudio on the caller's thread. Both hold the lock in the shared audio
// state, as do the functions that change voices, volume or pan, so a change falls between two
// mixes and never inside one.
constexpr int kDeviceBufferFrames = 1024;

struct PlayingVoice {
    Voice voice;
    unsigned long long startedSerial = 0;  // to find the oldest playback
};

// The voices share the volume, pan and loop start kept here. fileRate is the file's own rate,
// needed only to convert loop positions.
struct SoundObject {
    std::shared_ptr<PcmSource> source;
    int fileRate = kMixRate;
    std::vector<PlayingVoice> voices;
    int volume = 255;
    int pan = 0;
    long long loopStartFrames = 0;
    int playCount = 0;
};

struct AudioState {
    std::mutex lock;
    SDL_AudioDeviceID device = 0;
    bool loadToMemory = true;
    std::vector<std::unique_ptr<SoundObject>> sounds{1};  // slot 0 unused; handles never reused
    unsigned long long serial = 0;
    std::vector<float> accumulator;
    bool capturing = false;  // no device, but plays are heard by mixCapturedAudio
};
AudioState audio;

// The caller must hold the lock, and the pointer is good only while it is held. Handle 0, negative
// or past-the-end handles and deleted sounds all give null.
SoundObject* soundOf(SoundHandle sound) {
    if (sound <= 0 || std::size_t(sound) >= audio.sounds.size()) return nullptr;
    return audio.sounds[std::size_t(sound)].get();
}

// Every active voice, `frames` frames on; the caller holds the lock.
void mixEveryVoice(std::int16_t* out, int frames) {
    // Two floats per frame, zeroed for each mix. Voices are summed here and converted to 16 bits
    // once, after the last one.
    audio.accumulator.assign(std::size_t(frames) * 2, 0.0f);
    for (auto& sound : audio.sounds) {
        if (!sound) continue;
        float left, right;
        panGains(sound->volume, sound->pan, &left, &right);
        for (auto& playing : sound->voices)
            if (playing.voice.active) mixVoice(playing.voice, left, right, audio.accumulator.data(), frames);
    }
    accumulatorToS16(audio.accumulator.data(), out, frames);
}

void SDLCALL mixCallback(void*, Uint8* stream, int length) {
    // SDL gives the length in bytes, and a stereo 16-bit frame takes four: 4096 bytes are 1024
    // frames.
    const int frames = length / int(2 * sizeof(std::int16_t));
    std::lock_guard<std::mutex> guard(audio.lock);
    mixEveryVoice(reinterpret_cast<std::int16_t*>(stream), frames);
}

std::shared_ptr<PcmSource> loadSource(const std::string& sjisPath, int* fileRate) {
    const std::string path = diskPath(sjisPath);
    int channels = 0;
    // Only Ogg files are streamed; a WAV is decoded whole whatever the setting. The setting is
    // read at load time, so changing it leaves sounds already loaded as they are.
    if (!audio.loadToMemory && internal::isOggFile(path)) return internal::openOggStream(path, fileRate, &channels);
    std::vector<std::int16_t> samples;
    if (!decodeSoundFile(sjisPath, samples, fileRate, &channels)) return nullptr;
    return std::make_shared<MemoryPcm>(std::move(samples));
}

}  // namespace

bool openAudio() {
    if (audio.device != 0) return true;
    if (internal::headless() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // The final 0 allows no format changes, so SDL converts if the hardware differs and the
    // callback can rely on 44.1 kHz 16-bit stereo.
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback does not run until this call.
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

void closeAudio() {
    if (audio.device == 0) return;
    // Closed before the lock is taken: SDL waits here for a running callback, which itself needs
    // the lock, so holding it would deadlock.
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> guard(audio.lock);
    for (auto& sound : audio.sounds)
        if (sound)
            for (auto& playing : sound->voices) playing.voice.active = false;
}

void startAudioCapture() {
    std::lock_guard<std::mutex> guard(audio.lock);
    // With a device open the callback already advances the voices; a second mixer would move them
    // twice as fast.
    if (audio.device == 0) audio.capturing = true;
}

void stopAudioCapture() {
    std::lock_guard<std::mutex> guard(audio.lock);
    audio.capturing = false;
}

bool audioCaptured() {
    std::lock_guard<std::mutex> guard(audio.lock);
    return audio.capturing;
}

void mixCapturedAudio(std::int16_t* stereo, int frames) {
    // With no frames asked for, the buffer is left untouched; otherwise it must hold frames * 2
    // samples.
    if (frames <= 0) return;
    std::lock_guard<std::mutex> guard(audio.lock);
    if (!audio.capturing) {
        std::fill(stereo, stereo + std::size_t(frames) * 2, std::int16_t(0));
        return;
    }
    mixEveryVoice(stereo, frames);
}

void setSoundLoadToMemory(bool toMemory) { audio.loadToMemory = toMemory; }

SoundHandle loadSound(const std::string& sjisPath, int voices) {
    auto sound = std::make_unique<SoundObject>();
    // Reading and decoding happen before the lock is taken, so a slow load does not hold up the
    // callback.
    sound->source = loadSource(sjisPath, &sound->fileRate);
    if (!sound->source || sound->fileRate <= 0) {
        // Missing, not a regular file, or damaged: the sound plays silence.
        logLine(utf8ToSjis("サウンドファイルを読み込めません: ") + sjisPath);
        return kInvalidHandle;
    }
    // At least one voice, whatever was asked for: playSound takes the front voice without
    // checking.
    sound->voices.resize(std::size_t(std::max(voices, 1)));
    std::lock_guard<std::mutex> guard(audio.lock);
    audio.sounds.push_back(std::move(sound));
    return SoundHandle(audio.sounds.size() - 1);
}

void deleteSound(SoundHandle sound) {
    std::unique_ptr<SoundObject> doomed;  // destroyed outside the lock
    {
        std::lock_guard<std::mutex> guard(audio.lock);
        if (!soundOf(sound)) return;
        // The slot stays behind as null, so the old handle finds nothing and later handles keep
        // their indices.
        doomed = std::move(audio.sounds[std::size_t(sound)]);
    }
}

void playSound(SoundHandle sound, PlayType type) {
    std::lock_guard<std::mutex> guard(audio.lock);
    SoundObject* object = soundOf(sound);
    if (!object) return;
    ++object->playCount;
    // No device and no capture: counted, never heard. A loop still counts as
    // playing until it is stopped, so the music logic behaves as it does with sound.
    if (audio.device == 0 && !audio.capturing && type != PlayType::Loop) return;
    // The first idle voice wins. If all are busy, the lowest serial is restarted: with serials 7,
    // 5 and 6 the second voice is cut off and becomes the newest.
    PlayingVoice* chosen = &object->voices.front();
    for (auto& playing : object->voices) {
        if (!playing.voice.active) {
            chosen = &playing;
            break;
        }
        if (playing.startedSerial < chosen->startedSerial) chosen = &playing;
    }
    chosen->voice.source = object->source;
    chosen->voice.position = 0;
    chosen->voice.looping = type == PlayType::Loop;
    chosen->voice.loopStart = object->loopStartFrames;
    chosen->voice.active = true;
    chosen->startedSerial = ++audio.serial;
}

void stopSound(SoundHandle sound) {
    std::lock_guard<std::mutex> guard(audio.lock);
    if (SoundObject* object = soundOf(sound))
        for (auto& playing : object->voices) playing.voice.active = false;
}

bool isSoundPlaying(SoundHandle sound) {
    std::lock_guard<std::mutex> guard(audio.lock);
    if (SoundObject* object = soundOf(sound))
        for (const auto& playing : object->voices)
            if (playing.voice.active) return true;
    return false;
}

void setSoundVolume(SoundHandle sound, int volume) {
    std::lock_guard<std::mutex> guard(audio.lock);
    // Out-of-range values are clamped, so 300 becomes 255. Gains are worked out at each mix, so
    // voices already playing follow from the next one.
    if (SoundObject* object = soundOf(sound)) object->volume = std::clamp(volume, 0, 255);
}

void setSoundPan(SoundHandle sound, int pan) {
    std::lock_guard<std::mutex> guard(audio.lock);
    if (SoundObject* object = soundOf(sound)) object->pan = std::clamp(pan, -10000, 10000);
}

// The position is in the file's own samples; the mixer counts 44.1 kHz frames.
void setSoundLoopPos(SoundHandle sound, long long samplePos) {
    std::lock_guard<std::mutex> guard(audio.lock);
    SoundObject* object = soundOf(sound);
    if (!object) return;
    // For a 22050 Hz file, sample 11025 becomes 11025 * 44100 / 22050 = frame 22050. Negative
    // positions count as 0, and loadSound has refused any rate that would divide by zero.
    object->loopStartFrames = std::max(0LL, samplePos) * kMixRate / object->fileRate;
    // Voices carry their own copy of the loop start, so those already playing are updated too.
    for (auto& playing : object->voices) playing.voice.loopStart = object->loopStartFrames;
}

int soundPlayCount(SoundHandle sound) {
    std::lock_guard<std::mutex> guard(audio.lock);
    const SoundObject* object = soundOf(sound);
    return object ? object->playCount : 0;
}

}  // namespace platform
