// CInput: the keyboard and the driving joypad as one set of button bits per
// frame, with new presses told apart from held buttons. During stage play the
// bits pass through the replay, which records or substitutes them.
#pragma once
#include <array>
#include <cstdint>

enum Button : std::uint32_t {
    BtnDown = 0x01,
    BtnLeft = 0x02,
    BtnRight = 0x04,
    BtnUp = 0x08,
    BtnDecide = 0x10,  // sweep in play, decide in menus
    BtnBomb = 0x20,    // barrier in play, cancel in menus
    BtnPause = 0x40,
};

class CInput {
public:
    explicit CInput(const std::array<std::int8_t, 3>& padButtons);
    void setPadButtons(const std::array<std::int8_t, 3>& padButtons);
    void update(bool stagePlay, int elapsedMs);

    std::uint32_t held() const { return held_; }
    std::uint32_t rawHeld() const { return rawHeld_; }
    std::uint32_t pressed() const { return held_ & ~prevHeld_; }
    std::uint32_t rawPressed() const { return rawHeld_ & ~prevRawHeld_; }

    // The device bits of one frame: keyboard-as-pad bits, the joypad's
    // directions and its configured buttons, and Esc by mode.
    std::uint32_t combineDevices(std::uint32_t keyboard, std::uint32_t pad, bool escDown, int mode) const;

private:

    std::uint32_t held_ = 0;
    std::uint32_t prevHeld_ = 0;
    std::uint32_t rawHeld_ = 0;
    std::uint32_t prevRawHeld_ = 0;
    std::array<std::uint32_t, 3> padButtonMasks_{};  // decide, bomb, pause
};

// The input state (created at start-up).
extern CInput* input;
