// The device-independent heart of the audio: voices over PCM sources, volume,
// pan and the looping rule. The audio callback calls mix(); tests call it directly.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

constexpr int kMixRate = 44100;  // output: 44.1 kHz, stereo, 16-bit

// A source of 44.1 kHz stereo frames the mixer can read from any position.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual long long frameCount() const = 0;
    // Reads up to `frames` frames starting at `position` into out (interleaved L R).
    // Returns frames read (fewer only at the end).
    virtual long long read(long long position, std::int16_t* out, long long frames) = 0;
};

// PCM already in memory.
class MemoryPcm : public PcmSource {
public:
    explicit MemoryPcm(std::vector<std::int16_t> interleavedStereo) : samples_(std::move(interleavedStereo)) {}
    long long frameCount() const override { return (long long)samples_.size() / 2; }
    long long read(long long position, std::int16_t* out, long long frames) override;

private:
    std::vector<std::int16_t> samples_;
};

struct Voice {
    std::shared_ptr<PcmSource> source;
    long long position = 0;
    bool looping = false;
    long long loopStart = 0;  // frames
    bool active = false;
};

// Volume 0-255 and pan -10000..10000 to left/right gains (0..1).
void panGains(int volume, int pan, float* left, float* right);

// Mixes one voice into a float accumulator; returns false when the voice ended.
// A looping voice at the end of its source continues at loopStart, seamlessly
// within the same call.
bool mixVoice(Voice& voice, float gainLeft, float gainRight, float* accumulator, int frames);

// Accumulator to 16-bit output with clamping.
void accumulatorToS16(const float* accumulator, std::int16_t* out, int frames);

}  // namespace platform
