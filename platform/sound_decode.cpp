// WAV and Ogg Vorbis bytes into 44.1 kHz stereo 16-bit (the streamed Ogg
// files are sound_stream.cpp's). No file is opened here. The
// header's rate, channels and length are checked (media_header.h) before a
// decoder allocates: a damaged file is refused, never an abort.
#include "platform/sound_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/media_header.h"
#include "platform/sound.h"

namespace platform {

// One interpolated output frame from a source window starting at windowStart.
void internal::interpolateFrame(const std::int16_t* window, long long windowStart, long long windowFrames,
                                long long outIndex, int rate, std::int16_t* out) {
    const long long scaled = outIndex * rate;
    const long long index = scaled / kMixRate - windowStart;
    const long long remainder = scaled % kMixRate;
    const long long nextIndex = std::min(index + 1, windowFrames - 1);
    for (int c = 0; c < 2; ++c) {
        const long long a = window[index * 2 + c], b = window[nextIndex * 2 + c];
        out[c] = std::int16_t(a + (b - a) * remainder / kMixRate);
    }
}

long long internal::outputFrames(long long sourceFrames, int rate) { return sourceFrames * kMixRate / rate; }

// Appends ov_read output as stereo; false at the end of the stream or on a hard error.
bool internal::decodeChunk(OggVorbis_File& file, std::vector<std::int16_t>& stereo) {
    char buffer[16384];
    int bitstream = 0;
    long bytes;
    do {
        bytes = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &bitstream);
    } while (bytes == OV_HOLE);
    if (bytes <= 0) return false;
    const vorbis_info* info = ov_info(&file, bitstream);
    const int channels = info ? info->channels : 1;
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    const long frames = bytes / 2 / channels;
    for (long i = 0; i < frames; ++i) {
        const std::int16_t left = samples[i * channels];
        stereo.push_back(left);
        stereo.push_back(channels > 1 ? samples[i * channels + 1] : left);
    }
    return true;
}

// The format of a file libvorbis has opened, held to the same bounds as its
// header (a later stream in the file could claim another). Clears the file when refused.
bool internal::vorbisFormatIsSane(OggVorbis_File& file, int* rate, int* channels) {
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->rate < media::kMinSoundRate || info->rate > media::kMaxSoundRate ||
        !media::soundFormatIsSane(int(info->rate), info->channels)) {
        ov_clear(&file);
        return false;
    }
    *rate = int(info->rate);
    *channels = info->channels;
    return true;
}

namespace {

// Bytes in memory as libvorbis's file.
struct MemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (file.size - file.position) / size);
    std::memcpy(out, file.data + file.position, items * size);
    file.position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)file.position : (long long)file.size;
    if (offset < -base || offset > (long long)file.size - base) return -1;
    file.position = std::size_t(base + offset);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->position); }

// The largest buffer SDL's conversion may work in: the ten minutes of
// output with room for its intermediate steps.
constexpr std::size_t kLargestConversionBytes = std::size_t(media::kMaxDecodedFrames) * 4u * 4u;

bool decodeWav(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& stereo44k, int* fileRate,
               int* fileChannels) {
    const auto header = media::readWavHeader(bytes);
    if (!header) return false;
    // SDL allocates what the data chunk claims: it reads the file with true lengths.
    const std::vector<std::uint8_t> plain = media::plainWav(bytes, *header);
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(plain.data(), int(plain.size())), 1, &wavFormat, &buffer, &length))
        return false;
    SDL_AudioCVT cvt{};
    const bool saneFormat = media::soundFormatIsSane(wavFormat.freq, wavFormat.channels);
    if (!saneFormat ||
        SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2, kMixRate) < 0 ||
        std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)) > kLargestConversionBytes) {
        SDL_FreeWAV(buffer);
        return false;
    }
    *fileRate = wavFormat.freq;
    *fileChannels = wavFormat.channels;
    if (length == 0) {  // a sound of no samples: silence, with nothing to convert
        SDL_FreeWAV(buffer);
        stereo44k.clear();
        return true;
    }
    std::vector<Uint8> work(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const int converted = cvt.needed ? cvt.len_cvt : int(length);
    stereo44k.assign(reinterpret_cast<const std::int16_t*>(work.data()),
                     reinterpret_cast<const std::int16_t*>(work.data()) + (converted / 4) * 2);
    return true;
}

bool decodeOgg(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& stereo44k, int* fileRate,
               int* fileChannels) {
    if (!media::readOggVorbisHeader(bytes)) return false;
    MemoryFile memory{bytes.data(), bytes.size()};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return false;
    if (!internal::vorbisFormatIsSane(file, fileRate, fileChannels)) return false;
    // The length the file claims, then the length it really decodes to: a
    // file that lies about either stops at the bound and is refused.
    const long long largestSource = media::kMaxDecodedFrames * *fileRate / kMixRate;
    const ogg_int64_t claimed = ov_pcm_total(&file, -1);
    bool withinBounds = claimed <= largestSource;
    std::vector<std::int16_t> stereo;
    while (withinBounds && internal::decodeChunk(file, stereo)) withinBounds = (long long)stereo.size() / 2 <= largestSource;
    ov_clear(&file);
    if (!withinBounds) return false;
    stereo44k = internal::resampleTo44k(stereo, *fileRate);
    return true;
}

}  // namespace

std::vector<std::int16_t> internal::resampleTo44k(const std::vector<std::int16_t>& stereo, int rate) {
    if (rate == kMixRate) return stereo;
    const long long sourceFrames = (long long)stereo.size() / 2;
    std::vector<std::int16_t> out(std::size_t(internal::outputFrames(sourceFrames, rate)) * 2);
    for (long long i = 0; i < (long long)out.size() / 2; ++i)
        internal::interpolateFrame(stereo.data(), 0, sourceFrames, i, rate, out.data() + i * 2);
    return out;
}

bool decodeSoundBytes(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& stereo44k, int* fileRate,
                      int* fileChannels) {
    int rate = 0, channels = 0;
    const bool ok = media::looksLikeOgg(bytes) ? decodeOgg(bytes, stereo44k, &rate, &channels)
                                               : decodeWav(bytes, stereo44k, &rate, &channels);
    if (ok && fileRate) *fileRate = rate;
    if (ok && fileChannels) *fileChannels = channels;
    return ok;
}

}  // namespace platform
