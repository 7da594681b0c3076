// WAV and Ogg Vorbis into 44.1 kHz stereo 16-bit, whole or streamed.
#include "platform/sound_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "platform/sound.h"

namespace platform {
namespace {

// One interpolated output frame from a source window starting at windowStart.
void interpolateFrame(const std::int16_t* window, long long windowStart, long long windowFrames, long long outIndex,
                      int rate, std::int16_t* out) {
    // Output frame i lies at source position i * rate / kMixRate: the quotient picks the source
    // frame and the remainder is the fraction towards the next one. At 22050 Hz, output frame 3
    // gives 66150, so source frame 1 with remainder 22050, halfway to frame 2.
    const long long scaled = outIndex * rate;
    // Only the next frame is clamped below, so the caller must supply a window that already covers
    // this index.
    const long long index = scaled / kMixRate - windowStart;
    const long long remainder = scaled % kMixRate;
    // The last frame has no successor, so it is blended with itself and holds its value.
    const long long nextIndex = std::min(index + 1, windowFrames - 1);
    for (int c = 0; c < 2; ++c) {
        const long long a = window[index * 2 + c], b = window[nextIndex * 2 + c];
        // The remainder is below kMixRate, so the result lies between a and b and fits 16 bits.
        out[c] = std::int16_t(a + (b - a) * remainder / kMixRate);
    }
}

// Rounding down keeps the source position of the last output frame below sourceFrames. The rate
// must be above zero; 1000 frames at 22050 Hz become 2000.
long long outputFrames(long long sourceFrames, int rate) { return sourceFrames * kMixRate / rate; }

// Appends ov_read output as stereo; false at the end of the stream or on a hard error.
bool decodeChunk(OggVorbis_File& file, std::vector<std::int16_t>& stereo) {
    char buffer[16384];
    int bitstream = 0;
    long bytes;
    // OV_HOLE reports a gap in the data, not the end; reading again carries on after it, where
    // stopping would cut the sound short.
    do {
        bytes = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &bitstream);
    } while (bytes == OV_HOLE);
    if (bytes <= 0) return false;
    // Chained streams may change their channel count, so the layout is asked for the bitstream
    // this chunk came from.
    const vorbis_info* info = ov_info(&file, bitstream);
    const int channels = info ? info->channels : 1;
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    const long frames = bytes / 2 / channels;
    for (long i = 0; i < frames; ++i) {
        const std::int16_t left = samples[i * channels];
        stereo.push_back(left);
        // Mono is doubled onto both sides; channels beyond the second are dropped.
        stereo.push_back(channels > 1 ? samples[i * channels + 1] : left);
    }
    return true;
}

bool openVorbis(const std::string& utf8Path, OggVorbis_File& file, int* rate, int* channels) {
    if (ov_fopen(utf8Path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    // A zero rate or channel count would later be a divisor, so such a file is refused and closed
    // here. After true, the caller owns the file and must call ov_clear.
    if (!info || info->rate <= 0 || info->channels <= 0) {
        ov_clear(&file);
        return false;
    }
    *rate = int(info->rate);
    *channels = info->channels;
    return true;
}

// Keeps a window of decoded source frames and seeks only when asked for a
// position outside it, so a playback reading forward never seeks.
class OggStream : public PcmSource {
public:
    // The decoder state points into itself, so it is opened in place, never copied.
    OggStream(const std::string& utf8Path, int* fileRate, int* fileChannels) {
        open_ = openVorbis(utf8Path, file_, fileRate, fileChannels);
        if (!open_) return;
        rate_ = *fileRate;
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        // ov_pcm_total is negative when the length cannot be told; the stream then counts as empty
        // and read returns 0.
        sourceFrames_ = total > 0 ? total : 0;
    }
    ~OggStream() override {
        if (open_) ov_clear(&file_);
    }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
    bool isOpen() const { return open_; }

    long long frameCount() const override { return outputFrames(sourceFrames_, rate_); }

    long long read(long long position, std::int16_t* out, long long frames) override {
        const long long total = frameCount();
        if (position < 0 || position >= total || frames <= 0) return 0;
        frames = std::min(frames, total - position);
        const long long first = position * rate_ / kMixRate;
        // One frame past the last position is needed as interpolation neighbour, except at the end
        // of the file. At 22050 Hz, position 100 with 4 frames needs source frames 50 to 52.
        const long long last = std::min(sourceFrames_ - 1, ((position + frames - 1) * rate_) / kMixRate + 1);
        if (!fillWindow(first, last + 1)) return 0;
        const long long windowFrames = (long long)window_.size() / 2;
        for (long long i = 0; i < frames; ++i)
            interpolateFrame(window_.data(), windowStart_, windowFrames, position + i, rate_, out + i * 2);
        return frames;
    }

private:
    // Makes the window cover first up to, but not including, end. Whole chunks are decoded, so it
    // may reach further, and the next read uses the surplus.
    bool fillWindow(long long first, long long end) {
        const long long windowEnd = windowStart_ + (long long)window_.size() / 2;
        // A first equal to windowEnd needs no seek: the decoder stands exactly there, so the old
        // frames are dropped and decoding simply goes on.
        if (first < windowStart_ || first > windowEnd) {
            if (ov_pcm_seek(&file_, first) != 0) return false;
            window_.clear();
            windowStart_ = first;
        } else if (first > windowStart_) {
            window_.erase(window_.begin(), window_.begin() + (first - windowStart_) * 2);
            windowStart_ = first;
        }
        while (windowStart_ + (long long)window_.size() / 2 < end)
            if (!decodeChunk(file_, window_)) break;
        // False when the stream ended before the wanted frames; read then leaves its output
        // untouched.
        return windowStart_ + (long long)window_.size() / 2 >= end;
    }

    OggVorbis_File file_{};
    bool open_ = false;
    int rate_ = kMixRate;
    long long sourceFrames_ = 0;
    // Interleaved stereo at the file's own rate. The decoder's position is kept at the end of this
    // window, which is what lets new chunks be appended directly.
    std::vector<std::int16_t> window_;
    long long windowStart_ = 0;
};

bool decodeWav(const std::string& utf8Path, std::vector<std::int16_t>& stereo44k, int* fileRate, int* fileChannels) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(utf8Path.c_str(), &wavFormat, &buffer, &length)) return false;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2, kMixRate) < 0) {
        SDL_FreeWAV(buffer);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with len_mult 4 take 4000.
    std::vector<Uint8> work(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    // Without a conversion the loaded bytes already have the mixer's format, and their own length
    // counts.
    const int bytes = cvt.needed ? cvt.len_cvt : int(length);
    // A stereo frame takes 4 bytes, and a trailing partial one is cut off: 1002 bytes give 250
    // frames, or 500 samples.
    stereo44k.assign(reinterpret_cast<const std::int16_t*>(work.data()),
                     reinterpret_cast<const std::int16_t*>(work.data()) + (bytes / 4) * 2);
    *fileRate = wavFormat.freq;
    *fileChannels = wavFormat.channels;
    return true;
}

bool decodeOgg(const std::string& utf8Path, std::vector<std::int16_t>& stereo44k, int* fileRate, int* fileChannels) {
    OggVorbis_File file;
    if (!openVorbis(utf8Path, file, fileRate, fileChannels)) return false;
    std::vector<std::int16_t> stereo;
    while (decodeChunk(file, stereo)) {
    }
    ov_clear(&file);
    // Resampling waits for the whole stream, so that interpolation can reach across chunk borders.
    stereo44k = internal::resampleTo44k(stereo, *fileRate);
    return true;
}

}  // namespace

std::vector<std::int16_t> internal::resampleTo44k(const std::vector<std::int16_t>& stereo, int rate) {
    if (rate == kMixRate) return stereo;
    const long long sourceFrames = (long long)stereo.size() / 2;
    std::vector<std::int16_t> out(std::size_t(outputFrames(sourceFrames, rate)) * 2);
    for (long long i = 0; i < (long long)out.size() / 2; ++i)
        interpolateFrame(stereo.data(), 0, sourceFrames, i, rate, out.data() + i * 2);
    return out;
}

std::shared_ptr<PcmSource> internal::openOggStream(const std::string& utf8Path, int* fileRate, int* fileChannels) {
    auto stream = std::make_shared<OggStream>(utf8Path, fileRate, fileChannels);
    if (!stream->isOpen()) return nullptr;
    return stream;
}

bool internal::isOggFile(const std::string& utf8Path) {
    char magic[4] = {};
    std::FILE* file = std::fopen(utf8Path.c_str(), "rb");
    if (!file) return false;
    // A file shorter than four bytes is not Ogg. A missing one also yields false, so
    // decodeSoundFile passes it to decodeWav, where loading fails.
    const bool ogg = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(file);
    return ogg;
}

bool decodeSoundFile(const std::string& sjisPath, std::vector<std::int16_t>& stereo44k, int* fileRate,
                     int* fileChannels) {
    // The decoders write through these pointers unchecked, so they get locals; the caller's
    // optional ones are filled only on success.
    int rate = 0, channels = 0;
    const std::string path = diskPath(sjisPath);
    const bool ok = internal::isOggFile(path) ? decodeOgg(path, stereo44k, &rate, &channels)
                                              : decodeWav(path, stereo44k, &rate, &channels);
    if (ok && fileRate) *fileRate = rate;
    if (ok && fileChannels) *fileChannels = channels;
    return ok;
}

}  // namespace platform
