// The options screen's held-key repeat and joypad button assignment.
#include <gtest/gtest.h>

#include "frontend/options_rules.h"

namespace {

// Frames (1-based) of a continuous hold in which the volume steps.
std::vector<int> steppingFrames(int heldFrames) {
    std::vector<int> frames;
    int counter = 0;
    for (int frame = 1; frame <= heldFrames; ++frame) {
        counter = frontend::nextVolumeRepeat(counter, true);
        // Zero is the signal to step. It can be read that way here because the key is held
        // throughout; a released key gives zero too.
        if (counter == 0) frames.push_back(frame);
    }
    return frames;
}

TEST(VolumeRepeat, HoldingTwelveFramesStepsOnTheFifthAndTenth) {
    // The fifth frame brings the counter back to zero and the next five repeat the round. Frames
    // 11 and 12 begin a third round that is not completed.
    EXPECT_EQ(steppingFrames(12), (std::vector<int>{5, 10}));
}

TEST(VolumeRepeat, APressShorterThanFiveFramesChangesNothing) {
    EXPECT_TRUE(steppingFrames(4).empty());
}

TEST(VolumeRepeat, ReleasingRestartsTheCount) {
    int counter = 0;
    for (int i = 0; i < 3; ++i) counter = frontend::nextVolumeRepeat(counter, true);
    counter = frontend::nextVolumeRepeat(counter, false);
    EXPECT_EQ(counter, 0);
    // Three frames were held before the release. If they still counted, the second frame of this
    // hold would already step.
    for (int i = 0; i < 4; ++i) counter = frontend::nextVolumeRepeat(counter, true);
    EXPECT_NE(counter, 0) << "the fourth frame of a new hold does not step";
    EXPECT_EQ(frontend::nextVolumeRepeat(counter, true), 0);
}

TEST(VolumeStep, StaysWithinZeroAndTwenty) {
    EXPECT_EQ(frontend::stepVolumeSetting(10, true, false), 11);
    EXPECT_EQ(frontend::stepVolumeSetting(10, false, true), 9);
    EXPECT_EQ(frontend::stepVolumeSetting(20, true, false), 20);
    EXPECT_EQ(frontend::stepVolumeSetting(0, false, true), 0);
    EXPECT_EQ(frontend::stepVolumeSetting(10, false, false), 10);
}

// Bits 0 to 3 are directions and button n is bit n + 4, so 0x80, bit 7, is button 3. With 0x400,
// button 6, also down, the lower one wins. Bit 19 is the last accepted, as button 15.
TEST(LowestPadButton, SkipsTheDirectionBitsAndTakesTheLowestButton) {
    EXPECT_EQ(frontend::lowestPadButton(0), -1);
    EXPECT_EQ(frontend::lowestPadButton(0x0F), -1);       // directions only
    EXPECT_EQ(frontend::lowestPadButton(0x10), 0);        // button 0
    EXPECT_EQ(frontend::lowestPadButton(0x0F | 0x80), 3);  // button 3 with a direction held
    EXPECT_EQ(frontend::lowestPadButton(0x80 | 0x400), 3);
    EXPECT_EQ(frontend::lowestPadButton(0x10u << 15), 15);
    EXPECT_EQ(frontend::lowestPadButton(0x10u << 16), -1);  // beyond the sixteen offered buttons
}

TEST(AssignPadButton, SwapsWithTheLineThatHeldTheButton) {
    std::array<std::int8_t, 3> buttons{0, 3, 2};  // decide, bomb, pause
    // The pause line gives up button 2 and takes 3. The bomb line, which held 3, receives the 2,
    // so no button ends up on two lines.
    EXPECT_TRUE(frontend::assignPadButton(buttons, 2, 3));  // button 3 on the pause line
    EXPECT_EQ(buttons, (std::array<std::int8_t, 3>{0, 2, 3}));
}

TEST(AssignPadButton, TakesAFreeButtonWithoutTouchingTheOthers) {
    std::array<std::int8_t, 3> buttons{0, 1, 2};
    // No line holds button 7, so there is nothing to swap and the old button 0 becomes free.
    EXPECT_TRUE(frontend::assignPadButton(buttons, 0, 7));
    EXPECT_EQ(buttons, (std::array<std::int8_t, 3>{7, 1, 2}));
}

TEST(AssignPadButton, TheLinesOwnButtonChangesNothing) {
    std::array<std::int8_t, 3> buttons{0, 1, 2};
    // False tells the caller that the assignment changed nothing.
    EXPECT_FALSE(frontend::assignPadButton(buttons, 1, 1));
    EXPECT_EQ(buttons, (std::array<std::int8_t, 3>{0, 1, 2}));
}

}  // namespace
