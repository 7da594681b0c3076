// Part of the video file writer (platform/video_export.cpp), nothing else
// includes this: pictures of an intra-only codec coded on several threads at
// once. Every packet of such a codec stands alone, so each thread keeps an
// encoder of its own and takes the next picture waiting; the packets come
// back in picture order. A picture equal to the one before it is not coded
// again: its packet is the earlier one's, which decodes to the same pixels.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/image.h"

namespace platform::internal {

class IntraEncoderPool {
public:
    // Opens one encoder per worker with openEncoder (which returns null with
    // the error set when it cannot). All must describe the stream alike.
    bool open(int workers, const std::function<AVCodecContext*(std::string&)>& openEncoder, std::string& error);
    ~IntraEncoderPool();
    // The first encoder: its parameters and extradata describe the stream.
    const AVCodecContext* leader() const { return encoders_.empty() ? nullptr : encoders_.front(); }
    // Hands over one picture (its pixels copied at once, unless it repeats the
    // last one). When every slot is busy, the oldest picture's packet is
    // written first (waiting for it).
    bool submit(const Surface& screen, long long pts, const std::function<bool(AVPacket&)>& write, std::string& error);
    // Writes every packet still to come, in order.
    bool drain(const std::function<bool(AVPacket&)>& write, std::string& error);

private:
    enum class SlotState { Free, Queued, Coding, Done, Failed };
    struct Slot {
        AVFrame* frame = nullptr;
        AVPacket* packet = nullptr;
        SlotState state = SlotState::Free;
        bool repeat = false;  // the same pixels as the picture before: written as its packet
        long long pts = 0;
        int result = 0;
    };
    void work(AVCodecContext* encoder);
    bool writeOldest(const std::function<bool(AVPacket&)>& write, std::string& error);
    void stop();
    bool repeatsLastCoded(const Surface& screen) const;

    std::vector<AVCodecContext*> encoders_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    AVPacket* lastWritten_ = nullptr;  // the packet of the picture written last, for the repeats after it
    long long lastCoded_ = -1;         // the last picture submitted that is coded (its slot holds its pixels)
    std::mutex lock_;
    std::condition_variable changed_;
    long long submitted_ = 0;
    long long written_ = 0;
    long long nextToCode_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::internal
