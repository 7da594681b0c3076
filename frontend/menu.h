// The cursor and text routines every menu screen of the game shares.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Moves the cursor one line down (Down) or up (Up) within first <= cursor < end,
// wrapping at both ends. Down wins when both are pressed. True when it moved.
bool MenuCursorUpDown(int& cursor, std::uint32_t pressed, int end, int first);
// The same with Right for Down and Left for Up.
bool MenuCursorLeftRight(int& cursor, std::uint32_t pressed, int end, int first);

// Formats the Shift-JIS text (at most 1023 bytes) and draws it with the
// default font at row y, centred across the play area (narrow, 480 pixels) or
// across the whole window (640 pixels).
void DrawTextCentered(int y, platform::Color colour, bool narrow, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

namespace frontend {

// The colours the menus use.
constexpr platform::Color kWhite = platform::makeColor(255, 255, 255);
constexpr platform::Color kYellow = platform::makeColor(255, 255, 0);
constexpr platform::Color kGrey = platform::makeColor(160, 160, 160);
constexpr platform::Color kDarkGrey = platform::makeColor(64, 64, 64);
constexpr platform::Color kBlack = platform::makeColor(0, 0, 0);

// The default font (the kit's own face).
constexpr int kDefaultFont = -1;

// Yellow for the line under the cursor, the given colour otherwise.
constexpr platform::Color lineColour(bool selected, platform::Color otherwise = kWhite) {
    return selected ? kYellow : otherwise;
}

// Alpha for a fade: step of total frames mapped onto 0..256, kept within what
// the blender takes.
int fadeAlpha(int step, int total);

}  // namespace frontend
