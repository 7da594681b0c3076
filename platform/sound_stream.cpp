// Sound from files: a whole file decoded into memory, or an Ogg Vorbis file
// streamed while it plays. Files are opened through the readers' checks
// (regular files within a size limit) and their headers looked at first.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "platform/file.h"
#include "platform/internal.h"
#include "platform/media_header.h"
#include "platform/sound.h"
#include "platform/sound_decode.h"

namespace platform {
namespace {

using internal::decodeChunk;
using internal::interpolateFrame;
using internal::outputFrames;
using internal::vorbisFormatIsSane;

// A streamed track reads its file as it plays: the file is opened once,
// through the same checks as every reader, and its first page looked at.
bool openVorbis(const std::string& utf8Path, OggVorbis_File& file, int* rate, int* channels) {
    std::vector<std::uint8_t> head;
    if (!internal::readRegularFileHead(utf8Path, media::kStreamedFileLimit, 4096, head) ||
        !media::readOggVorbisHeader(head))
        return false;
    std::FILE* stream = internal::openRegularStream(utf8Path, media::kStreamedFileLimit);
    if (!stream) return false;
    if (ov_open(stream, &file, nullptr, 0) != 0) {  // on failure the stream is still ours
        std::fclose(stream);
        return false;
    }
    return vorbisFormatIsSane(file, rate, channels);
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
        const long long last = std::min(sourceFrames_ - 1, ((position + frames - 1) * rate_) / kMixRate + 1);
        if (!fillWindow(first, last + 1)) return 0;
        const long long windowFrames = (long long)window_.size() / 2;
        for (long long i = 0; i < frames; ++i)
            interpolateFrame(window_.data(), windowStart_, windowFrames, position + i, rate_, out + i * 2);
        return frames;
    }

private:
    bool fillWindow(long long first, long long end) {
        const long long windowEnd = windowStart_ + (long long)window_.size() / 2;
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
        return windowStart_ + (long long)window_.size() / 2 >= end;
    }

    OggVorbis_File file_{};
    bool open_ = false;
    int rate_ = kMixRate;
    long long sourceFrames_ = 0;
    std::vector<std::int16_t> window_;
    long long windowStart_ = 0;
};

}  // namespace

std::shared_ptr<PcmSource> internal::openOggStream(const std::string& utf8Path, int* fileRate, int* fileChannels) {
    auto stream = std::make_shared<OggStream>(utf8Path, fileRate, fileChannels);
    if (!stream->isOpen()) return nullptr;
    return stream;
}

bool internal::isOggFile(const std::string& utf8Path) {
    std::vector<std::uint8_t> head;
    return internal::readRegularFileHead(utf8Path, media::kStreamedFileLimit, 4, head) && media::looksLikeOgg(head);
}

bool decodeSoundFile(const std::string& sjisPath, std::vector<std::int16_t>& stereo44k, int* fileRate,
                     int* fileChannels) {
    std::vector<std::uint8_t> bytes;
    if (!internal::readRegularFile(diskPath(sjisPath), media::kSoundFileLimit, bytes)) return false;
    return decodeSoundBytes(bytes, stereo44k, fileRate, fileChannels);
}

}  // namespace platform
