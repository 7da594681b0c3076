// Intra-only pictures coded in parallel, one encoder per thread.
#include "platform/video_export_pool.h"

#include <cstring>

namespace platform::internal {

// The caller's thread copies each picture into a ring of slots, worker threads code them, and the
// caller's thread hands the packets to write in picture order. The counters submitted_,
// nextToCode_ and written_ only grow; each modulo the slot count names a slot, so with 4 slots
// picture 5 uses slot 1. Slot states pass between threads under lock_, and changed_ wakes both
// sides. open must succeed before submit, and drain must follow the last submit, since destruction
// drops pictures still waiting.
bool IntraEncoderPool::open(int workers, const std::function<AVCodecContext*(std::string&)>& openEncoder,
                            std::string& error) {
    for (int i = 0; i < workers; ++i) {
        AVCodecContext* encoder = openEncoder(error);
        if (!encoder) return false;
        // From here the pool owns the encoder, so the destructor frees it even if a later step
        // fails.
        encoders_.push_back(encoder);
        const AVCodecContext& first = *encoders_.front();
        // Packets are only interchangeable when every encoder wrote the same stream header.
        if (encoder->extradata_size != first.extradata_size ||
            (first.extradata_size > 0 && std::memcmp(encoder->extradata, first.extradata, first.extradata_size) != 0)) {
            error = "the picture encoders disagree about the stream";
            return false;
        }
    }
    // Two pictures per thread: one being coded, one waiting.
    slots_.resize(std::size_t(workers) * 2);
    for (Slot& slot : slots_) {
        slot.frame = av_frame_alloc();
        slot.packet = av_packet_alloc();
        slot.frame->format = encoders_.front()->pix_fmt;
        slot.frame->width = encoders_.front()->width;
        slot.frame->height = encoders_.front()->height;
        if (av_frame_get_buffer(slot.frame, 0) < 0) {
            error = "out of memory for pictures";
            return false;
        }
    }
    lastWritten_ = av_packet_alloc();
    // Threads start last: they hold references into slots_, which must not be resized from here
    // on.
    for (AVCodecContext* encoder : encoders_) threads_.emplace_back([this, encoder] { work(encoder); });
    return true;
}

IntraEncoderPool::~IntraEncoderPool() {
    // The workers must be joined before the frames, packets and encoders they use are freed.
    stop();
    for (Slot& slot : slots_) {
        av_frame_free(&slot.frame);
        av_packet_free(&slot.packet);
    }
    av_packet_free(&lastWritten_);
    for (AVCodecContext*& encoder : encoders_) avcodec_free_context(&encoder);
}

void IntraEncoderPool::stop() {
    {
        // Set under the lock, so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

// Pictures are taken in order, so the oldest waiting one is always coded first.
void IntraEncoderPool::work(AVCodecContext* encoder) {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        changed_.wait(guard, [this] { return stopping_ || nextToCode_ < submitted_; });
        if (stopping_) return;
        Slot& slot = slots_[std::size_t(nextToCode_++ % (long long)slots_.size())];
        if (slot.repeat) continue;  // already done: nothing to code
        slot.state = SlotState::Coding;
        // Coding runs unlocked; otherwise the threads would take turns instead of working at once.
        guard.unlock();
        int result = avcodec_send_frame(encoder, slot.frame);
        // Expects the packet straight after its frame: an encoder that holds pictures back returns
        // an error here, and the slot becomes Failed.
        if (result >= 0) result = avcodec_receive_packet(encoder, slot.packet);
        guard.lock();
        slot.result = result;
        slot.state = result >= 0 ? SlotState::Done : SlotState::Failed;
        changed_.notify_all();
    }
}

bool IntraEncoderPool::writeOldest(const std::function<bool(AVPacket&)>& write, std::string& error) {
    Slot& slot = slots_[std::size_t(written_ % (long long)slots_.size())];
    bool failed;
    {
        std::unique_lock<std::mutex> guard(lock_);
        // Waits for this slot even when later pictures are done, which keeps the packets in order.
        // There must be an unwritten picture, or the wait has nothing to end it.
        changed_.wait(guard, [&slot] { return slot.state == SlotState::Done || slot.state == SlotState::Failed; });
        failed = slot.state == SlotState::Failed;
    }
    if (failed) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(slot.result, text, sizeof text);
        error = std::string("encoding a picture failed: ") + text;
        return false;
    }
    if (slot.repeat) {
        if (av_packet_ref(slot.packet, lastWritten_) < 0) {
            error = "out of memory for a picture";
            return false;
        }
        // The reference also copied the earlier picture's timestamps, so the repeat needs its own.
        slot.packet->pts = slot.packet->dts = slot.pts;
    } else {
        // The packet stands alone: every picture is a key picture.
        slot.packet->flags |= AV_PKT_FLAG_KEY;
        // av_packet_ref overwrites its target without releasing it, so the old reference goes
        // first.
        av_packet_unref(lastWritten_);
        if (av_packet_ref(lastWritten_, slot.packet) < 0) {
            error = "out of memory for a picture";
            return false;
        }
    }
    const bool written = write(*slot.packet);
    av_packet_unref(slot.packet);
    std::lock_guard<std::mutex> guard(lock_);
    slot.state = SlotState::Free;
    ++written_;
    return written;
}

// The slot of the last coded picture keeps its pixels until another coded
// picture takes it, since repeats copy none.
bool IntraEncoderPool::repeatsLastCoded(const Surface& screen) const {
    // No picture has been coded yet, so there is nothing to repeat.
    if (lastCoded_ < 0) return false;
    const AVFrame& frame = *slots_[std::size_t(lastCoded_ % (long long)slots_.size())].frame;
    const std::size_t rowBytes = std::size_t(screen.width) * 4;
    for (int y = 0; y < screen.height; ++y)
        if (std::memcmp(frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0], screen.row(y), rowBytes) != 0)
            return false;
    return true;
}

bool IntraEncoderPool::submit(const Surface& screen, long long pts, const std::function<bool(AVPacket&)>& write,
                              std::string& error) {
    Slot& slot = slots_[std::size_t(submitted_ % (long long)slots_.size())];
    while (true) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (slot.state == SlotState::Free) break;
        }
        // A busy slot means the ring is full, so the oldest picture sits in this very slot: with 4
        // slots, picture 4 needs slot 0, and writing picture 0 frees it.
        if (!writeOldest(write, error)) return false;
    }
    // Coding a picture costs far more than comparing it (a title screen
    // held, a pause): a repeat is written as the packet before it.
    const bool repeat = repeatsLastCoded(screen);
    if (!repeat) {
        // The encoder may still hold a reference to the old pixels; this gives the frame its own
        // buffer in that case.
        if (av_frame_make_writable(slot.frame) < 0) {
            error = "out of memory for a picture";
            return false;
        }
        const int rowBytes = screen.width * 4;
        for (int y = 0; y < screen.height; ++y)
            std::memcpy(slot.frame->data[0] + std::ptrdiff_t(y) * slot.frame->linesize[0], screen.row(y), rowBytes);
        slot.frame->pts = pts;
        lastCoded_ = submitted_;
    }
    slot.pts = pts;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot.repeat = repeat;
        // A repeat needs no worker, but still waits its turn in writeOldest, when lastWritten_
        // holds the packet it shares.
        slot.state = repeat ? SlotState::Done : SlotState::Queued;
        ++submitted_;
    }
    changed_.notify_all();
    return true;
}

bool IntraEncoderPool::drain(const std::function<bool(AVPacket&)>& write, std::string& error) {
    while (written_ < submitted_)
        if (!writeOldest(write, error)) return false;
    return true;
}

}  // namespace platform::internal
