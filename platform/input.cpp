// Keyboard state by classic scan codes, and scripted input (the pads are in pad.cpp).
#include "platform/input.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/internal.h"

namespace platform {
namespace {

// Keeps a table of held keys by classic scan code, filled from key events, and reads it as a pad
// bit mask or key by key. While a script is set, both readings come from its current mask instead.
// Text is parsed into steps, the steps are installed, and advanceInputScript must then run once
// before each pass reads input, since the mask is 0 until its first call.
constexpr int kKeyCount = 256;

// SDL scancode -> classic scan code (0: not mapped).
struct KeyMapping {
    SDL_Scancode sdl;
    int classic;
};
// Codes must stay below kKeyCount, because handleKeyEvent indexes the key table with them after
// checking only that they are above 0. Some keys sit 128 above a related one: Return is 28 and
// keypad Enter 156.
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15}, {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23}, {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62}, {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66}, {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
};

// Keyboard-as-pad: which classic keys set which bit.
struct PadKey {
    int classic;
    std::uint32_t bit;
};
// Two keys may share a bit, and either one sets it: Down (208) and keypad 2 (80) both give 0x01.
constexpr PadKey kPadKeys[] = {
    {208, 0x01}, {80, 0x01}, {203, 0x02}, {75, 0x02}, {205, 0x04}, {77, 0x04}, {200, 0x08}, {72, 0x08},
    {44, 0x10},  {45, 0x20}, {46, 0x40},  {30, 0x80}, {31, 0x100}, {32, 0x200}, {16, 0x400}, {17, 0x800},
    {1, 0x1000}, {57, 0x2000},
};
// Must equal the bit kPadKeys gives to code 1, so that a scripted Escape reads the same through
// keyDown and the pad mask.
constexpr std::uint32_t kEscBit = 0x1000;

// The live keyboard is in keys; the other fields belong to the script and leave keys untouched.
struct InputState {
    std::array<bool, kKeyCount> keys{};
    bool scripted = false;
    std::vector<ScriptStep> script;
    // Equal to script.size() once the script has played out.
    std::size_t stepIndex = 0;
    // Passes the current step still has to hold; 0 or less makes the next advance move on.
    int framesLeftInStep = 0;
    std::uint32_t scriptMask = 0;
};
InputState input;

// Gives 0 for a scancode outside the table, which handleKeyEvent then ignores.
int classicOf(int sdlScancode) {
    for (const KeyMapping& mapping : kKeyMap)
        if (mapping.sdl == sdlScancode) return mapping.classic;
    return 0;
}

// Carriage returns are stripped too, so text with CR LF line ends parses the same.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Blank text has no first character to cut from, so it returns before the length is worked
    // out.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool parseCount(const std::string& token, int& count) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so atoi cannot overflow.
    if (token.empty() || token.size() > 9) return false;
    for (const char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = std::atoi(token.c_str());
    return true;
}

bool parseMask(std::string token, std::uint32_t& mask) {
    // The prefix goes only when something follows it: a bare "0x" stays whole and is refused at
    // the x.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token = token.substr(2);
    // Eight hex digits are exactly 32 bits, so the conversion loses nothing.
    if (token.empty() || token.size() > 8) return false;
    for (const char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    mask = std::uint32_t(std::strtoul(token.c_str(), nullptr, 16));
    return true;
}

}  // namespace

// Events are recorded during a script as well, so the table is current when the script is cleared.
void internal::handleKeyEvent(int sdlScancode, bool down) {
    const int classic = classicOf(sdlScancode);
    if (classic > 0) input.keys[std::size_t(classic)] = down;
}

// Only a key-up event clears a single key, so a key whose release never arrives would otherwise
// stay held.
void internal::releaseAllKeys() { input.keys.fill(false); }

// Holding Down and Z gives 0x01 | 0x10 = 0x11. A script replaces this entirely, with no mixing of
// live keys.
std::uint32_t keyboardPadState() {
    if (input.scripted) return input.scriptMask;
    std::uint32_t bits = 0;
    for (const PadKey& key : kPadKeys)
        if (input.keys[std::size_t(key.classic)]) bits |= key.bit;
    return bits;
}

bool keyDown(int scanCode) {
    // Escape is the one key a script can press here; other codes read as up, whatever the keyboard
    // holds.
    if (input.scripted) return scanCode == key::Esc && (input.scriptMask & kEscBit) != 0;
    // The range check comes before the index, so out-of-range codes simply read as up.
    return scanCode > 0 && scanCode < kKeyCount && input.keys[std::size_t(scanCode)];
}

// Restarts from the first step. An empty script still counts as scripted and keeps the live
// keyboard cut off until clearInputScript.
void setInputScript(std::vector<ScriptStep> steps) {
    input.scripted = true;
    input.script = std::move(steps);
    input.stepIndex = 0;
    input.framesLeftInStep = input.script.empty() ? 0 : input.script.front().frames;
    input.scriptMask = 0;
}

void clearInputScript() {
    input.scripted = false;
    input.script.clear();
    input.scriptMask = 0;
}

// Stays true after the last step has played; only clearInputScript ends it.
bool inputScripted() { return input.scripted; }

// Steps with a count of 0 hold for no pass at all.
void advanceInputScript() {
    if (!input.scripted) return;
    // A loop rather than a single step, so several zero-count steps in a row are passed in one
    // call. Counts 2, 0, 1 with masks 0x1, 0x2, 0x10 give 0x1, 0x1, 0x10 and then 0.
    while (input.stepIndex < input.script.size() && input.framesLeftInStep <= 0) {
        ++input.stepIndex;
        if (input.stepIndex < input.script.size()) input.framesLeftInStep = input.script[input.stepIndex].frames;
    }
    // A finished script holds nothing from here on, rather than repeating its last mask.
    if (input.stepIndex >= input.script.size()) {
        input.scriptMask = 0;
        return;
    }
    input.scriptMask = input.script[input.stepIndex].mask;
    // Counted down after the mask is taken, so a step of n frames holds for exactly n calls.
    --input.framesLeftInStep;
}

// Steps gather in a local list, so out changes only when the whole text parses. The first bad line
// stops the parse and is named in error; text without steps succeeds with an empty list.
bool parseInputScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(text);
    std::string line;
    // The number also advances over blank and comment lines, so errors give the line's place in
    // the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string countText, maskText, extra;
        // A missing field stays empty and its parser refuses it: "5" alone reports a bad hex mask.
        // "10 0x11 # hold" gives 10 frames of 0x11.
        fields >> countText >> maskText >> extra;
        ScriptStep step{};
        const std::string where = "input script line " + std::to_string(number) + ": ";
        if (!parseCount(countText, step.frames)) {
            error = where + "bad frame count \"" + countText + "\"";
            return false;
        }
        if (!parseMask(maskText, step.mask)) {
            error = where + "bad hex mask \"" + maskText + "\"";
            return false;
        }
        if (!extra.empty()) {
            error = where + "unexpected \"" + extra + "\" after the mask";
            return false;
        }
        steps.push_back(step);
    }
    out = std::move(steps);
    error.clear();
    return true;
}

}  // namespace platform
