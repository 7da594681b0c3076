// Where a test's passes of the game draw. Tests that play thousands of passes
// look at only a few of them; the rest take the undrawn path headless runs
// take, so the suite pays for the pictures it checks and no others.
#pragma once
#include "platform/draw.h"
#include "platform/video.h"

namespace testsupport {

// For the lifetime of one pass: drawn onto a cleared screen when the test
// looks at it, nowhere otherwise (the world moves the same either way).
class PassDrawing {
public:
    explicit PassDrawing(bool drawn) {
        platform::beginFrame(drawn ? platform::DrawTarget::Screen : platform::DrawTarget::Nowhere);
    }
    ~PassDrawing() { platform::endFrame(); }
    PassDrawing(const PassDrawing&) = delete;
    PassDrawing& operator=(const PassDrawing&) = delete;
};

// For the lifetime of a fixture: no window, as in the game's headless runs,
// so a picture loaded meanwhile is decoded only when a pass first draws it.
// Loading every picture of the game and of a stage otherwise costs a long
// fight test more than playing it.
class HeadlessPictures {
public:
    HeadlessPictures() {
        platform::VideoOptions options;
        options.headless = true;
        platform::openVideo(options);
    }
    ~HeadlessPictures() { platform::closeVideo(); }
    HeadlessPictures(const HeadlessPictures&) = delete;
    HeadlessPictures& operator=(const HeadlessPictures&) = delete;
};

}  // namespace testsupport
