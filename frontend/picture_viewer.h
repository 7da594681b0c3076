// The picture viewer of the extras screen: the list fades to black, the
// picture fades in, waits for a button, and fades back out over the list.
// Each fade runs the alpha 0, 4, 8, ... 252, 255 over 65 frames; the frame
// that ends one fade is also the first (alpha 0) look of the next.
#pragma once
#include <cstdint>

namespace frontend {

// The viewer's step, kept in the game state's subState.
enum ViewerStep : int {
    ViewerClosed = 0,       // the list
    ViewerFadingToBlack = 1,
    ViewerShowing = 2,      // the picture fades in, then stays until a button
    ViewerFadingBack = 3,   // the picture fades out over the list
};

// The fade alpha of a step's frame: 4 per frame, 255 from the 65th frame on.
int viewerFadeAlpha(int subFrame);

// The step after this frame: a fade hands over once its alpha is full; the
// shown picture leaves only when fully shown and Decide, Cancel or Pause is
// newly pressed. Returns the step unchanged otherwise.
int viewerNextStep(int step, int subFrame, std::uint32_t pressed);

}  // namespace frontend
