// The joypads: every connected pad is open, the one pressed last drives.
// A pad the controller layer knows is read through its mapping, by position;
// any other joystick by its raw buttons, hat and first two axes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/input.h"
#include "platform/internal.h"

namespace platform {
namespace {

constexpr int kStickDeadzone = 13107;     // 40 % of the axis range
constexpr int kTriggerThreshold = 16384;  // half way down
constexpr int kMaxPadButtons = 28;        // 0x10 << 27 is the last bit of the mask

// The game's controller numbering (padButton in the header): a button of the
// mapping, or a trigger axis read as a button. The Guide (home) button belongs
// to the system and has no number.
struct ControllerInput {
    SDL_GameControllerButton button;
    SDL_GameControllerAxis trigger;
};
constexpr ControllerInput kControllerInputs[padButton::Count] = {
    {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE2, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_AXIS_INVALID},
};

struct OpenPad {
    SDL_GameController* controller = nullptr;  // null for a raw joystick
    SDL_Joystick* joystick = nullptr;          // also set for a controller
    SDL_JoystickID instance = -1;
    PadLayout layout = PadLayout::Joystick;
    std::uint32_t bits = 0;  // as read at the last event pump
};

struct PadState {
    std::vector<OpenPad> pads;  // in the order they were plugged in
    SDL_JoystickID driver = -1;
};
PadState padState;

std::uint32_t directionBits(int x, int y) {
    std::uint32_t bits = 0;
    if (y > kStickDeadzone) bits |= 0x01;
    if (x < -kStickDeadzone) bits |= 0x02;
    if (x > kStickDeadzone) bits |= 0x04;
    if (y < -kStickDeadzone) bits |= 0x08;
    return bits;
}

std::uint32_t controllerState(SDL_GameController* pad) {
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    std::uint32_t bits = directionBits(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                       SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 0x01;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 0x02;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 0x04;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 0x08;
    for (int n = 0; n < padButton::Count; ++n) {
        const ControllerInput& input = kControllerInputs[n];
        const bool down = input.trigger != SDL_CONTROLLER_AXIS_INVALID
                              ? SDL_GameControllerGetAxis(pad, input.trigger) > kTriggerThreshold
                              : button(input.button);
        if (down) bits |= 0x10u << n;
    }
    return bits;
}

std::uint32_t joystickState(SDL_Joystick* pad) {
    std::uint32_t bits = 0;
    if (SDL_JoystickNumAxes(pad) >= 2) bits |= directionBits(SDL_JoystickGetAxis(pad, 0), SDL_JoystickGetAxis(pad, 1));
    if (SDL_JoystickNumHats(pad) >= 1) {
        const Uint8 hat = SDL_JoystickGetHat(pad, 0);
        if (hat & SDL_HAT_DOWN) bits |= 0x01;
        if (hat & SDL_HAT_LEFT) bits |= 0x02;
        if (hat & SDL_HAT_RIGHT) bits |= 0x04;
        if (hat & SDL_HAT_UP) bits |= 0x08;
    }
    const int buttons = std::min(SDL_JoystickNumButtons(pad), kMaxPadButtons);
    for (int n = 0; n < buttons; ++n)
        if (SDL_JoystickGetButton(pad, n)) bits |= 0x10u << n;
    return bits;
}

PadLayout layoutOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_PS3: return PadLayout::PlayStation3;
        case SDL_CONTROLLER_TYPE_PS4: return PadLayout::PlayStation4;
        case SDL_CONTROLLER_TYPE_PS5: return PadLayout::PlayStation5;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadLayout::Nintendo;
        default: return PadLayout::Xbox;  // the layout every other mapped pad copies
    }
}

OpenPad* findPad(SDL_JoystickID instance) {
    for (OpenPad& pad : padState.pads)
        if (pad.instance == instance) return &pad;
    return nullptr;
}

const OpenPad* drivingPad() {
    if (inputScripted()) return nullptr;
    return findPad(padState.driver);
}

void closePad(OpenPad& pad) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    else if (pad.joystick) SDL_JoystickClose(pad.joystick);
}

bool openPad(int deviceIndex) {
    OpenPad pad;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
        if (pad.controller) pad.layout = layoutOf(pad.controller);
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (!pad.joystick) {
        closePad(pad);
        return false;
    }
    pad.instance = SDL_JoystickInstanceID(pad.joystick);
    padState.pads.push_back(pad);
    return true;
}

}  // namespace

// The controller layer reports a Nintendo pad's face buttons by their
// letters unless told otherwise; the game wants every pad by position, so the
// south button decides on all of them. Mapping lines carry hints of their own
// ("hint:!SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1"), weighed as they are
// added: this must come before the built-in ones are.
void internal::preparePadLayer() { SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0"); }

void internal::handlePadAdded(int deviceIndex) {
    // A pad is announced once, but a pad opened at start-up may be announced again.
    if (findPad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    if (!openPad(deviceIndex)) return;
    if (!findPad(padState.driver)) padState.driver = padState.pads.back().instance;
}

void internal::handlePadRemoved(int instanceId) {
    OpenPad* pad = findPad(instanceId);
    if (!pad) return;
    closePad(*pad);
    padState.pads.erase(padState.pads.begin() + (pad - padState.pads.data()));
    // The pad plugged in first of those left takes over until another is pressed.
    if (padState.driver == instanceId) padState.driver = padState.pads.empty() ? -1 : padState.pads.front().instance;
}

// A pad that shows a new direction or button this pass drives from now on;
// when two do in the same pass, the one plugged in later wins.
void internal::readPads() {
    for (OpenPad& pad : padState.pads) {
        const std::uint32_t previous = pad.bits;
        pad.bits = pad.controller ? controllerState(pad.controller) : joystickState(pad.joystick);
        if (pad.bits & ~previous) padState.driver = pad.instance;
    }
}

void internal::closePads() {
    for (OpenPad& pad : padState.pads) closePad(pad);
    padState = PadState{};
}

std::uint32_t joypadState() {
    const OpenPad* pad = drivingPad();
    return pad ? pad->bits : 0;
}

PadLayout drivingPadLayout() {
    const OpenPad* pad = drivingPad();
    return pad ? pad->layout : PadLayout::None;
}

std::string padButtonName(int number) { return padButtonName(drivingPadLayout(), number); }

}  // namespace platform
