/*
 * Decodes a video file completely enough to compare it with what an export should contain. Opening
 * the container and one decoder per stream comes first; packets are then routed by stream index,
 * with sound appended as 16-bit samples and requested pictures stored in their slots. The picture
 * counter in the result doubles as the index that decides which frames are kept, so decoding has
 * to keep it in step with the stream. The shape check and the sound hash work on the finished
 * result and touch no FFmpeg state.
 */
#include "support/video_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace testsupport {
namespace {

std::int16_t fromFloat(float value) {
    // Full scale is 32768, so 1.0 would overflow by one and is clamped to 32767, while -1.0 fits
    // exactly as -32768 and 0.5 becomes 16384.
    return std::int16_t(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

// Packed formats hold all channels in the first plane, interleaved; planar ones have one plane per
// channel. Both leave here interleaved: sample 2 of channel 1 in stereo is element 5 of a packed
// plane, or element 2 of plane 1.
void appendSound(const AVFrame& frame, std::vector<std::int16_t>& out) {
    const int channels = frame.ch_layout.nb_channels;
    for (int i = 0; i < frame.nb_samples; ++i)
        for (int c = 0; c < channels; ++c) {
            switch (AVSampleFormat(frame.format)) {
                case AV_SAMPLE_FMT_S16:
                    out.push_back(reinterpret_cast<const std::int16_t*>(frame.data[0])[i * channels + c]);
                    break;
                case AV_SAMPLE_FMT_S16P:
                    out.push_back(reinterpret_cast<const std::int16_t*>(frame.data[c])[i]);
                    break;
                case AV_SAMPLE_FMT_FLT:
                    out.push_back(fromFloat(reinterpret_cast<const float*>(frame.data[0])[i * channels + c]));
                    break;
                case AV_SAMPLE_FMT_FLTP:
                    out.push_back(fromFloat(reinterpret_cast<const float*>(frame.data[c])[i]));
                    break;
                default:
                    // Any other sample format adds nothing, so the caller sees missing sound
                    // rather than wrongly read samples.
                    return;
            }
        }
}

std::vector<std::uint32_t> rgbOf(const AVFrame& frame) {
    std::vector<std::uint32_t> pixels;
    // Both accepted formats are 32-bit words in the machine's byte order, differing in the top
    // byte, which is masked off below. Other formats give an empty picture.
    if (frame.format != AV_PIX_FMT_0RGB32 && frame.format != AV_PIX_FMT_RGB32) return pixels;
    for (int y = 0; y < frame.height; ++y) {
        // Lines may be padded beyond the visible width, so each row is found by the line size in
        // bytes, not by width times 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0]);
        for (int x = 0; x < frame.width; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
}

// Owns the codec context of one stream. The destructor also covers a failed or never attempted
// open, since freeing a null context does nothing.
struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }
    bool open(AVFormatContext& format, AVMediaType type) {
        stream = av_find_best_stream(&format, type, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        const AVCodecParameters* parameters = format.streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        context = avcodec_alloc_context3(codec);
        // The codec is tested here, after the allocation, which accepts a null codec; the context
        // is then freed by the destructor.
        return codec && avcodec_parameters_to_context(context, parameters) >= 0 &&
               avcodec_open2(context, codec, nullptr) >= 0;
    }
};

}  // namespace

namespace {

// Every packet of both streams, decoded into `out`.
void decodePackets(AVFormatContext& format, Decoder& video, Decoder& audio, const std::vector<long long>& keep,
                   DecodedVideo& out) {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&](Decoder& decoder) {
        // One packet may give no frame or several, so frames are taken until the decoder asks for
        // more input or has ended.
        while (avcodec_receive_frame(decoder.context, frame) >= 0) {
            if (&decoder == &audio) {
                appendSound(*frame, out.audio);
            } else {
                // The whole list is scanned without stopping at a match, so an index asked for
                // twice fills both slots. An index past the end leaves its slot empty.
                for (std::size_t i = 0; i < keep.size(); ++i)
                    if (keep[i] == out.pictures) out.keptPictures[i] = rgbOf(*frame);
                ++out.pictures;
            }
            av_frame_unref(frame);
        }
    };
    // Every FFV1 picture the game writes stands alone: only the ones asked for
    // are decoded (the others are counted), which keeps long videos quick to check.
    const bool standAlonePictures = video.context->codec_id == AV_CODEC_ID_FFV1;
    long long picturePackets = 0;
    while (av_read_frame(&format, packet) >= 0) {
        Decoder* decoder = packet->stream_index == video.stream   ? &video
                           : packet->stream_index == audio.stream ? &audio
                                                                  : nullptr;
        if (decoder == &video && standAlonePictures) {
            // Numbered by packet, not by decoded frame, because skipped pictures never reach the
            // decoder. With pictures 0 and 90 asked for, 1 to 89 are dropped here and the counter
            // is set to 90 before that packet is sent.
            const long long index = picturePackets++;
            const bool wanted = std::find(keep.begin(), keep.end(), index) != keep.end();
            if (!wanted && (packet->flags & AV_PKT_FLAG_KEY)) {
                av_packet_unref(packet);
                continue;
            }
            out.pictures = index;  // the decoder counts on from here
        }
        if (decoder && avcodec_send_packet(decoder->context, packet) >= 0) receive(*decoder);
        av_packet_unref(packet);
    }
    // A null packet tells a decoder that its input is over; without this, frames it still holds
    // back would be lost from the end.
    for (Decoder* decoder : {&video, &audio}) {
        avcodec_send_packet(decoder->context, nullptr);
        receive(*decoder);
    }
    // The counter stops after the last decoded picture, so it is replaced by the number of
    // packets, which includes the skipped ones.
    if (standAlonePictures) out.pictures = picturePackets;
    av_frame_free(&frame);
    av_packet_free(&packet);
}

}  // namespace

DecodedVideo decodeVideo(const std::filesystem::path& file, const std::vector<long long>& keep) {
    DecodedVideo out;
    // Sized before decoding, as the slots are filled by position in the request.
    out.keptPictures.resize(keep.size());
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        out.error = "cannot open " + file.string();
        avformat_close_input(&format);
        return out;
    }
    // The duration is in units of 1/AV_TIME_BASE second; an unknown one is negative and becomes 0.
    out.seconds = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0.0;
    Decoder video, audio;
    if (!video.open(*format, AVMEDIA_TYPE_VIDEO) || !audio.open(*format, AVMEDIA_TYPE_AUDIO)) {
        out.error = "a picture or sound stream is missing or cannot be decoded";
        avformat_close_input(&format);
        return out;
    }
    out.videoCodec = video.context->codec->name;
    out.audioCodec = audio.context->codec->name;
    out.width = video.context->width;
    out.height = video.context->height;
    out.audioRate = audio.context->sample_rate;
    out.audioChannels = audio.context->ch_layout.nb_channels;
    decodePackets(*format, video, audio, keep, out);
    // The decoders outlive this call, which is fine because their contexts hold copies of the
    // stream parameters.
    avformat_close_input(&format);
    return out;
}

std::uint64_t soundHash(const std::vector<std::int16_t>& samples) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::int16_t sample : samples) {
        const auto word = std::uint16_t(sample);
        // Low byte first on any machine: 0x1234 feeds 0x34, then 0x12. No samples at all give the
        // starting value.
        for (const std::uint8_t byte : {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::string videoShapeMismatches(const DecodedVideo& video, const std::string& videoCodec,
                                 const std::string& audioCodec, long long pictures) {
    std::string faults;
    const auto differs = [&faults](const std::string& what, const std::string& got, const std::string& wanted) {
        if (got != wanted) faults += what + " is " + got + ", not " + wanted + "\n";
    };
    differs("the picture codec", video.videoCodec, videoCodec);
    differs("the sound codec", video.audioCodec, audioCodec);
    differs("the size", std::to_string(video.width) + " x " + std::to_string(video.height), "640 x 480");
    differs("the picture count", std::to_string(video.pictures), std::to_string(pictures));
    // For 600 pictures the expected length is 10 s: 9.99 s passes, and 9.98 s, more than 1/60 s
    // away, is reported.
    if (std::abs(video.seconds - double(pictures) / 60.0) > 1.0 / 60.0)
        faults += "the duration is " + std::to_string(video.seconds) + " s, not " + std::to_string(pictures / 60.0) + "\n";
    return faults;
}

}  // namespace testsupport
