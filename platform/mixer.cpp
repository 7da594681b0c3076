// The mixing arithmetic: plain loops over interleaved stereo frames.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int kChunkFrames = 512;

// The pan scale is hundredths of a decibel taken off the far channel; the
// very end of the scale silences it completely.
float panAttenuation(int hundredthsDb) {
    if (hundredthsDb >= 10000) return 0.0f;
    return float(std::pow(10.0, -double(hundredthsDb) / 2000.0));
}

}  // namespace

long long MemoryPcm::read(long long position, std::int16_t* out, long long frames) {
    const long long total = frameCount();
    if (position < 0 || position >= total || frames <= 0) return 0;
    const long long count = std::min(frames, total - position);
    std::memcpy(out, samples_.data() + position * 2, std::size_t(count) * 2 * sizeof(std::int16_t));
    return count;
}

void panGains(int volume, int pan, float* left, float* right) {
    const float level = float(std::clamp(volume, 0, 255)) / 255.0f;
    pan = std::clamp(pan, -10000, 10000);
    *left = level * (pan > 0 ? panAttenuation(pan) : 1.0f);
    *right = level * (pan < 0 ? panAttenuation(-pan) : 1.0f);
}

bool mixVoice(Voice& voice, float gainLeft, float gainRight, float* accumulator, int frames) {
    if (!voice.active || !voice.source) return false;
    const long long total = voice.source->frameCount();
    std::int16_t chunk[kChunkFrames * 2];
    int mixed = 0;
    while (mixed < frames) {
        if (voice.position >= total) {
            // A loop start outside the sound falls back to its beginning.
            const long long restart = (voice.loopStart >= 0 && voice.loopStart < total) ? voice.loopStart : 0;
            if (!voice.looping || total <= 0) {
                voice.active = false;
                return false;
            }
            voice.position = restart;
        }
        const long long want = std::min<long long>({frames - mixed, kChunkFrames, total - voice.position});
        const long long got = voice.source->read(voice.position, chunk, want);
        if (got <= 0) {  // a broken stream ends the playback rather than spinning
            voice.active = false;
            return false;
        }
        float* target = accumulator + std::size_t(mixed) * 2;
        for (long long i = 0; i < got; ++i) {
            target[2 * i] += float(chunk[2 * i]) * gainLeft;
            target[2 * i + 1] += float(chunk[2 * i + 1]) * gainRight;
        }
        voice.position += got;
        mixed += int(got);
    }
    return true;
}

void accumulatorToS16(const float* accumulator, std::int16_t* out, int frames) {
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::int16_t(std::lrint(std::clamp(accumulator[i], -32768.0f, 32767.0f)));
}

}  // namespace platform
