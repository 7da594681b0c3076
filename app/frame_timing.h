// The arithmetic of the frame loop, kept apart so it can be checked without a clock.
#pragma once
#include <string>

#include "platform/draw.h"
#include "platform/timer.h"

namespace frame_timing {

// A drawn pass that ends sooner than this after its start was not held by a 60 Hz display.
constexpr int kVsyncHeldMs = 14;

// Frames are drawn every (frameSkip + 1)-th pass.
bool isDrawnPass(long long pass, int frameSkip);
// Milliseconds a drawn pass waits from its own start: 17, 16, 17 per three
// frames (50 ms), times the passes it stands for.
int waitMs(long long pass, int frameSkip);

// What decides where a pass's drawing goes.
struct PassView {
    bool headless = false;       // no window: only screenshots are ever looked at
    bool drawEveryPass = false;  // headless, but drawn like a window (--draw-every-pass)
    bool shown = false;          // the frame skip (and fast-forward) leave this pass on screen
    bool screenshotNow = false;  // a screenshot is taken after this pass
    bool screenshotAhead = false;  // one is taken after this pass or a later one
};
// A window draws the passes it shows at once and keeps the others for later
// (a capture may still want them). Headless, a screenshot's pass is drawn,
// the passes before it are kept for later, and once no screenshot is left
// nothing is drawn at all.
platform::DrawTarget passDrawTarget(const PassView& pass);

// The frame-rate figure: passes per second over groups of 64 passes.
class FpsMeter {
public:
    // Adds one pass; returns true when a new figure is ready in fps().
    bool addPass(int passMs);
    int fps() const { return fps_; }

private:
    int count_ = 0;
    int sumMs_ = 0;
    int fps_ = 0;
};

// "YY_MM_DD_hh_mm_ss.bmp" from the local time.
std::string screenshotName(const platform::LocalTime& time);

}  // namespace frame_timing
