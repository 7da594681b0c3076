// Keyboard, the joypads, and scripted input for headless runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Keys by their classic scan codes (the game's settings and tests use these numbers).
namespace key {
constexpr int Esc = 1, Return = 28, LeftAlt = 56, F1 = 59, RightAlt = 184, Z = 44, X = 45, C = 46, D = 32;
}

// Keyboard-as-pad bits: arrows/numeric pad (down 0x01, left 0x02, right 0x04,
// up 0x08), Z 0x10, X 0x20, C 0x40, A 0x80, S 0x100, D 0x200, Q 0x400, W 0x800,
// Esc 0x1000, Space 0x2000.
std::uint32_t keyboardPadState();
// Is the key with this scan code down?
bool keyDown(int scanCode);

// One key read once a pass as presses: pressedNow() is true in the pass the
// key goes down and not again until it has been let up.
class KeyPress {
public:
    explicit KeyPress(int scanCode) : scanCode_(scanCode) {}
    bool pressedNow() {
        const bool down = keyDown(scanCode_);
        const bool pressed = down && !wasDown_;
        wasDown_ = down;
        return pressed;
    }

private:
    int scanCode_;
    bool wasDown_ = false;
};
// The driving joypad: directions 0x0F as above (d-pad, hat or left stick),
// button n as 0x10 << n (n < 28). 0 when no pad is connected; pads may come
// and go at any time. With several pads connected the one pressed last
// drives; a pad plugged in while none drives takes over at once.
//
// What a button number means depends on the pad. A pad the controller layer
// knows (its built-in mappings, SDL_GAMECONTROLLERCONFIG, gamecontrollerdb.txt)
// numbers its buttons by position, the same on every such pad, so the
// defaults 0, 1, 2 decide, cancel and pause as players expect; any other
// joystick reports its own raw button numbers.
std::uint32_t joypadState();

// The controller numbering, by position.
namespace padButton {
constexpr int South = 0, East = 1, Start = 2, West = 3, North = 4, LeftShoulder = 5, RightShoulder = 6,
              LeftTrigger = 7, RightTrigger = 8, Back = 9, LeftStick = 10, RightStick = 11, Share = 12,
              Touchpad = 13, Paddle1 = 14, Paddle2 = 15, Paddle3 = 16, Paddle4 = 17;
constexpr int Count = 18;
}  // namespace padButton

// Which names the driving pad prints on its buttons.
enum class PadLayout { None, Joystick, Xbox, PlayStation3, PlayStation4, PlayStation5, Nintendo };
PadLayout drivingPadLayout();
// The name of button `number` on a pad of the layout, ASCII: "A", "Cross",
// "+"; two digits ("03") for a raw joystick, when no pad is connected, and
// for a number the layout has no button for.
std::string padButtonName(PadLayout layout, int number);
// The same for the driving pad.
std::string padButtonName(int number);

// Reading a mapping file (gamecontrollerdb.txt, the community's format: one
// pad a line, "GUID,name,a:b0,b:b1,...,platform:Linux,").
struct PadMappingReport {
    bool found = false;     // the file exists (a regular file)
    bool tooLarge = false;  // refused whole: larger than the limit below
    bool unreadable = false;  // there, but it cannot be read
    int added = 0;          // mappings handed to the controller layer
    int skipped = 0;        // damaged lines: too long, garbage, refused
    int otherSystems = 0;   // well-formed lines for another operating system
};
constexpr std::size_t kMaxPadMappingFileBytes = 2 * 1024 * 1024;
// The player's own mapping file, in the player folder.
constexpr const char* kPadMappingFileName = "gamecontrollerdb.txt";
// Adds the file's usable mappings to the controller layer, line by line; a
// damaged line is skipped and counted, never fatal. Call after the window
// is open and before the first event pump, so pads connected at start-up
// are already known by their mapping.
PadMappingReport loadPadMappings(const std::string& sjisPath);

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
