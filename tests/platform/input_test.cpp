/*
 * Feeds key events and scripted masks into the platform's input state and reads them back as held
 * keys, pad bits and single presses. Held keys and the script are shared by the whole process, so
 * the fixture resets both after a test. While a script is set it takes the keyboard's place, and
 * it moves on only when `advanceInputScript` is called, once per pass and before the state is
 * read. The parser tests touch none of this state and need no fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/internal.h"

namespace {

// SDL scancodes (USB usage numbers), as the event pump hands them over.
enum SdlScancode {
    // An unscoped enum, so that the values convert to the plain int that `handleKeyEvent` and the
    // table below take.
    kSdlC = 6, kSdlX = 27, kSdlZ = 29, kSdlA = 4, kSdlS = 22, kSdlD = 7, kSdlQ = 20, kSdlW = 26,
    kSdl1 = 30, kSdl0 = 39, kSdlReturn = 40, kSdlEscape = 41, kSdlSpace = 44, kSdlF1 = 58, kSdlF10 = 67,
    kSdlF11 = 68, kSdlF12 = 69, kSdlRight = 79, kSdlLeft = 80, kSdlDown = 81, kSdlUp = 82, kSdlKp2 = 90,
    kSdlKp4 = 92, kSdlKp6 = 94, kSdlKp8 = 96, kSdlLeftCtrl = 224, kSdlLeftShift = 225, kSdlLeftAlt = 226,
    kSdlRightAlt = 230,
};

class InputTest : public ::testing::Test {
protected:
    // A script left behind would hide the keyboard from the next test, and a key left down would
    // add its bit to that test's pad state.
    void TearDown() override {
        platform::internal::releaseAllKeys();
        platform::clearInputScript();
    }
};

TEST(InputScriptParseTest, AcceptsGoodLinesCommentsAndBothHexForms) {
    const std::string text =
        "# warm-up\n"
        "60 0\n"
        "\n"
        "  3   0x10   # sweep\r\n"
        "2 1A\n"
        "1 0X1000\n";
    std::vector<platform::ScriptStep> steps;
    // Filled beforehand to show that a successful parse empties the message instead of leaving an
    // old one.
    std::string error = "stale";
    ASSERT_TRUE(platform::parseInputScript(text, steps, error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(steps.size(), 4u);
    // Counts are decimal and masks are hexadecimal with or without a prefix: "60" is sixty frames,
    // while "1A" is 26 and "0x10" is 16. The comment line and the blank line produce no step.
    const platform::ScriptStep expected[] = {{60, 0}, {3, 0x10}, {2, 0x1A}, {1, 0x1000}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].frames, expected[i].frames) << i;
        EXPECT_EQ(steps[i].mask, expected[i].mask) << i;
    }
}

TEST(InputScriptParseTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        std::string text;
        std::string lineTag;
    };
    const Case cases[] = {
        {"1 10\nx 10\n", "line 2"},       // count not a number
        {"-3 10\n", "line 1"},            // negative count
        {"# c\n\n5 zz\n", "line 3"},      // mask not hex
        {"5\n", "line 1"},                // mask missing
        {"1 10\n2 0x\n", "line 2"},       // prefix without digits
        {"1 10 20\n", "line 1"},          // a third field
    };
    for (const Case& c : cases) {
        // One recognisable step stands in the output beforehand. Two of the cases have a good line
        // before the bad one, so a parser that filled the output as it went would be caught.
        std::vector<platform::ScriptStep> steps = {{9, 9}};
        std::string error;
        EXPECT_FALSE(platform::parseInputScript(c.text, steps, error)) << c.text;
        // Only the line number is looked for, so the rest of the message may be reworded.
        EXPECT_NE(error.find(c.lineTag), std::string::npos) << error;
        EXPECT_EQ(steps.size(), 1u) << "output untouched on error";
    }
}

TEST_F(InputTest, ScriptHoldsEachMaskForItsCountThenNothing) {
    // A step with count 0 lasts no pass at all, so 0x20 must not appear among the masks seen.
    platform::setInputScript({{2, 0x10}, {0, 0x20}, {1, 0x05}});
    EXPECT_TRUE(platform::inputScripted());
    std::vector<std::uint32_t> seen;
    for (int pass = 0; pass < 5; ++pass) {
        // Advancing comes before reading, as one pass of the game. Five passes outlast the
        // script's 2 + 0 + 1 by two, and those two read 0.
        platform::advanceInputScript();
        seen.push_back(platform::keyboardPadState());
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x10, 0x10, 0x05, 0, 0}));
}

TEST_F(InputTest, ScriptEscBitDrivesTheEscKeyAndHidesTheKeyboard) {
    // Pressed before the script is set, so the test covers a key already held when the script
    // takes over.
    platform::internal::handleKeyEvent(kSdlZ, true);
    platform::setInputScript({{1, 0x1000}, {1, 0x10}});
    platform::advanceInputScript();
    EXPECT_TRUE(platform::keyDown(platform::key::Esc));
    EXPECT_FALSE(platform::keyDown(platform::key::Z));  // the real Z is ignored
    // The script acts as the keyboard, so its bits must not turn up a second time as those of a
    // joypad.
    EXPECT_EQ(platform::joypadState(), 0u);
    platform::advanceInputScript();
    EXPECT_FALSE(platform::keyDown(platform::key::Esc));
    EXPECT_EQ(platform::keyboardPadState(), 0x10u);
}

// A held key is one press; each press after a release is another.
TEST_F(InputTest, AKeyPressCountsOncePerPressHoweverLongItIsHeld) {
    const struct {
        const char* name;
        std::vector<bool> downInPass;
        std::vector<bool> pressedInPass;
    } cases[] = {
        {"never down", {false, false, false}, {false, false, false}},
        {"held for three passes", {true, true, true}, {true, false, false}},
        {"let up and pressed again", {true, false, true, true}, {true, false, true, false}},
        {"down from the first pass after an up one", {false, true, false}, {false, true, false}},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that no press seen in an earlier case can affect this
        // one.
        platform::KeyPress download{platform::key::D};
        std::vector<bool> pressed;
        for (bool down : c.downInPass) {
            // A held key is reported down again in every pass, and the repeated event must not
            // count as a new press. Down, up, down, down therefore gives press, none, press, none.
            platform::internal::handleKeyEvent(kSdlD, down);
            pressed.push_back(download.pressedNow());
        }
        EXPECT_EQ(pressed, c.pressedInPass) << c.name;
        // Two cases end with the key down; released here, the next one starts from an idle
        // keyboard.
        platform::internal::releaseAllKeys();
    }
}

TEST_F(InputTest, KeysMapToClassicScanCodesAndPadBits) {
    struct Case {
        int sdl;
        int classic;
        std::uint32_t padBit;  // 0: no keyboard-as-pad bit
    };
    // Arrow keys and keypad keys have different scan codes but share direction bits: Up is 200 and
    // keypad 8 is 72, and both give 0x08.
    const Case cases[] = {
        {kSdlEscape, 1, 0x1000}, {kSdl1, 2, 0},         {kSdl0, 11, 0},         {kSdlReturn, 28, 0},
        {kSdlLeftCtrl, 29, 0},   {kSdlLeftShift, 42, 0}, {kSdlZ, 44, 0x10},      {kSdlX, 45, 0x20},
        {kSdlC, 46, 0x40},       {kSdlA, 30, 0x80},      {kSdlS, 31, 0x100},     {kSdlD, 32, 0x200},
        {kSdlQ, 16, 0x400},      {kSdlW, 17, 0x800},     {kSdlSpace, 57, 0x2000}, {kSdlF1, 59, 0},
        {kSdlF10, 68, 0},        {kSdlF11, 87, 0},       {kSdlF12, 88, 0},       {kSdlLeftAlt, 56, 0},
        {kSdlRightAlt, 184, 0},  {kSdlUp, 200, 0x08},    {kSdlLeft, 203, 0x02},  {kSdlRight, 205, 0x04},
        {kSdlDown, 208, 0x01},   {kSdlKp8, 72, 0x08},    {kSdlKp4, 75, 0x02},    {kSdlKp6, 77, 0x04},
        {kSdlKp2, 80, 0x01},
    };
    // With a script active the events below would be ignored and every row would fail for the
    // wrong reason.
    ASSERT_FALSE(platform::inputScripted());
    for (const Case& c : cases) {
        platform::internal::handleKeyEvent(c.sdl, true);
        EXPECT_TRUE(platform::keyDown(c.classic)) << c.classic;
        // Compared for equality with just one key down, so a key that set an additional bit would
        // fail as well.
        EXPECT_EQ(platform::keyboardPadState(), c.padBit) << c.classic;
        platform::internal::handleKeyEvent(c.sdl, false);
        EXPECT_FALSE(platform::keyDown(c.classic)) << c.classic;
        EXPECT_EQ(platform::keyboardPadState(), 0u);
    }
}

TEST_F(InputTest, ReleaseAllKeysClearsHeldKeys) {
    platform::internal::handleKeyEvent(kSdlZ, true);
    platform::internal::handleKeyEvent(kSdlDown, true);
    // Z gives 0x10 and Down gives 0x01, so both are held at once before the release.
    EXPECT_EQ(platform::keyboardPadState(), 0x11u);
    platform::internal::releaseAllKeys();
    EXPECT_EQ(platform::keyboardPadState(), 0u);
    EXPECT_FALSE(platform::keyDown(44));
}

TEST_F(InputTest, NoPadMeansNoPadBits) { EXPECT_EQ(platform::joypadState(), 0u); }

}  // namespace
