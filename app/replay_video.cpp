#include "app/replay_video.h"

#include <cstdio>

#include "app/game.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/timer.h"

namespace {

// The progress line is redrawn at most this often.
constexpr double kProgressIntervalSeconds = 0.25;

void fnv1a(std::uint64_t& hash, const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto word = std::uint16_t(samples[i]);
        for (const std::uint8_t byte : {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
}

}  // namespace

bool ReplayVideo::prepare(const std::string& outPath) {
    outPath_ = outPath;
    platform::VideoKind kind;
    if (!platform::videoKindForPath(outPath, kind)) {
        std::fprintf(stderr, "kesmaru: cannot tell the video format of '%s': name it %s\n", outPath.c_str(),
                     platform::videoKindChoices());
        return false;
    }
    return true;
}

bool ReplayVideo::begin() {
    // Ctrl+C stops the export between two passes, and the unfinished file goes.
    platform::catchInterrupts();
    std::string error;
    if (!writer_.open(outPath_, error)) {
        std::fprintf(stderr, "kesmaru: %s\n", error.c_str());
        return false;
    }
    // From here on the plays are heard by the mix of each pass.
    platform::startAudioCapture();
    sound_.assign(std::size_t(platform::kAudioFramesPerPicture) * 2, 0);
    showProgress_ = platform::stderrIsTerminal();
    startSeconds_ = platform::realSeconds();
    return true;
}

bool ReplayVideo::addPass(double playedFraction) {
    if (platform::interruptRequested()) {
        if (showProgress_) std::fputc('\n', stderr);
        std::fprintf(stderr, "kesmaru: interrupted (nothing was written to '%s')\n", outPath_.c_str());
        return false;
    }
    // The sound step of this pass has run: what it started plays from the
    // first sample of this picture, as a window starts it with the frame.
    platform::mixCapturedAudio(sound_.data(), platform::kAudioFramesPerPicture);
    fnv1a(audioHash_, sound_.data(), sound_.size());
    audioFrames_ += platform::kAudioFramesPerPicture;
    std::string error;
    if (!writer_.addPicture(platform::screen(), sound_.data(), platform::kAudioFramesPerPicture, error)) {
        if (showProgress_) std::fputc('\n', stderr);
        std::fprintf(stderr, "kesmaru: %s (nothing was written to '%s')\n", error.c_str(), outPath_.c_str());
        return false;
    }
    ++passes_;
    showProgress(playedFraction, false);
    return true;
}

bool ReplayVideo::finish(const ReplayVerifier& verifier) {
    platform::stopAudioCapture();
    showProgress(1.0, true);
    std::string error;
    if (!writer_.finish(error)) {
        std::fprintf(stderr, "kesmaru: %s (nothing was written to '%s')\n", error.c_str(), outPath_.c_str());
        return false;
    }
    // The video is what this version plays; say so when that is not the run that was recorded.
    if (verifier.exitStatus() != ReplayVerifier::kMatched)
        std::fprintf(stderr, "kesmaru: note: the playback did not end with the score the replay recorded\n");
    return true;
}

std::string ReplayVideo::reportFields() const {
    char text[160];
    std::snprintf(text, sizeof text, "\"videoPictures\": %lld, \"audioFrames\": %lld, \"audioHash\": \"%016llx\"",
                  passes_, audioFrames_, static_cast<unsigned long long>(audioHash_));
    return text;
}

// "  42%  1234 passes  31.5x real time", rewritten in place on a terminal.
void ReplayVideo::showProgress(double playedFraction, bool last) {
    if (!showProgress_) return;
    const double now = platform::realSeconds();
    if (!last && now - lastShownSeconds_ < kProgressIntervalSeconds) return;
    lastShownSeconds_ = now;
    const double elapsed = now - startSeconds_;
    const double speed = elapsed > 0 ? double(passes_) / platform::kVideoFramesPerSecond / elapsed : 0.0;
    std::fprintf(stderr, "\rkesmaru: %s %3d%%  %lld passes  %.1fx real time%s", outPath_.c_str(),
                 int(playedFraction * 100.0), passes_, speed, last ? "\n" : "");
    std::fflush(stderr);
}
