// Keyboard, the first joypad, and scripted input for headless runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Keys by their classic scan codes (the game's settings and tests use these numbers).
namespace key {
constexpr int Esc = 1, Return = 28, LeftAlt = 56, F1 = 59, RightAlt = 184, Z = 44, X = 45, C = 46;
}

// Keyboard-as-pad bits: arrows/numeric pad (down 0x01, left 0x02, right 0x04,
// up 0x08), Z 0x10, X 0x20, C 0x40, A 0x80, S 0x100, D 0x200, Q 0x400, W 0x800,
// Esc 0x1000, Space 0x2000.
std::uint32_t keyboardPadState();
// Is the key with this scan code down?
bool keyDown(int scanCode);
// First joypad: directions 0x0F as above, button n as 0x10 << n (n < 28).
// 0 when no pad is connected; pads may come and go at any time.
std::uint32_t joypadState();

// Scripted input replaces the keyboard (and ignores pads): the list of
// (frames, keyboard-as-pad mask); after the last entry nothing is held.
// Esc (0x1000) in the mask also reads as keyDown(Esc).
struct ScriptStep {
    int frames;
    std::uint32_t mask;
};
void setInputScript(std::vector<ScriptStep> steps);
// Back to the real keyboard and pad.
void clearInputScript();
bool inputScripted();
// Called once per main-loop pass, before the game reads input.
void advanceInputScript();
// Parses "COUNT MASK" lines (decimal count, hex mask, '#' comments).
// False with a message naming the bad line.
bool parseInputScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error);

}  // namespace platform
