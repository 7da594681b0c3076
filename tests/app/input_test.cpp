// CInput: held and pressed bits, Esc by mode, joypad buttons, the bomb rule in stage play.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/input.h"
#include "platform/input.h"

namespace {

// Drives CInput in two ways: frame() sends key bits through the platform's input script and a full
// update, while combineDevices is called directly to see how keyboard, pad and Esc merge. The
// global game pointer is aimed at state_ for the length of a test, so mode and updateTick have to
// be set there before the frame they should affect.
class InputBits : public ::testing::Test {
protected:
    InputBits() : input_({0, 1, 2}) { game = &state_; }
    ~InputBits() override {
        platform::clearInputScript();  // back to the real devices for the tests after
        game = nullptr;
    }
    // Feeds one frame of keyboard bits through the script and updates.
    void frame(std::uint32_t keys, bool stagePlay = false) {
        // A script of one entry, lasting one frame; it has to be advanced before update can see
        // the keys.
        platform::setInputScript({{1, keys}});
        platform::advanceInputScript();
        input_.update(stagePlay, 16);
    }
    CGame state_;
    CInput input_;
};

TEST_F(InputBits, PressedOnlyInTheFirstFrameHeldInEvery) {
    frame(BtnDecide);
    EXPECT_EQ(input_.pressed() & BtnDecide, BtnDecide);
    EXPECT_EQ(input_.held() & BtnDecide, BtnDecide);
    // The key stays down, so held keeps the bit while pressed, which marks the change from up to
    // down, loses it.
    for (int i = 0; i < 3; ++i) {
        frame(BtnDecide);
        EXPECT_EQ(input_.pressed() & BtnDecide, 0u);
        EXPECT_EQ(input_.held() & BtnDecide, BtnDecide);
    }
    frame(0);
    EXPECT_EQ(input_.held(), 0u);
}

TEST_F(InputBits, EscIsCancelInMenusAndPauseInPlay) {
    struct Case {
        GameMode mode;
        std::uint32_t expected;
    };
    // Menus take Esc as the bomb bit, which is their cancel; in play and in the pause menu it
    // gives the pause bit.
    const Case cases[] = {{GameMode::Title, BtnBomb}, {GameMode::Options, BtnBomb},
                          {GameMode::StagePlay, BtnPause}, {GameMode::Pause, BtnPause}};
    for (const Case& c : cases) {
        EXPECT_EQ(input_.combineDevices(0, 0, true, int(c.mode)), c.expected) << "mode " << int(c.mode);
    }
}

TEST_F(InputBits, EscInStagePlayReachesRawPressedButNeverHeld) {
    state_.mode = int(GameMode::StagePlay);
    frame(0x1000, true);
    EXPECT_EQ(input_.rawPressed() & BtnPause, BtnPause);
    // Code that wants the pause key in stage play has to ask the raw bits, as held() leaves it
    // out.
    EXPECT_EQ(input_.held() & BtnPause, 0u);
}

TEST_F(InputBits, PadButtonsFollowTheConfiguredNumbers) {
    // The numbers are for decide, bomb and pause in that order. Button n is the bit 0x10 << n, so
    // 3 gives 0x80, 1 gives 0x20 and 2 gives 0x40.
    CInput configured({3, 1, 2});
    // Button 3 is the pad bit 0x80: it decides; button 0 (0x10) then does nothing.
    EXPECT_EQ(configured.combineDevices(0, 0x80, false, 0), BtnDecide);
    EXPECT_EQ(configured.combineDevices(0, 0x10, false, 0), 0u);
    EXPECT_EQ(configured.combineDevices(0, 0x20, false, 0), BtnBomb);
    EXPECT_EQ(configured.combineDevices(0, 0x40, false, 0), BtnPause);
    // Directions always come through; other pad buttons never do.
    EXPECT_EQ(configured.combineDevices(0, 0x0F | 0x800, false, 0), 0x0Fu);
}

TEST_F(InputBits, BombIsRecordedOnceWhileHeldAndReturnsInTickFrames) {
    state_.mode = int(GameMode::StagePlay);
    state_.updateTick = true;
    frame(BtnBomb, true);
    EXPECT_EQ(input_.pressed() & BtnBomb, BtnBomb) << "the first frame is a press";
    frame(BtnBomb, true);
    EXPECT_EQ(input_.held() & BtnBomb, BtnBomb) << "held again in a tick frame";
    EXPECT_EQ(input_.pressed() & BtnBomb, 0u);
    state_.updateTick = false;
    frame(BtnBomb, true);
    // The key is still down here. Because the bit leaves held(), the next tick frame sees it go
    // from up to down and reports a second press.
    EXPECT_EQ(input_.held() & BtnBomb, 0u) << "slow motion: the bit drops out without a tick";
    state_.updateTick = true;
    frame(BtnBomb, true);
    EXPECT_EQ(input_.pressed() & BtnBomb, BtnBomb) << "and shows up as a new press in the next tick";
}

TEST_F(InputBits, PauseNeverReachesTheGameBitsInStagePlay) {
    state_.mode = int(GameMode::StagePlay);
    frame(BtnPause | BtnDecide, true);
    EXPECT_EQ(input_.held(), std::uint32_t(BtnDecide));
    EXPECT_EQ(input_.rawHeld() & BtnPause, BtnPause);
}

}  // namespace
