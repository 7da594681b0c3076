// Writing a video file: 60 pictures a second of the 640 x 480 screen with
// the game's own 44.1 kHz stereo mix, encoded in this process. The file is
// written beside the name asked for and renamed into place only when it is
// complete, so a failure never leaves half a video under that name (and an
// older file there stays whole until the new one replaces it).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/mixer.h"

namespace platform {

constexpr int kVideoFramesPerSecond = 60;
// One pass of the game is one picture and exactly this many frames of sound.
constexpr int kAudioFramesPerPicture = kMixRate / kVideoFramesPerSecond;

// The container and codecs follow the file's extension.
enum class VideoKind {
    LosslessMkv,  // .mkv: FFV1 pictures (the exact RGB pixels) and FLAC sound
    Webm,         // .webm: VP9 and Opus, for sharing on the web
    Mp4,          // .mp4: H.264 and AAC, for players and phones
};

// The kind a path's extension asks for (case-blind); false for any other.
bool videoKindForPath(const std::string& utf8Path, VideoKind& kind);
// The choices, for the error that names an unknown extension.
const char* videoKindChoices();

class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();  // an unfinished file is removed
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Starts the file for utf8Path (a path on disk as the player typed it, not
    // a game path). False with the reason when the kind is unknown, the
    // destination cannot be written or an encoder is missing.
    bool open(const std::string& utf8Path, std::string& error);
    // One picture (640 x 480) and the sound that plays while it is shown:
    // `frames` interleaved stereo frames at 44.1 kHz, normally
    // kAudioFramesPerPicture. False with the reason when writing failed.
    bool addPicture(const Surface& picture, const std::int16_t* stereo, int frames, std::string& error);
    // Drains the encoders, completes the file, flushes it to disk and renames
    // it over the name asked for. False with the reason (nothing is left then).
    bool finish(std::string& error);
    // Removes the unfinished file; the writer can be opened again.
    void abandon();

    long long pictures() const;
    // The name the file is written under until it is complete.
    std::string temporaryPath() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
