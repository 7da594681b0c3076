// The player: walking, sweeping, the gauge, the barrier and being hit.
#include <gtest/gtest.h>

#include "app/input.h"
#include "app/sound.h"
#include "world/world_fixture.h"

namespace {

// Drives the player with button bits, one call per frame, on a map that starts dirty, and reads
// back position, state, gauge and map cells. The position is that of the feet, and cells are 16
// pixels wide and high. State carries over between frames, so several tests need a first frame to
// enter a state and a later one to see its effect. Timed states are checked by counting frames
// after the event that starts them.
class Tomeri : public worldtest::WorldTest {
protected:
    Tomeri() {
        fillMap(CellDirty);
        stageMap->prepare(0, 1);
        player->m_x = 240;
        player->m_y = 240;
        state_.mode = int(GameMode::StagePlay);
    }
    // Held buttons walk and sweep, while the barrier is asked for through the pressed ones. The
    // queue is emptied so that sprites do not pile up over many frames.
    void frame(std::uint32_t held, std::uint32_t pressed = 0) {
        player->UpdateWithButtons(held, pressed);
        drawQueue.discard();
    }
};

TEST_F(Tomeri, WalksFiveAndSweepsAtThree) {
    frame(BtnRight);
    EXPECT_EQ(player->m_x, 245);
    EXPECT_EQ(player->m_walkDir, WalkRight);
    frame(BtnRight | BtnDecide);
    // The slower step of 3 applies in the very frame that starts the sweeping: 245 + 3 = 248.
    EXPECT_EQ(player->m_x, 248);
    EXPECT_EQ(player->m_playerState, PlayerSweeping);
}

TEST_F(Tomeri, DiagonalIsTheSumOfTwoMoves) {
    frame(BtnUp | BtnRight);
    EXPECT_EQ(player->m_x, 245);
    EXPECT_EQ(player->m_y, 235);
    // With up and right together the sideways direction wins for the walk, while up still turns
    // her away from the front.
    EXPECT_EQ(player->m_walkDir, WalkRight);
    EXPECT_FALSE(player->m_facingFront);
    frame(BtnDown);
    EXPECT_TRUE(player->m_facingFront);
}

TEST_F(Tomeri, SweepingCleansTheCellsUnderTheFeetFromTheNextFrame) {
    frame(BtnDecide);  // becomes sweeping; nothing cleaned yet
    EXPECT_EQ(stageMap->countCells(CellClean), 0);
    frame(BtnDecide);  // feet at (240, 240): columns 14 and 15, rows 15 and 14
    EXPECT_EQ(stageMap->cell(14, 15), CellClean);
    EXPECT_EQ(stageMap->cell(15, 15), CellClean);
    EXPECT_EQ(stageMap->cell(14, 14), CellClean);
    EXPECT_EQ(stageMap->cell(15, 14), CellClean);
    EXPECT_EQ(stageMap->countCells(CellClean), 4);
    EXPECT_EQ(player->m_gauge, 8);  // 2 per cell, not doubled while sweeping
}

TEST_F(Tomeri, BottomEdgeSweepsTheRowAbove) {
    // 480 / 16 = 30 is one past the last row, so the two rows swept must be 29 and 28.
    player->m_y = 480;
    frame(BtnDecide);
    frame(BtnDecide);
    EXPECT_EQ(stageMap->cell(14, 29), CellClean);
    EXPECT_EQ(stageMap->cell(14, 28), CellClean);
    EXPECT_EQ(stageMap->countCells(CellClean), 4);
}

TEST_F(Tomeri, BroomDoesNotFindHiddenSpotsUnderNewRules) {
    fillMap(CellDirty);
    setCell(14, 15, CellDirtyHidden);
    stageMap->prepare(0, 1);
    frame(BtnDecide);
    frame(BtnDecide);
    EXPECT_EQ(player->m_gauge, 8);
    // Spots are stored row by row with 30 columns: row 15, column 14 is index 464.
    EXPECT_EQ(stageMap->hiddenSpots[15 * 30 + 14], 1);
    EXPECT_TRUE(stageMap->hiddenSpotsArmed);
    // Under the old rules the broom uncovers it and the gain drops by 2.
    state_.rulesVersion = 1.02;
    fillMap(CellDirty);
    stageMap->prepare(0, 1);
    stageMap->hiddenSpots[15 * 30 + 14] = 1;
    player->m_gauge = 0;
    // One frame is enough here, because she is still sweeping from the frames above.
    frame(BtnDecide);
    EXPECT_EQ(player->m_gauge, 4);
    EXPECT_EQ(stageMap->hiddenSpots[15 * 30 + 14], 0);
}

TEST_F(Tomeri, GaugeDoublesUnlessSweepingAndStopsAt3000) {
    player->AddGauge(10);
    EXPECT_EQ(player->m_gauge, 20);
    player->m_playerState = PlayerSweeping;
    player->AddGauge(10);
    EXPECT_EQ(player->m_gauge, 30);
    // 2990 + 100 would be 3090, and the rest above 3000 is lost.
    player->m_gauge = 2990;
    player->AddGauge(100);
    EXPECT_EQ(player->m_gauge, 3000);
}

TEST_F(Tomeri, BarrierNeedsAFullThousand) {
    player->m_gauge = 999;
    frame(0, BtnBomb);
    EXPECT_EQ(player->m_playerState, PlayerNormal);
    EXPECT_EQ(player->m_gauge, 999);
    // The price is the whole 1000, so the gauge ends at 0.
    player->m_gauge = 1000;
    frame(0, BtnBomb);
    EXPECT_EQ(player->m_playerState, PlayerBarrier);
    EXPECT_EQ(player->m_gauge, 0);
    EXPECT_EQ(state_.mode, int(GameMode::BarrierFreeze));
    EXPECT_STREQ(player->GetAnim().wanted(), "BarrierBack");
}

TEST_F(Tomeri, BarrierProtectsFor29FramesThenStandsFrozen) {
    player->m_gauge = 1000;
    frame(0, BtnBomb);
    // Raising the barrier left the game in the freeze mode; the test puts play back by hand before
    // counting frames.
    state_.mode = int(GameMode::StagePlay);
    for (int t = 1; t <= 59; ++t) {
        frame(BtnRight);
        // Protection ends at frame 29, but the barrier state holds her in place until frame 60.
        // The two must not be taken for the same thing.
        EXPECT_EQ(player->m_barrierActive, t <= 29) << t;
        EXPECT_EQ(player->m_x, 240) << t;  // no movement in the barrier
        if (t == 12) EXPECT_EQ(player->m_barrierHeight, 235);
        if (t == 45) EXPECT_EQ(player->m_barrierAlpha, 0);
        if (t == 46) EXPECT_LT(player->m_barrierAlpha, 0);
    }
    EXPECT_EQ(player->m_playerState, PlayerBarrier);
    frame(0);
    EXPECT_EQ(player->m_playerState, PlayerNormal);
    EXPECT_EQ(player->m_barrierTimer, 0);
}

TEST_F(Tomeri, DamagedForSixtyFramesThenInvulnerableForSixty) {
    player->TakeHit();
    int damagedFrames = 0, invulnerableFrames = 0;
    for (int i = 0; i < 130; ++i) {
        frame(BtnLeft);
        damagedFrames += player->m_playerState == PlayerDamaged;
        invulnerableFrames += player->m_invulnerable;
    }
    EXPECT_EQ(damagedFrames, 60);
    // Just 70 of the 130 frames are not damaged ones, so 119 shows that the flag is already set
    // while she is damaged.
    EXPECT_EQ(invulnerableFrames, 119);
    EXPECT_FALSE(player->m_invulnerable);
}

TEST_F(Tomeri, GaugeSlidesDownInItsCorner) {
    player->m_x = 300;
    player->m_y = 450;
    // Fifty frames are more than the slide needs, which shows that it stops at 40. Outside the
    // corner it goes back by one per frame.
    for (int i = 0; i < 50; ++i) frame(0);
    EXPECT_EQ(state_.gaugeSlide, 40);
    player->m_y = 400;
    frame(0);
    EXPECT_EQ(state_.gaugeSlide, 39);
}

TEST_F(Tomeri, StandingAnimationFollowsTheLastWalk) {
    frame(BtnLeft);
    EXPECT_STREQ(player->GetAnim().wanted(), "SideWalk");
    EXPECT_TRUE(player->GetAnim().flip());
    // Without buttons the last walking direction is kept, and with it the mirrored side picture.
    frame(0);
    EXPECT_STREQ(player->GetAnim().wanted(), "SideWait");
    EXPECT_TRUE(player->GetAnim().flip());
}

TEST_F(Tomeri, ResetClearsStateButNotGauge) {
    player->m_gauge = 1500;
    player->TakeHit();
    // One frame after the hit makes the age and the hit state differ from their start values, so
    // the reset has something to clear.
    frame(0);
    ClearObjectTables();
    EXPECT_EQ(player->m_playerState, PlayerNormal);
    EXPECT_EQ(player->m_age, 0);
    EXPECT_FALSE(player->m_invulnerable);
    EXPECT_EQ(player->m_gauge, 1500);
    EXPECT_STREQ(player->GetAnim().wanted(), "BackWait");
}

}  // namespace
