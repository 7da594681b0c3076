// The rules of the options screen that do not draw: the held-key repeat of the
// volume lines and the assignment of joypad buttons.
#pragma once
#include <array>
#include <cstdint>

namespace frontend {

constexpr int kMaxVolumeSetting = 20;  // steps of 5 %
constexpr int kVolumeRepeatPeriod = 5;

// The repeat counter after this frame: counts 0..4 round while Left or Right
// is held, 0 otherwise. A volume steps in frames where it comes back to 0
// while held (the 5th, 10th ... frame of holding).
int nextVolumeRepeat(int counter, bool leftOrRightHeld);
// Right raises, Left lowers, within 0..20.
int stepVolumeSetting(int setting, bool right, bool left);

// The lowest joypad button (0-15) among the pad's raw bits, or -1 when no
// button is down (the four direction bits never count).
int lowestPadButton(std::uint32_t padBits);
// Gives `button` to the line (0 decide, 1 bomb, 2 pause). When another line
// held that button it takes this line's old number, so distinct buttons stay
// distinct. False when the line already had it.
bool assignPadButton(std::array<std::int8_t, 3>& buttons, int line, int button);

}  // namespace frontend
