/*
 * Stateless helpers for menu screens: cursor steps driven by button bits, centred formatted text
 * and fade levels.
 */
#include "frontend/menu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/input.h"
#include "platform/font.h"

namespace {

// One step of a wrapping cursor: forward/back are the button bits that move it.
bool stepCursor(int& cursor, std::uint32_t pressed, int end, int first, std::uint32_t forward, std::uint32_t back) {
    if (pressed & forward) {
        // The ends are found by equality, so the cursor must be in range before the call: with
        // first 0 and end 5, 4 wraps to 0, but 5 would go on to 6.
        cursor = (cursor + 1 == end) ? first : cursor + 1;
        return true;
    }
    if (pressed & back) {
        cursor = (cursor == first) ? end - 1 : cursor - 1;
        return true;
    }
    return false;
}

}  // namespace

bool MenuCursorUpDown(int& cursor, std::uint32_t pressed, int end, int first) {
    return stepCursor(cursor, pressed, end, first, BtnDown, BtnUp);
}

bool MenuCursorLeftRight(int& cursor, std::uint32_t pressed, int end, int first) {
    return stepCursor(cursor, pressed, end, first, BtnRight, BtnLeft);
}

void DrawTextCentered(int y, platform::Color colour, bool narrow, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    const int areaWidth = narrow ? 480 : 640;
    const int x = (areaWidth - platform::drawStringWidth(text, frontend::kDefaultFont)) / 2;
    platform::drawString(x, y, text, colour, frontend::kDefaultFont);
}

namespace frontend {

// The total must not be 0. Step 15 of 30 gives 128; step 30 gives 256, which is cut to 255.
int fadeAlpha(int step, int total) { return std::clamp(step * 256 / total, 0, 255); }

}  // namespace frontend
