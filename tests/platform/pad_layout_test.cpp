// A pad works out of the box by position and the options screen names its
// buttons as they are printed on it. Each case is a virtual pad with the ids
// of a pad SDL knows (a PlayStation, an Xbox and a Nintendo pad) or of a
// joystick it does not know, on a game with the default config.ini: the
// options screen draws the names of the three pad buttons, the south button
// gives the game decide, the east one cancel, Start the pause and the d-pad
// its direction, and a button pressed on the decide line is assigned and
// named. A config.ini an older version wrote with other numbers reads as it
// is and plays with the buttons those numbers name now.
#include "pad_session.h"

#include <array>
#include <cstring>
#include <ostream>

#include "app/config.h"

namespace {

using pad_test::VirtualPad;
namespace mapped = pad_test::mapped;

struct LayoutCase {
    const char* name;
    pad_test::PadIdentity identity;
    std::array<std::int8_t, 3> padButtons;  // config.ini's numbers for decide, bomb, pause
    int decide, bomb, pause;  // the virtual buttons that must give them
    int dpadDown;             // the virtual button of d-pad down, -1 where the d-pad is the hat
    int reassigned;           // the virtual button pressed on the decide line
    int reassignedNumber;     // the number config.ini then holds for decide
    const char* shown[3];     // the names of decide, cancel, pause
    const char* reassignedName;
};

// gtest names a case by its name, not by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// An Xbox pad's name makes SDL take its built-in mapping of the Linux
// driver's layout (Start b7, LB b4, the d-pad on the hat); the others get the
// mapping SDL makes for a virtual controller (its button n is SDL's button n).
constexpr std::array<std::int8_t, 3> kDefaults = {0, 1, 2};
const LayoutCase kLayouts[] = {
    {"PlayStation4", {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x054c, 0x09cc, "virtual DS4"}, kDefaults,
     mapped::South, mapped::East, mapped::Start, mapped::DpadDown, mapped::North, 4,
     {"Cross", "Circle", "Options"}, "Triangle"},
    {"XboxOne", {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x045e, 0x02ea, "virtual Xbox"}, kDefaults,
     0, 1, 7, -1, 4, 5, {"A", "B", "Start"}, "LB"},
    // The letters where Nintendo prints them: B is the south button, A the east one.
    {"SwitchPro", {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x057e, 0x2009, "virtual Pro"}, kDefaults,
     mapped::South, mapped::East, mapped::Start, mapped::DpadDown, mapped::West, 3, {"B", "A", "+"}, "Y"},
    // A joystick nobody maps: raw buttons 0, 1, 2, as config.ini has always meant them.
    {"UnknownJoystick", {SDL_JOYSTICK_TYPE_UNKNOWN, 0x1234, 0x5678, "virtual stick"}, kDefaults,
     0, 1, 2, -1, 7, 7, {"00", "01", "02"}, "07"},
    // Numbers a raw pad was given in an older version: on a controller they
    // are west, the left shoulder and north.
    {"OlderConfigOnAController", {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x054c, 0x09cc, "virtual DS4"}, {3, 5, 4},
     mapped::West, mapped::LeftShoulder, mapped::North, mapped::DpadDown, mapped::South, 0,
     {"Square", "L1", "Triangle"}, "Cross"},
};

class LayoutSession : public pad_test::Session {
public:
    explicit LayoutSession(const LayoutCase& layout) : layout_(layout), device_(layout.identity) {
        openTheOptions();
        add("the controller layer reports Nintendo pads by position", [this] {
            check(!SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE),
                  "SDL would swap the Nintendo face buttons to their labels");
        }, nullptr, 1);
        plug(device_, "plug the pad in on the options screen");
        add("the three buttons are named as printed", [this] {
            const std::string wrong = pad_test::optionsNameMismatches(
                {{0, false, layout_.shown[0]}, {1, false, layout_.shown[1]}, {2, false, layout_.shown[2]}});
            check(wrong.empty(), wrong);
        }, nullptr, 2);
        holdOnTheButtonLines(device_, {layout.decide, layout.bomb, layout.pause, "the decide button", "the bomb button",
                                       "the pause button"});
        add("config.ini's numbers are kept", [this] {
            check(config.padButtons == layout_.padButtons, "a button was assigned elsewhere");
        }, nullptr, 1);
        tapKey(SDL_SCANCODE_UP, "back to the bomb button line");
        tapKey(SDL_SCANCODE_UP, "back to the decide button line");
        Session::padTap(device_, layout.reassigned, "press another button for decide");
        add("it is assigned and named", [this] {
            check(config.padButtons[0] == layout_.reassignedNumber,
                  "decide holds " + std::to_string(config.padButtons[0]) + ", not " +
                      std::to_string(layout_.reassignedNumber));
            const std::string wrong = pad_test::optionsNameMismatches({{0, true, layout_.reassignedName}});
            check(wrong.empty(), wrong);
        }, nullptr, 2);
        downWithTheDpad();
        add("unplug at the end", [this] { device_.unplug(); }, nullptr, 4);
    }

private:
    void downWithTheDpad() {
        const int button = layout_.dpadDown;
        add("hold the d-pad down", [this, button] {
            if (button >= 0) device_.button(button, true);
            else device_.hat(SDL_HAT_DOWN);
        }, nullptr, 3);
        add("down reaches the game", [this, button] {
            check((raw() & 0x7F) == BtnDown, "the d-pad does not give down");
            if (button >= 0) device_.button(button, false);
            else device_.hat(SDL_HAT_CENTERED);
        }, nullptr, 3);
    }

    const LayoutCase& layout_;
    VirtualPad device_;
};

class PadLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PadLayout, WorksByPositionAndShowsThePrintedNames) {
    frontend_test::GameFolder folder({"img", "wav", "font"});
    pad_test::writeOpenGround(folder);
    Config settings = DefaultConfig();
    settings.padButtons = GetParam().padButtons;
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    folder.writeFile(kConfigFileName, bytes);
    pad_test::runInChild([&] { return LayoutSession(GetParam()).run(folder.path()); });
}

INSTANTIATE_TEST_SUITE_P(Pads, PadLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
