/*
 * Two functions without state: one turns a step's frame number into an alpha, the other holds a
 * step until that alpha is full. Frames must be counted from 0 in each step, or the next fade
 * could be over at once.
 */
#include "frontend/picture_viewer.h"

#include "app/input.h"

namespace frontend {

namespace {

constexpr int kFadeStep = 4;
constexpr int kLastPartialAlpha = 252;
constexpr int kFullAlpha = 255;
constexpr std::uint32_t kLeaveButtons = BtnDecide | BtnBomb | BtnPause;

}  // namespace

int viewerFadeAlpha(int subFrame) {
    const int alpha = subFrame * kFadeStep;
    // Frame 63 gives 252; frame 64 would give 256 and becomes 255.
    return alpha > kLastPartialAlpha ? kFullAlpha : alpha;
}

int viewerNextStep(int step, int subFrame, std::uint32_t pressed) {
    const bool full = viewerFadeAlpha(subFrame) == kFullAlpha;
    switch (step) {
        case ViewerFadingToBlack: return full ? ViewerShowing : step;
        case ViewerShowing: return (full && (pressed & kLeaveButtons)) ? ViewerFadingBack : step;
        case ViewerFadingBack: return full ? ViewerClosed : step;
        default: return step;
    }
}

}  // namespace frontend
