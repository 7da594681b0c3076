// --export-video REPLAY OUT: a saved run as a video anyone can watch. The
// replay plays as --verify-replay plays it, but every pass is drawn as a
// window shows it at frame skip 0, and the sound a window would have played
// in that pass is mixed from the game's own mixer: 735 frames at 44.1 kHz
// per pass, however fast the export runs. Pass k is picture k of the video.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "persist/verify_replay.h"
#include "platform/video_export.h"

class ReplayVideo {
public:
    // Exit statuses of an export (a refused replay exits as the verifier's kRefused).
    static constexpr int kWritten = 0;
    static constexpr int kFailed = 1;

    // Before start-up: the name OUT (as typed) must say which kind of video
    // to write. False with the reason on stderr.
    bool prepare(const std::string& outPath);
    // After start-up, before the playback: opens the file and mixes from now on.
    bool begin();
    // After every pass: its picture and sound. playedFraction (0-1) feeds the progress line.
    bool addPass(double playedFraction);
    // After the last pass: completes the file and puts it in place.
    bool finish(const ReplayVerifier& verifier);
    // "videoPictures", "audioFrames" and "audioHash" (FNV-1a over the mixed
    // samples as little-endian 16-bit words) for --report.
    std::string reportFields() const;

private:
    void showProgress(double playedFraction, bool last);

    std::string outPath_;
    platform::VideoWriter writer_;
    std::vector<std::int16_t> sound_;  // one pass of the mix
    long long passes_ = 0;
    long long audioFrames_ = 0;
    std::uint64_t audioHash_ = 14695981039346656037ull;
    bool showProgress_ = false;
    double startSeconds_ = 0;
    double lastShownSeconds_ = -1;
};
