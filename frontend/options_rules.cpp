/*
 * Plain calculations on the values passed in, with no state of their own; the caller keeps the
 * repeat counter and the settings between frames.
 */
#include "frontend/options_rules.h"

namespace frontend {

namespace {
constexpr int kPadDirectionBits = 4;
constexpr int kPadButtonsOffered = 16;
}  // namespace

int nextVolumeRepeat(int counter, bool leftOrRightHeld) {
    return leftOrRightHeld ? (counter + 1) % kVolumeRepeatPeriod : 0;
}

int stepVolumeSetting(int setting, bool right, bool left) {
    if (right && setting < kMaxVolumeSetting) ++setting;
    if (left && setting > 0) --setting;
    return setting;
}

int lowestPadButton(std::uint32_t padBits) {
    // Raw bits 0x60 become 0x6 after the shift, so the answer is button 1.
    const std::uint32_t buttons = (padBits >> kPadDirectionBits) & ((1u << kPadButtonsOffered) - 1);
    for (int n = 0; n < kPadButtonsOffered; ++n) {
        if (buttons & (1u << n)) return n;
    }
    return -1;
}

bool assignPadButton(std::array<std::int8_t, 3>& buttons, int line, int button) {
    const std::int8_t previous = buttons[line];
    if (previous == button) return false;
    for (int other = 0; other < 3; ++other) {
        if (other != line && buttons[other] == button) buttons[other] = previous;
    }
    buttons[line] = static_cast<std::int8_t>(button);
    return true;
}

}  // namespace frontend
