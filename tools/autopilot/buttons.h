// Keyboard-as-pad bits of an input script, as the game's input reads them.
#pragma once
#include <cstdint>

namespace autopilot {

constexpr std::uint32_t kDown = 0x01, kLeft = 0x02, kRight = 0x04, kUp = 0x08, kZ = 0x10, kX = 0x20;
constexpr std::uint32_t kDirections = kDown | kLeft | kRight | kUp;

// The direction buttons that move (x, y) toward (tx, ty); nothing on an axis
// already within `slack` pixels, so Tomeri settles instead of dithering.
std::uint32_t towards(double x, double y, double tx, double ty, double slack = 2.5);

}  // namespace autopilot
