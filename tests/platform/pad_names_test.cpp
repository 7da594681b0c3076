// The names the options screen gives pad buttons: what each kind of pad
// prints on the button at each position of the controller numbering, and
// plain numbers where a pad prints nothing the game knows.
#include <gtest/gtest.h>

#include <set>

#include "platform/input.h"

namespace {

using platform::PadLayout;
namespace padButton = platform::padButton;

struct NameCase {
    PadLayout layout;
    int number;
    const char* name;
};

const NameCase kNames[] = {
    {PadLayout::Xbox, padButton::South, "A"},
    {PadLayout::Xbox, padButton::East, "B"},
    {PadLayout::Xbox, padButton::West, "X"},
    {PadLayout::Xbox, padButton::North, "Y"},
    {PadLayout::Xbox, padButton::LeftShoulder, "LB"},
    {PadLayout::Xbox, padButton::RightShoulder, "RB"},
    {PadLayout::Xbox, padButton::Back, "Back"},
    {PadLayout::Xbox, padButton::Start, "Start"},
    {PadLayout::Xbox, padButton::LeftTrigger, "LT"},
    {PadLayout::PlayStation4, padButton::South, "Cross"},
    {PadLayout::PlayStation4, padButton::East, "Circle"},
    {PadLayout::PlayStation4, padButton::West, "Square"},
    {PadLayout::PlayStation4, padButton::North, "Triangle"},
    {PadLayout::PlayStation4, padButton::Start, "Options"},
    {PadLayout::PlayStation4, padButton::Back, "Share"},
    {PadLayout::PlayStation4, padButton::RightTrigger, "R2"},
    {PadLayout::PlayStation3, padButton::Start, "Start"},
    {PadLayout::PlayStation3, padButton::Back, "Select"},
    {PadLayout::PlayStation5, padButton::Back, "Create"},
    {PadLayout::PlayStation5, padButton::South, "Cross"},
    // Nintendo letters in their places: B south, A east, Y west, X north.
    {PadLayout::Nintendo, padButton::South, "B"},
    {PadLayout::Nintendo, padButton::East, "A"},
    {PadLayout::Nintendo, padButton::West, "Y"},
    {PadLayout::Nintendo, padButton::North, "X"},
    {PadLayout::Nintendo, padButton::Start, "+"},
    {PadLayout::Nintendo, padButton::Back, "-"},
    {PadLayout::Nintendo, padButton::LeftTrigger, "ZL"},
    // A raw joystick and no pad at all: the number as config.ini holds it.
    {PadLayout::Joystick, 0, "00"},
    {PadLayout::Joystick, 3, "03"},
    {PadLayout::Joystick, 27, "27"},
    {PadLayout::None, 2, "02"},
    // A hand-edited number past the controller's buttons names nothing.
    {PadLayout::Xbox, padButton::Count, "18"},
    {PadLayout::PlayStation4, 27, "27"},
    {PadLayout::Nintendo, -1, "-1"},
};

TEST(PadButtonName, NamesEachButtonAsThePadPrintsIt) {
    for (const NameCase& c : kNames)
        EXPECT_EQ(platform::padButtonName(c.layout, c.number), c.name)
            << "layout " << int(c.layout) << ", button " << c.number;
}

// Every button of a controller layout has a name of its own, short enough
// for the options column and in ASCII (the same bytes in Shift-JIS).
TEST(PadButtonName, ControllerNamesAreDistinctShortAscii) {
    for (const PadLayout layout : {PadLayout::Xbox, PadLayout::PlayStation3, PadLayout::PlayStation4,
                                   PadLayout::PlayStation5, PadLayout::Nintendo}) {
        std::set<std::string> seen;
        for (int number = 0; number < padButton::Count; ++number) {
            const std::string name = platform::padButtonName(layout, number);
            EXPECT_TRUE(seen.insert(name).second) << "layout " << int(layout) << " names two buttons " << name;
            EXPECT_LE(name.size(), 8u) << name;
            for (const char c : name) EXPECT_TRUE(c > 0x20 && c < 0x7F && c != '\\') << name;
        }
    }
}

// With no pad connected (as in every scripted run) the driving pad's names are numbers.
TEST(PadButtonName, NoPadDrivesWithoutAWindow) {
    EXPECT_EQ(platform::drivingPadLayout(), PadLayout::None);
    EXPECT_EQ(platform::padButtonName(1), "01");
    EXPECT_EQ(platform::joypadState(), 0u);
}

}  // namespace
