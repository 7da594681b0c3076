// The browser build has no video encoders: a page that asks for a video gets
// a clear refusal instead of a file. The native build compiles
// video_export.cpp in this file's place.
#include "platform/video_export.h"

namespace platform {

struct VideoWriter::State {};

bool videoKindForPath(const std::string&, VideoKind&) { return false; }

const char* videoKindChoices() { return "none: this build of the game cannot write videos"; }

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::open(const std::string&, std::string& error) {
    error = "this build of the game cannot write videos";
    return false;
}

bool VideoWriter::addPicture(const Surface&, const std::int16_t*, int, std::string& error) {
    error = "no video is open";
    return false;
}

bool VideoWriter::finish(std::string& error) {
    error = "no video is open";
    return false;
}

void VideoWriter::abandon() {}

long long VideoWriter::pictures() const { return 0; }

std::string VideoWriter::temporaryPath() const { return {}; }

}  // namespace platform
