// The short play modes, frame by frame: how long each lasts and where it leads.
#include <gtest/gtest.h>

#include <array>

#include "app/config.h"
#include "app/input.h"
#include "app/sound.h"
#include "objects/kedama.h"
#include "objects/objects_fixture.h"
#include "platform/input.h"
#include "play/play_modes.h"
#include "world/dialog.h"

namespace {

// Runs one play mode at a time by calling its handler directly, with no game loop around it, and
// counts passes until the handler changes state_.mode. enter() starts a mode, anyPass() feeds one
// frame of buttons and runs the handler of whichever mode is current, and passesIn() repeats that
// with nothing held. The global input points at the fixture's own CInput while a test runs; the
// destructor clears that pointer and restores the sound volume.
class PlayModes : public objectstest::ObjectsTest {
protected:
    PlayModes() {
        input = &input_;
        state_.lives = 2;
        state_.livePlay = false;
        savedVolume_ = config.seVolume;
        config.seVolume = 10;
        platform::setInputScript({});
        setMusicFade(1);
        soundStep();  // forget requests of earlier tests, music back at full volume
    }
    ~PlayModes() override {
        platform::clearInputScript();
        ResetDialog();
        input = nullptr;
        config.seVolume = savedVolume_;
    }
    void enter(GameMode mode) { state_.changeMode(mode, true); }
    void anyPass(std::uint32_t held = 0) {
        // A fresh one-pass script each time, so the buttons are held for this pass alone.
        platform::setInputScript({{1, held}});
        platform::advanceInputScript();
        input_.update(false, 16);
        modeHandler(state_.mode)();
    }
    // Passes until the mode changes (at most limit); returns how many ran.
    int passesIn(GameMode mode, int limit = 1000) {
        int passes = 0;
        // The pass that leaves the mode is counted too. A mode that never ends returns limit, so
        // it shows up as a wrong count instead of a hang.
        while (state_.mode == int(mode) && passes < limit) {
            anyPass();
            ++passes;
        }
        return passes;
    }
    CInput input_{std::array<std::int8_t, 3>{0, 1, 2}};
    decltype(config.seVolume) savedVolume_ = 0;
};

TEST_F(PlayModes, StageTitleLasts151FramesOrAbout76OnTheStaffRoll) {
    enter(GameMode::StageTitle);
    EXPECT_EQ(passesIn(GameMode::StageTitle), 151);
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
    state_.staffRollStage = true;
    enter(GameMode::StageTitle);
    EXPECT_EQ(passesIn(GameMode::StageTitle), 76);
}

TEST_F(PlayModes, BossEntranceLasts37FramesAndFreezesAnimations) {
    AddEnemy(new CKedama(), 240, 100, "");
    // A borrowed pointer: enemyTable keeps ownership of the boss.
    state_.bossEntering = enemyTable[0].get();
    enter(GameMode::BossEntrance);
    anyPass();
    EXPECT_TRUE(animationsFrozen);
    // The pass above already ran, so 36 remain.
    EXPECT_EQ(passesIn(GameMode::BossEntrance) + 1, 37);
    EXPECT_FALSE(animationsFrozen);
    EXPECT_EQ(state_.bossEntering, nullptr);
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
}

TEST_F(PlayModes, GameOverOffersAContinueOnlyInLivePlayWithContinuesLeft) {
    state_.livePlay = true;
    state_.continuesUsed = 0;
    enter(GameMode::GameOver);
    EXPECT_EQ(passesIn(GameMode::GameOver), 43);
    EXPECT_EQ(state_.mode, int(GameMode::ContinuePrompt));
}

TEST_F(PlayModes, DialogScenesCountOneFramePerPass) {
    state_.mode = int(GameMode::StageIntroDialog);
    for (int i = 1; i <= 10; ++i) {
        anyPass();
        EXPECT_EQ(state_.modeFrame, i);
    }
}

TEST_F(PlayModes, AnEmptyClearDialogLeadsToTheTallyAndPausesTheEnemies) {
    AddEnemy(new CKedama(), 240, 100, "");
    state_.mode = int(GameMode::StageClearDialog);
    ResetDialog();
    const int passes = passesIn(GameMode::StageClearDialog);
    EXPECT_EQ(passes, 60) << "the wait, then the end of an empty script";
    EXPECT_EQ(state_.mode, int(GameMode::StageClearTally));
    EXPECT_TRUE(enemyTable[0]->GetAnim().paused());
}

TEST_F(PlayModes, TheTallyShowsItsLinesThenMovesTheTotalIntoTheScore) {
    state_.stage = 0;
    state_.lives = 1;
    state_.score = 1000;
    // With one life in reserve the factor is lives + 1 = 2.
    player->m_age = 10859;  // no time left: total (10000 + 0) x 2
    enter(GameMode::StageClearTally);
    int lineSounds = 0, totalSounds = 0;
    int firstGain = -1, lastGain = -1;
    for (int pass = 1; pass <= 300; ++pass) {
        const int before = state_.score;
        anyPass(pass == 200 ? BtnDecide : 0);  // too early: the transfer is not done
        lineSounds += soundRequested(SeTallyLine);
        totalSounds += soundRequested(SeTallyTotal);
        // Drops this pass's requests; otherwise the next pass could count the same sound again.
        soundStep();
        if (state_.score != before) {
            if (firstGain < 0) firstGain = pass;
            lastGain = pass;
        }
    }
    EXPECT_EQ(lineSounds, 7) << "one per line and the separator";
    EXPECT_EQ(totalSounds, 1);
    EXPECT_EQ(state_.score, 1000 + 20000);
    EXPECT_EQ(firstGain, 211) << "a second after the transfer starts at frame 150";
    // In whole numbers 20000 / 30 is 666, so 30 steps bring 19980 and one more gain the last 20:
    // passes 211 to 241, which are 30 apart.
    EXPECT_EQ(lastGain - firstGain, 30) << "the total arrives in 30 steps plus the remainder";
    // The loop runs well past the last gain, so only a new Decide could leave the tally now.
    EXPECT_EQ(state_.mode, int(GameMode::StageClearTally)) << "decide before the end did nothing";
    EXPECT_EQ(state_.hiScore, state_.score);
}

}  // namespace
