// Small value types shared by every platform operation.
#pragma once
#include <cstdint>

namespace platform {

// Handles are small integers, as the game stores them in plain int fields.
// -1 always means "no such thing"; drawing or playing -1 does nothing.
using ImageHandle = int;
using FontHandle = int;
using SoundHandle = int;
constexpr int kInvalidHandle = -1;

// A colour as 0xAARRGGBB. Screen pixels keep alpha at 0xFF.
using Color = std::uint32_t;
constexpr Color makeColor(int r, int g, int b) {
    return 0xFF000000u | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) | std::uint32_t(b & 255);
}

enum class BlendMode { None, Alpha, Add, Sub };

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace platform
