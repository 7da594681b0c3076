// What each kind of pad prints on its buttons, in the game's controller
// numbering (South, East, Start, West, North, shoulders, triggers, Back,
// stick clicks, Share, touchpad, paddles). Names are ASCII, so they are the
// same bytes in Shift-JIS.
#include <cstdio>

#include "platform/input.h"

namespace platform {
namespace {

using Names = const char* const[padButton::Count];

constexpr Names kXboxNames = {"A",  "B",  "Start", "X",     "Y",        "LB", "RB", "LT", "RT",
                              "Back", "LS", "RS", "Share", "Touchpad", "P1", "P2", "P3", "P4"};
constexpr Names kPlayStation3Names = {"Cross", "Circle", "Start", "Square", "Triangle", "L1", "R1", "L2", "R2",
                                      "Select", "L3",   "R3",    "Misc",   "Touchpad", "P1", "P2", "P3", "P4"};
constexpr Names kPlayStation4Names = {"Cross", "Circle", "Options", "Square", "Triangle", "L1", "R1", "L2", "R2",
                                      "Share", "L3",     "R3",      "Misc",   "Touchpad", "P1", "P2", "P3", "P4"};
constexpr Names kPlayStation5Names = {"Cross",  "Circle", "Options", "Square", "Triangle", "L1", "R1", "L2", "R2",
                                      "Create", "L3",     "R3",      "Mute",   "Touchpad", "P1", "P2", "P3", "P4"};
// By position, so the letters sit where Nintendo prints them: B south, A east.
constexpr Names kNintendoNames = {"B", "A",  "+",  "Y",       "X",        "L",  "R",  "ZL", "ZR",
                                  "-", "LS", "RS", "Capture", "Touchpad", "P1", "P2", "P3", "P4"};

const Names* namesOf(PadLayout layout) {
    switch (layout) {
        case PadLayout::Xbox: return &kXboxNames;
        case PadLayout::PlayStation3: return &kPlayStation3Names;
        case PadLayout::PlayStation4: return &kPlayStation4Names;
        case PadLayout::PlayStation5: return &kPlayStation5Names;
        case PadLayout::Nintendo: return &kNintendoNames;
        case PadLayout::None:
        case PadLayout::Joystick: break;
    }
    return nullptr;
}

}  // namespace

std::string padButtonName(PadLayout layout, int number) {
    const Names* names = namesOf(layout);
    if (names && number >= 0 && number < padButton::Count) return (*names)[number];
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return digits;
}

}  // namespace platform
