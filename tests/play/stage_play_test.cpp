// Stage play, one handler call at a time: the world tick and slow motion,
// the miss, the ways out and the clear.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/config.h"
#include "app/input.h"
#include "app/sound.h"
#include "objects/kedama.h"
#include "objects/objects_fixture.h"
#include "platform/input.h"
#include "play/play_modes.h"
#include "play/slow_motion.h"
#include "world/dialog.h"

namespace {

class StagePlay : public objectstest::ObjectsTest {
protected:
    StagePlay() {
        input = &input_;
        state_.lives = 2;
        state_.livePlay = false;  // no recording runs in these tests
        state_.practice = true;   // and no clear dialog is read
        player->m_gauge = 0;
        platform::setInputScript({});
        savedVolume_ = config.seVolume;
        config.seVolume = 100;
        setMusicFade(1);
        soundStep();  // forget requests of earlier tests, music back at full volume
    }
    ~StagePlay() override {
        platform::clearInputScript();
        ResetDialog();
        input = nullptr;
        config.seVolume = savedVolume_;
    }
    // One pass of stage play with the buttons held (newly pressed ones count as pressed).
    void pass(std::uint32_t held = 0) {
        platform::setInputScript({{1, held}});
        platform::advanceInputScript();
        input_.update(false, 16);
        StagePlayHandler();
    }
    // A bullet that hits the player's centre with its next move (already grazed).
    CTama* aimAtPlayer() {
        auto* bullet = new CTama(player->m_x, player->CentreY() - 8, 0, 4, nullptr, TamaSmall);
        bullet->m_grazeStamp = 1;
        AddBullet(bullet);
        return bullet;
    }
    CInput input_{std::array<std::int8_t, 3>{0, 1, 2}};
    decltype(config.seVolume) savedVolume_ = 0;
};

TEST_F(StagePlay, ABulletAtAStandingPlayerCostsALife) {
    aimAtPlayer();
    pass();
    EXPECT_EQ(state_.lives, 1);
    EXPECT_EQ(player->m_playerState, PlayerDamaged);
    EXPECT_TRUE(player->m_invulnerable);
    EXPECT_TRUE(soundRequested(SeMiss));
    EXPECT_FALSE(soundRequested(SeLastMiss));
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
}

TEST_F(StagePlay, AMissBanksTheItemsSinceTheLastMiss) {
    state_.itemsSinceMiss = 17;
    state_.itemsBanked = 5;
    aimAtPlayer();
    pass();
    EXPECT_EQ(state_.itemsSinceMiss, 0);
    EXPECT_EQ(state_.itemsBanked, 22);
}

TEST_F(StagePlay, AHitInTheFrameABarrierStartsCostsNothing) {
    player->m_gauge = 1000;
    aimAtPlayer();
    pass(BtnBomb);
    EXPECT_TRUE(player->m_hitThisFrame) << "the bullet did reach her";
    EXPECT_EQ(state_.mode, int(GameMode::BarrierFreeze));
    EXPECT_EQ(state_.lives, 2);
    EXPECT_EQ(player->m_playerState, PlayerBarrier);
    EXPECT_FALSE(soundRequested(SeMiss));
}

TEST_F(StagePlay, LosingTheLastLifePlays16Not14AndFadesOut) {
    state_.lives = 0;
    state_.livePlay = true;
    aimAtPlayer();
    pass();
    EXPECT_EQ(state_.lives, -1);
    EXPECT_TRUE(soundRequested(SeLastMiss));
    EXPECT_FALSE(soundRequested(SeMiss));
    EXPECT_EQ(state_.mode, int(GameMode::GameOver));
    EXPECT_EQ(state_.modeFrame, 0);
    const double before = musicFade();
    soundStep();
    EXPECT_LT(musicFade(), before) << "the music fades out";
}

TEST_F(StagePlay, SlowMotionAdvancesTheWorldEveryFifthFrame) {
    SlowMotionOn();
    CTama* dead = aimAtPlayer();
    dead->m_state = 1;
    dead->SetCanHit(false);
    std::vector<int> advanced;
    for (int frame = 1; frame <= 15; ++frame) {
        const int age = player->m_age;
        pass();
        if (player->m_age != age) advanced.push_back(frame);
        if (frame == 4) EXPECT_NE(bulletTable[0], nullptr) << "a dead bullet waits for the next tick";
        if (frame == 5) EXPECT_EQ(bulletTable[0], nullptr);
    }
    EXPECT_EQ(advanced, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(state_.slowFrames, 15);
    SlowMotionOff();
    pass();
    EXPECT_TRUE(state_.updateTick);
}

TEST_F(StagePlay, SlowMotionOnTwiceKeepsItsCount) {
    SlowMotionOn();
    pass();
    pass();
    SlowMotionOn();
    EXPECT_EQ(state_.slowCounter, 2);
}

TEST_F(StagePlay, ABossAnnouncingItsAttackStartsTheEntrance) {
    AddEnemy(new CKedama(), 100, 100, "");
    state_.bossEntering = enemyTable[0].get();
    pass();
    EXPECT_EQ(state_.mode, int(GameMode::BossEntrance));
    EXPECT_TRUE(soundRequested(SeEntrance));
}

TEST_F(StagePlay, PauseCapturesTheFrameUnlessOnTheLiveStaffRoll) {
    state_.livePlay = true;
    pass(BtnPause);
    EXPECT_EQ(state_.mode, int(GameMode::Pause));

    state_.changeMode(GameMode::StagePlay, true);
    state_.staffRollStage = true;
    pass(0);
    pass(BtnPause);
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay)) << "no pause on the live staff roll";
}

TEST_F(StagePlay, CleaningTheLastDirtyCellStartsTheClear) {
    fillMap(CellClean);
    setCell(15, 14, CellDirty);
    stageMap->prepare(1, 1);
    state_.lives = 1;
    SpawnScoreItem(100, 100, 4);
    SpawnScoreItem(120, 100, 7);
    pass(BtnDecide);  // she starts sweeping
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
    pass(BtnDecide);  // the broom reaches the cell under her feet
    EXPECT_EQ(state_.mode, int(GameMode::StageClearDialog));
    EXPECT_TRUE(soundRequested(SeClear));
    EXPECT_STREQ(player->GetAnim().wanted(), "Victory");
    EXPECT_EQ(state_.itemsSinceMiss, 4) << "floating items are collected at the clear";
    EXPECT_EQ(state_.lives, 2);
}

TEST_F(StagePlay, TheClockIsThePlayersAge) {
    for (int i = 0; i < 10; ++i) pass();
    EXPECT_EQ(player->m_age, 10);
    EXPECT_EQ(state_.modeFrame, 10);
}

}  // namespace

namespace {

// The barrier through the modes: the freeze, then the sweep when play resumes.
class BarrierRun : public StagePlay {
protected:
    // One pass of whatever mode the game is in.
    void anyPass(std::uint32_t held = 0) {
        platform::setInputScript({{1, held}});
        platform::advanceInputScript();
        input_.update(false, 16);
        modeHandler(state_.mode)();
    }
};

TEST_F(BarrierRun, TheBarrierFreezesThenSweepsNearbyBulletsIntoLevelOneItems) {
    player->m_gauge = 1000;
    // Bullets drifting slowly around her, some near (within 70 of her centre), some far.
    const double cx = player->m_x, cy = player->CentreY();
    std::vector<CTama*> near, far;
    for (int i = 0; i < 4; ++i) {
        const double angle = i * 1.5707963267948966;
        near.push_back(addBullet(cx + 50 * std::cos(angle), cy + 50 * std::sin(angle), 0.01, 0));
        far.push_back(addBullet(cx + 150 * std::cos(angle), cy + 150 * std::sin(angle), 0.01, 0));
    }
    anyPass(BtnBomb);
    ASSERT_EQ(state_.mode, int(GameMode::BarrierFreeze));
    const double nearX = near[0]->m_x;
    int freezeFrames = 1;
    while (state_.mode == int(GameMode::BarrierFreeze) && freezeFrames < 100) {
        anyPass();
        ++freezeFrames;
    }
    // The frame that starts the barrier already counts one freeze frame (stage
    // play ends it with the frame count), so play resumes 51 frames later.
    EXPECT_EQ(freezeFrames, 51);
    EXPECT_EQ(near[0]->m_x, nearX) << "nothing moves during the freeze";
    EXPECT_TRUE(soundRequested(SeFreezeEnd));
    anyPass();  // the first barrier frame sweeps
    for (CTama* bullet : near) EXPECT_TRUE(bullet->m_swept);
    for (CTama* bullet : far) EXPECT_FALSE(bullet->m_swept);
    const auto left = items();
    ASSERT_EQ(left.size(), 4u);
    for (CTama* item : left) EXPECT_EQ(item->m_value, 1);
    EXPECT_EQ(state_.lives, 2);
}

}  // namespace
