// The opening: the maker's logo, with the character sweeping two black bands
// off a white screen, then a fade to white and the title.
#pragma once

namespace frontend {

constexpr int kOpeningFadeStart = 240;  // a key press skips to here
constexpr int kOpeningEnd = 270;        // the title follows

// Horizontal position of the character in frame f: 1000 at frame 0, falling
// by about 20.8 pixels a frame. Above -200 it runs left along the upper band,
// below that to the right along the lower one.
constexpr int openingSweepX(int frame) { return ((240 - frame) * 5000) / 240 - 4000; }

// The frame counter after a frame in which a skip key may have been pressed.
constexpr int openingNextFrame(int frame, bool skipPressed) {
    const int next = frame + 1;
    return (skipPressed && next < kOpeningFadeStart) ? kOpeningFadeStart : next;
}

}  // namespace frontend
