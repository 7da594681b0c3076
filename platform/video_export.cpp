// The video file: FFmpeg's encoders and muxers, and nothing of them outside
// this file. Pictures go in as they are drawn (lossless RGB for .mkv, YUV
// 4:2:0 for the web formats); the sound goes in sample for sample as the
// mixer made it, resampled only where a codec demands another rate.
#include "platform/video_export.h"

#include "platform/video_export_pool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// What each kind is made of.
struct Recipe {
    // The lookup key of recipeOf; videoKindForPath goes the other way, from extension to kind.
    VideoKind kind;
    const char* extension;
    const char* muxer;
    // Both codec names are looked up at run time by openCodec, so an FFmpeg build without one of
    // them makes open fail with a message.
    const char* videoCodec;
    // Any value but kScreenPixels makes openConversions set up a picture converter and makes
    // sendPicture go through it.
    AVPixelFormat pixels;
    const char* audioCodec;
    // This rate and the sample format below decide whether the sound needs a resampler: only
    // kMixRate with interleaved 16-bit samples goes in untouched.
    int audioRate;
    AVSampleFormat samples;
    int audioBitRate;  // 0: lossless
};

// The screen's 0xAARRGGBB words, alpha unused: BGR0 bytes on a little-endian machine.
constexpr AVPixelFormat kScreenPixels = AV_PIX_FMT_0RGB32;

// The first row doubles as the fallback of recipeOf. A new kind also needs its case in tuneVideo
// and its words in videoKindChoices.
constexpr Recipe kRecipes[] = {
    {VideoKind::LosslessMkv, ".mkv", "matroska", "ffv1", kScreenPixels, "flac", kMixRate, AV_SAMPLE_FMT_S16, 0},
    // Opus knows no 44.1 kHz: its sound is resampled to 48 kHz.
    {VideoKind::Webm, ".webm", "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", 48000, AV_SAMPLE_FMT_S16, 160000},
    {VideoKind::Mp4, ".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P, "aac", kMixRate, AV_SAMPLE_FMT_FLTP, 192000},
};

// The reference points into the constant table, so it stays valid for the whole run.
const Recipe& recipeOf(VideoKind kind) {
    for (const Recipe& recipe : kRecipes)
        if (recipe.kind == kind) return recipe;
    return kRecipes[0];
}

std::string describe(int averror) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return text;
}

// The strict comparison wants at least one character before the suffix: "a.MKV" (5 characters
// against 4) matches, a bare ".mkv" does not.
bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return text.size() > length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

// Examples: "clips/a.mkv" gives "clips", "/a.mkv" gives "/", and "a.mkv" gives ".", so the result
// can always be opened as a folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The finished file reaches the disk before its name does.
bool flushAndRename(const std::string& temporary, const std::string& target, std::string& error) {
    // The caller has closed its own handle by now; fsync works on the file, not on the handle that
    // wrote it, so a fresh read-only one will do. Renaming before the flush could, after a power
    // cut, leave the final name on incomplete contents.
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!flushed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "cannot put the finished video in place: " + std::string(std::strerror(errno));
        return false;
    }
    // The rename is an entry in the folder, so the folder is flushed as well. This is best effort:
    // the video already has its name, and a failure here does not turn the export into an error.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// Tuning per encoder: fast enough to export many times faster than the game
// plays, and good-looking on hard-edged pixel pictures.
void tuneVideo(AVCodecContext& context, VideoKind kind, AVDictionary** options) {
    // The plain fields set here and the named options put into the dictionary both have to be in
    // place before avcodec_open2, which reads them once. The lossless case overrides this thread
    // count.
    context.thread_count = 0;  // as many as the machine has
    switch (kind) {
        case VideoKind::LosslessMkv:
            // Every picture stands alone, so many encoders can code pictures at
            // once (the pool); version 3 checks each slice with a CRC.
            context.thread_count = 1;
            // Only key pictures. The pool depends on it, because one of its encoders cannot refer
            // to a picture that another one coded.
            context.gop_size = 1;
            av_dict_set(options, "level", "3", 0);
            av_dict_set(options, "slices", "4", 0);
            av_dict_set(options, "slicecrc", "1", 0);
            context.colorspace = AVCOL_SPC_RGB;
            context.color_range = AVCOL_RANGE_JPEG;
            break;
        case VideoKind::Webm:
            context.gop_size = 240;
            // With libvpx a nonzero rate would act as a ceiling on the crf quality below.
            context.bit_rate = 0;  // constant quality
            av_dict_set(options, "crf", "30", 0);
            av_dict_set(options, "deadline", "realtime", 0);
            av_dict_set(options, "cpu-used", "8", 0);
            av_dict_set(options, "row-mt", "1", 0);
            // The value is a power of two: 1 asks for 2 columns, which lets threads share a
            // picture.
            av_dict_set(options, "tile-columns", "1", 0);
            break;
        case VideoKind::Mp4:
            context.gop_size = 240;
            av_dict_set(options, "preset", "veryfast", 0);
            av_dict_set(options, "crf", "18", 0);
            break;
    }
    // These fields only label the stream, they convert nothing. They must agree with what
    // sws_setColorspaceDetails is told in openConversions, or players show shifted colours.
    if (kind != VideoKind::LosslessMkv) {
        context.colorspace = AVCOL_SPC_BT709;
        context.color_range = AVCOL_RANGE_MPEG;
    }
    context.color_primaries = AVCOL_PRI_BT709;
    context.color_trc = AVCOL_TRC_IEC61966_2_1;
}

}  // namespace

// On false, kind is left as it was, so a caller must not read it then.
bool videoKindForPath(const std::string& utf8Path, VideoKind& kind) {
    for (const Recipe& recipe : kRecipes)
        if (endsWithIgnoringCase(utf8Path, recipe.extension)) {
            kind = recipe.kind;
            return true;
        }
    return false;
}

// Written by hand beside kRecipes; open puts it at the end of its message about an unknown
// extension.
const char* videoKindChoices() {
    return ".mkv (lossless: FFV1 and FLAC), .webm (VP9 and Opus) or .mp4 (H.264 and AAC)";
}

// One encoder and the stream it feeds.
struct Encoder {
    // Stays null for the lossless pictures, which avcodec_free_context accepts. Since the
    // destructor frees it, an Encoder must not be copied; the methods take it by reference.
    AVCodecContext* context = nullptr;  // the pool's encoders are the pool's own
    // Owned by the format context and freed with it.
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&context); }
};

// Pictures coded at once by the lossless pool: one encoder per core but the
// one that draws the passes and writes the file. Coding is nearly all of the
// export's work (some 13 ms a picture), so every encoder adds its 75 pictures
// a second; each takes some 50 MB, hence the ceiling.
constexpr int kMostPictureEncoders = 16;
// hardware_concurrency may return 0 when the count is unknown; 0 - 1 is then clamped to 1. With 8
// cores the result is 7, with 32 it is 16.
int poolWorkers() { return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMostPictureEncoders); }

// Everything that belongs to one export, from open until finish or abandon; a null state_ means
// that no file is open. Sound and pictures pass through separate encoders and meet again in
// writePacket, the one place that hands packets to the muxer.
struct VideoWriter::State {
    std::string target, temporary;
    Recipe recipe{};
    AVFormatContext* format = nullptr;
    Encoder video, audio;
    std::unique_ptr<internal::IntraEncoderPool> pool;  // the lossless pictures, instead of video.context
    // The one YUV picture that sendPicture refills each time; null in the lossless case, like
    // toYuv.
    AVFrame* picture = nullptr;
    // Reused for every packet that writePackets fetches; the muxer takes over the contents and
    // leaves it blank.
    AVPacket* packet = nullptr;
    SwsContext* toYuv = nullptr;
    SwrContext* resampler = nullptr;  // null when the codec takes the mix as it is
    AVAudioFifo* pending = nullptr;   // sound waiting for a whole codec frame
    // Also the timestamp of the next picture, counted in units of pictureTime.
    long long pictures = 0;
    // The timestamp of the next sound frame. Silence added to fill up the last frame is not
    // counted.
    long long samplesSent = 0;  // at the codec's rate
    AVRational pictureTime{1, kVideoFramesPerSecond};

    // Each release accepts a null pointer or is guarded, so a State that open gave up halfway is
    // cleaned up here too. The Encoder members are destroyed after this body, when their streams
    // are already gone; they touch only their contexts.
    ~State() {
        pool.reset();  // its threads stop before the file closes
        av_audio_fifo_free(pending);
        swr_free(&resampler);
        sws_freeContext(toYuv);
        av_packet_free(&packet);
        av_frame_free(&picture);
        if (format) {
            // finish closes the file itself and leaves pb null, so this closes it only for an
            // abandoned export. No trailer is written here.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    AVCodecContext* openCodec(const char* name, bool isVideo, std::string& error);
    bool addStream(Encoder& encoder, const AVCodecContext& context, std::string& error);
    bool openStreams(std::string& error);
    bool openConversions(std::string& error);
    bool writePacket(AVPacket& coded, const Encoder& encoder, AVRational codedTime, std::string& error);
    bool writePackets(Encoder& encoder, std::string& error);
    bool sendPicture(const Surface& screen, std::string& error);
    bool flushPictures(std::string& error);
    bool queueSound(const std::int16_t* stereo, int frames, std::string& error);
    bool sendSound(bool draining, std::string& error);
};

// Returns an opened encoder that the caller owns, or null with error filled. It reads recipe and
// format, so both must be set first. The lossless pool gets it as a callback and opens each of its
// encoders through it, all with the same settings.
AVCodecContext* VideoWriter::State::openCodec(const char* name, bool isVideo, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        error = std::string("this build of the FFmpeg libraries has no ") + name + " encoder";
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVDictionary* options = nullptr;
    if (isVideo) {
        context->width = kScreenWidth;
        context->height = kScreenHeight;
        context->pix_fmt = recipe.pixels;
        context->time_base = pictureTime;
        context->framerate = AVRational{kVideoFramesPerSecond, 1};
        context->sample_aspect_ratio = AVRational{1, 1};
        tuneVideo(*context, recipe.kind, &options);
    } else {
        context->sample_fmt = recipe.samples;
        context->sample_rate = recipe.audioRate;
        context->time_base = AVRational{1, recipe.audioRate};
        context->bit_rate = recipe.audioBitRate;
        av_channel_layout_default(&context->ch_layout, 2);
    }
    // Some containers keep the codec headers once in the file header instead of in the packets.
    // The flag must be set before the encoder opens, since that is when it produces those headers
    // for addStream to copy.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(context, codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary; they are dropped
    // here without a message.
    av_dict_free(&options);
    if (opened < 0) {
        error = std::string("cannot start the ") + name + " encoder: " + describe(opened);
        // This also sets context to null, which makes the return below report the failure.
        avcodec_free_context(&context);
    }
    return context;
}

// The context comes separately from the encoder because the lossless pictures have none in
// video.context; the pool's leader stands in. It must be open already, so that its headers are
// copied into the stream.
bool VideoWriter::State::addStream(Encoder& encoder, const AVCodecContext& context, std::string& error) {
    encoder.stream = avformat_new_stream(format, nullptr);
    if (!encoder.stream || avcodec_parameters_from_context(encoder.stream->codecpar, &context) < 0) {
        error = "cannot add a stream to the video file";
        return false;
    }
    // Only a wish: avformat_write_header may choose another unit, which is why writePacket
    // rescales every timestamp.
    encoder.stream->time_base = context.time_base;
    if (context.codec_type == AVMEDIA_TYPE_VIDEO) encoder.stream->avg_frame_rate = context.framerate;
    return true;
}

// Must run before avformat_write_header, which fixes the set of streams. The video is added first
// and the sound second.
bool VideoWriter::State::openStreams(std::string& error) {
    if (recipe.kind == VideoKind::LosslessMkv) {
        pool = std::make_unique<internal::IntraEncoderPool>();
        auto open = [this](std::string& why) { return openCodec(recipe.videoCodec, true, why); };
        if (!pool->open(poolWorkers(), open, error) || !addStream(video, *pool->leader(), error)) return false;
    } else {
        video.context = openCodec(recipe.videoCodec, true, error);
        if (!video.context || !addStream(video, *video.context, error)) return false;
    }
    audio.context = openCodec(recipe.audioCodec, false, error);
    if (!audio.context || !addStream(audio, *audio.context, error)) return false;
    packet = av_packet_alloc();
    return openConversions(error);
}

// Needs the opened audio context, whose rate and format decide about the resampler. Whatever is
// not needed stays null, and sendPicture and queueSound choose their path by that.
bool VideoWriter::State::openConversions(std::string& error) {
    if (recipe.pixels != kScreenPixels) {
        picture = av_frame_alloc();
        picture->format = recipe.pixels;
        picture->width = kScreenWidth;
        picture->height = kScreenHeight;
        if (av_frame_get_buffer(picture, 0) < 0) {
            error = "out of memory for a picture";
            return false;
        }
        toYuv = sws_getContext(kScreenWidth, kScreenHeight, kScreenPixels, kScreenWidth, kScreenHeight, recipe.pixels,
                               SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!toYuv) {
            error = "cannot convert the pictures to YUV";
            return false;
        }
        // Full-range RGB in, studio-range BT.709 out, as the streams are tagged.
        sws_setColorspaceDetails(toYuv, sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                                 1 << 16, 1 << 16);
    }
    const AVCodecContext& sound = *audio.context;
    // FLAC passes this test and takes the mix directly. Opus differs in rate, AAC in sample
    // format: it wants floats with a separate plane per channel.
    if (sound.sample_rate != kMixRate || sound.sample_fmt != AV_SAMPLE_FMT_S16) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO, output = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&resampler, &output, sound.sample_fmt, sound.sample_rate, &stereo, AV_SAMPLE_FMT_S16,
                                kMixRate, 0, nullptr) < 0 ||
            swr_init(resampler) < 0) {
            error = "cannot convert the sound for the encoder";
            return false;
        }
    }
    // 8192 samples per channel is only the starting size; the FIFO grows when a write needs more.
    pending = av_audio_fifo_alloc(sound.sample_fmt, 2, 8192);
    return pending != nullptr;
}

bool VideoWriter::State::writePacket(AVPacket& coded, const Encoder& encoder, AVRational codedTime,
                                     std::string& error) {
    // Brings the timestamps from the encoder's unit to the one the muxer settled on. For example,
    // sample 960 at 1/48000 becomes 20 in a file that counts milliseconds.
    av_packet_rescale_ts(&coded, codedTime, encoder.stream->time_base);
    coded.stream_index = encoder.stream->index;
    // The muxer may hold a packet back until it can order it by time against the other stream. It
    // takes over the packet's data, so the caller can use the same AVPacket again at once.
    const int written = av_interleaved_write_frame(format, &coded);
    if (written < 0) {
        error = "cannot write the video file: " + describe(written);
        return false;
    }
    return true;
}

bool VideoWriter::State::writePackets(Encoder& encoder, std::string& error) {
    while (true) {
        const int received = avcodec_receive_packet(encoder.context, packet);
        // Both are normal ends: EAGAIN means that the encoder wants more input first, EOF that it
        // has been flushed and is empty.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) {
            error = "encoding failed: " + describe(received);
            return false;
        }
        if (!writePacket(*packet, encoder, encoder.context->time_base, error)) return false;
    }
}

bool VideoWriter::State::sendPicture(const Surface& screen, std::string& error) {
    // The encoders and the converter are set up for this one size, and the stride below assumes
    // it, so another size would read outside the pixels.
    if (screen.width != kScreenWidth || screen.height != kScreenHeight) {
        error = "the picture is not 640 x 480";
        return false;
    }
    // Counted before the picture is coded. A failure leaves no gap, because addPicture then gives
    // up the whole export.
    const long long pts = pictures++;
    if (pool) {
        // The pool hands coded packets back through this function. Their unit is given as
        // pictureTime, since video.context is null here.
        auto write = [this, &error](AVPacket& coded) { return writePacket(coded, video, pictureTime, error); };
        return pool->submit(screen, pts, write, error);
    }
    // The encoder may still hold a reference to the previous picture's buffer. In that case this
    // gives the frame a buffer of its own, so that the new picture does not overwrite one still
    // being coded.
    if (av_frame_make_writable(picture) < 0) {
        error = "out of memory for a picture";
        return false;
    }
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(screen.pixels.data())};
    // The screen is a single packed plane of 4-byte pixels: 640 * 4 = 2560 bytes a row.
    const int stride[1] = {kScreenWidth * 4};
    sws_scale(toYuv, source, stride, 0, kScreenHeight, picture->data, picture->linesize);
    picture->pts = pts;
    const int sent = avcodec_send_frame(video.context, picture);
    if (sent < 0) {
        error = "encoding a picture failed: " + describe(sent);
        return false;
    }
    return writePackets(video, error);
}

// The pictures still inside the encoders.
bool VideoWriter::State::flushPictures(std::string& error) {
    if (pool) {
        auto write = [this, &error](AVPacket& coded) { return writePacket(coded, video, pictureTime, error); };
        return pool->drain(write, error);
    }
    // A null frame tells the encoder that no more pictures come; writePackets then collects until
    // EOF. If the sending fails, error stays unset and finish supplies a general text.
    return avcodec_send_frame(video.context, nullptr) >= 0 && writePackets(video, error);
}

// Into the waiting sound, converted where the codec wants it. frames 0 with
// no samples drains the resampler at the end.
bool VideoWriter::State::queueSound(const std::int16_t* stereo, int frames, std::string& error) {
    const auto* input = reinterpret_cast<const std::uint8_t*>(stereo);
    if (!resampler) {
        // Interleaved stereo is one plane, and the count is in samples per channel. The cast only
        // suits the FIFO's signature; a write does not change the source.
        void* planes[1] = {const_cast<std::uint8_t*>(input)};
        return frames == 0 || av_audio_fifo_write(pending, planes, frames) == frames;
    }
    // An upper bound that includes what the resampler still holds back, so the buffer fits
    // whatever swr_convert makes. From 44.1 to 48 kHz, 735 samples become 800 on average, but a
    // single call may give fewer or more.
    const int room = swr_get_out_samples(resampler, frames);
    if (room <= 0) return true;
    std::uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, 2, room, audio.context->sample_fmt, 0) < 0) {
        error = "out of memory for sound";
        return false;
    }
    const std::uint8_t* inputs[1] = {input};
    // Null input, as finish passes it, makes the resampler give out its held-back tail.
    const int made = swr_convert(resampler, converted, room, stereo ? inputs : nullptr, frames);
    const bool queued = made >= 0 && av_audio_fifo_write(pending, reinterpret_cast<void**>(converted), made) == made;
    // The samples and the array of plane pointers are two allocations, and the first is reachable
    // only through the second, hence this order.
    av_freep(&converted[0]);
    av_freep(&converted);
    if (!queued) error = "converting the sound failed";
    return queued;
}

// Whole codec frames of the waiting sound; at the end the rest too.
bool VideoWriter::State::sendSound(bool draining, std::string& error) {
    AVCodecContext& context = *audio.context;
    // Tells whether the codec accepts a short final frame; otherwise the frame below keeps its
    // full size and is filled up.
    const bool smallLast = context.codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    // A frame_size of 0 means that the codec takes any length; the sound then goes in pieces of
    // one picture's length.
    const int frameSize = context.frame_size > 0 ? context.frame_size : kAudioFramesPerPicture;
    // With a codec frame of 1024 and 1500 samples waiting, one frame goes out and 476 stay for the
    // next call. Only draining sends those 476 as well.
    while (av_audio_fifo_size(pending) >= frameSize || (draining && av_audio_fifo_size(pending) > 0)) {
        const int count = std::min(frameSize, av_audio_fifo_size(pending));
        AVFrame* frame = av_frame_alloc();
        frame->nb_samples = smallLast ? count : frameSize;
        frame->format = context.sample_fmt;
        frame->sample_rate = context.sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &context.ch_layout);
        bool ok = av_frame_get_buffer(frame, 0) >= 0;
        if (ok && count < frame->nb_samples)  // a codec that wants whole frames gets silence after the end
            av_samples_set_silence(frame->data, count, frame->nb_samples - count, 2, context.sample_fmt);
        ok = ok && av_audio_fifo_read(pending, reinterpret_cast<void**>(frame->data), count) == count;
        // Taken before the count is added, so a frame carries the position of its first sample.
        frame->pts = samplesSent;
        samplesSent += count;
        const int sent = ok ? avcodec_send_frame(&context, frame) : -1;
        // The encoder keeps its own reference to the data, so the frame can go whether or not it
        // was accepted.
        av_frame_free(&frame);
        if (sent < 0) {
            error = "encoding the sound failed" + (ok ? ": " + describe(sent) : std::string());
            return false;
        }
        if (!writePackets(audio, error)) return false;
    }
    return true;
}

// The constructor and destructor are defined here because the unique_ptr needs the complete State,
// which only this file has.
VideoWriter::VideoWriter() = default;

// A writer that goes away before finish succeeded deletes its partial file; after a successful
// finish there is nothing left to do.
VideoWriter::~VideoWriter() { abandon(); }

// An export still in progress is dropped first, even if the new path then proves unusable. On
// success the header is written and addPicture may follow; on failure no file is open and error
// says why.
bool VideoWriter::open(const std::string& utf8Path, std::string& error) {
    abandon();
    VideoKind kind;
    if (!videoKindForPath(utf8Path, kind)) {
        error = "cannot tell the video format of '" + utf8Path + "': name it " + videoKindChoices();
        return false;
    }
    struct stat info {};
    // A path that does not exist yet is fine. An existing folder or device is refused now, not
    // after a long export when the rename would meet it.
    if (::stat(utf8Path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "'" + utf8Path + "' is not a file that a video could replace";
        return false;
    }
    // A file-size limit then fails the write, as a full disk does, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // This sets FFmpeg's log level for the whole process, not just for this writer.
    av_log_set_level(AV_LOG_ERROR);
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.recipe = recipeOf(kind);
    s.target = utf8Path;
    // In the same folder as the target, so the final rename stays within one file system. An
    // existing video under the target name is untouched until finish.
    s.temporary = utf8Path + ".part";
    if (avformat_alloc_output_context2(&s.format, nullptr, s.recipe.muxer, nullptr) < 0 || !s.format) {
        error = std::string("this build of the FFmpeg libraries cannot write ") + s.recipe.muxer;
        state_.reset();
        return false;
    }
    // The muxer may open the file again by this name (the .mp4 index moved to the front).
    s.format->url = av_strdup(("file:" + s.temporary).c_str());
    // The "file:" in front keeps a path with a colon in it from being read as a protocol name.
    const int opened = avio_open(&s.format->pb, s.format->url, AVIO_FLAG_WRITE);
    if (opened < 0) {
        error = "cannot write '" + s.temporary + "': " + describe(opened);
        // Only the State is dropped, as the temporary file could not be opened. From here on
        // failures call abandon, which also deletes it.
        state_.reset();
        return false;
    }
    if (!s.openStreams(error)) {
        abandon();
        return false;
    }
    AVDictionary* options = nullptr;
    // The index goes to the front, so a browser can start playing before the whole file has arrived.
    if (kind == VideoKind::Mp4) av_dict_set(&options, "movflags", "+faststart", 0);
    // Must come after all the streams are added and before the first packet. It may change the
    // streams' time bases.
    const int header = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    if (header < 0) {
        error = "cannot write the video file: " + describe(header);
        abandon();
        return false;
    }
    return true;
}

// Takes one picture with the sound that belongs to it. Sound too short for a codec frame waits for
// later calls; frames of 0 or less adds none.
bool VideoWriter::addPicture(const Surface& picture, const std::int16_t* stereo, int frames, std::string& error) {
    if (!state_) {
        error = "no video file is open";
        return false;
    }
    const bool ok = state_->sendPicture(picture, error) && (frames <= 0 || state_->queueSound(stereo, frames, error)) &&
                    state_->sendSound(false, error);
    // Any failure ends the export and deletes the partial file. Later calls then report that no
    // file is open, so the first error is the one to keep.
    if (!ok) abandon();
    return ok;
}

// The order follows the data: pictures out of the encoders, the resampler's tail into the FIFO,
// the FIFO into the sound encoder, that encoder's last packets into the file, then the trailer.
// Only a closed, complete file is flushed and renamed.
bool VideoWriter::finish(std::string& error) {
    if (!state_) {
        error = "no video file is open";
        return false;
    }
    State& s = *state_;
    bool ok = s.flushPictures(error);
    ok = ok && (!s.resampler || s.queueSound(nullptr, 0, error)) && s.sendSound(true, error);
    ok = ok && avcodec_send_frame(s.audio.context, nullptr) >= 0 && s.writePackets(s.audio, error);
    if (ok) {
        const int trailer = av_write_trailer(s.format);
        // Closing writes out the last buffered bytes, so a full disk may show only here; the
        // result therefore counts as much as the trailer's.
        const int closed = avio_closep(&s.format->pb);
        ok = trailer >= 0 && closed >= 0;
        if (!ok) error = "cannot complete the video file: " + describe(trailer < 0 ? trailer : closed);
    }
    // Some steps above fail without a text of their own; a more exact message is kept.
    if (error.empty() && !ok) error = "encoding failed at the end";
    ok = ok && flushAndRename(s.temporary, s.target, error);
    if (!ok) {
        abandon();
        return false;
    }
    // Not abandon: the file now bears its final name, and only the memory is released.
    state_.reset();
    return true;
}

void VideoWriter::abandon() {
    if (!state_) return;
    // Copied first, because the reset destroys the State that holds the path.
    const std::string temporary = state_->temporary;
    state_.reset();  // closes the file first
    ::unlink(temporary.c_str());
}

// Falls back to 0 once finish or abandon has run, so a caller that wants the total must read it
// before.
long long VideoWriter::pictures() const { return state_ ? state_->pictures : 0; }

std::string VideoWriter::temporaryPath() const { return state_ ? state_->temporary : std::string(); }

}  // namespace platform
