// Frizel on a stage of her own, played through the game's stage start and
// mode handlers: her freeze waits until the ground is half clean, and then
// comes as her next attack, opened by the boss entrance.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "boss_fixture.h"
#include "boss_stage_fixture.h"
#include "objects/enemy_factory.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/resources.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

constexpr int kCleanRows = 14;  // rows 1-14 start clean: 420 of 870 floor cells, 48 %

// Stage file 01.dat: the second stage's picture, row 0 wall (the loader forces
// it anyway), rows 1-14 clean, the rest dirty; the player starts at (240,
// 440) and Frizel stands at (240, 160).
std::string frizelStageFile() {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage2.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column)
            bytes += char(row == 0 ? CellWall : row <= kCleanRows ? CellClean : CellDirty);
    bytes += char(24);
    bytes += char(44);
    bytes += std::string{char(StageFrizel), 24, 16, 0};
    return bytes;
}

class FrizelStage : public BossStage<BossTest> {
protected:
    FrizelStage() : BossStage("frizelstage", {"img", "wav", "font"}) {
        testsupport::writeFile(folder_ / "stage/01.dat", frizelStageFile());
        // No talk before or after this stage: the stage title comes at once.
        testsupport::writeFile(folder_ / "stage/text.txt", "//stage2\n//break\n//stage2end\n//break\n");
        keepLives_ = false;
        state_.livePlay = true;
        state_.practice = false;
        state_.difficulty = 1;
        state_.lives = 99;  // her bullets may hit the idle player; the run must not end
    }
    CFrizel* frizel() const { return testsupport::findEnemy<CFrizel>(); }
    // Cleans the first `count` cells of row 15, as the player's broom would.
    void cleanRow15(int count) {
        for (int column = 0; column < count; ++column) setCell(column, 15, CellClean);
    }

};

TEST_F(FrizelStage, FreezeComesOnlyOnceTheGroundIsHalfClean) {
    LoadResources(false);
    platform::seedRand(86);
    state_.startStage(1);
    ASSERT_FALSE(state_.fatalErrorRaised);
    ASSERT_EQ(state_.mode, int(GameMode::StageTitle));
    CFrizel* boss = frizel();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(StageBossKind, StageFrizel);
    EXPECT_EQ(boss->m_homeX, 240);
    EXPECT_EQ(boss->m_homeY, 160);
    EXPECT_EQ(state_.cleaningRate(), 48);

    while (state_.mode == int(GameMode::StageTitle)) pass();
    ASSERT_EQ(state_.mode, int(GameMode::StagePlay));

    // Below half: several attacks are chosen, never the freeze.
    std::vector<int> chosen;
    int previousPattern = boss->m_pattern;
    for (int frame = 0; frame < 2500; ++frame) {
        pass();
        ASSERT_EQ(state_.mode, int(GameMode::StagePlay)) << frame;
        ASSERT_EQ(FreezeCounter, 0) << frame;
        ASSERT_NE(boss->m_pattern, FrizelFreeze) << frame;
        if (previousPattern == FrizelWanderingFire && boss->m_pattern != FrizelWanderingFire)
            chosen.push_back(boss->m_pattern);
        previousPattern = boss->m_pattern;
    }
    EXPECT_GE(chosen.size(), 2u);
    EXPECT_LT(state_.cleaningRate(), 50);

    // The player cleans up to exactly half; the stage counts it at the end of the pass.
    cleanRow15(15);  // 435 of 870
    pass();
    ASSERT_EQ(state_.cleaningRate(), 50);

    // Her next choice is the freeze: the entrance comes in the pass that chose it.
    int passesToEntrance = 0;
    previousPattern = boss->m_pattern;
    bool sawOtherChoice = false;
    while (state_.mode == int(GameMode::StagePlay) && passesToEntrance < 2000) {
        pass();
        ++passesToEntrance;
        if (previousPattern == FrizelWanderingFire && boss->m_pattern != FrizelWanderingFire &&
            boss->m_pattern != FrizelFreeze)
            sawOtherChoice = true;
        previousPattern = boss->m_pattern;
    }
    EXPECT_FALSE(sawOtherChoice);
    ASSERT_EQ(state_.mode, int(GameMode::BossEntrance));
    EXPECT_EQ(state_.bossEntering, boss);
    EXPECT_EQ(boss->m_pattern, FrizelFreeze);
    EXPECT_EQ(boss->m_patternTime, 0);

    // The world stands still through the 37 frames of the entrance.
    const double x = boss->m_x;
    int entranceFrames = 0;
    while (state_.mode == int(GameMode::BossEntrance)) {
        pass();
        ++entranceFrames;
        ASSERT_LT(entranceFrames, 100);
    }
    EXPECT_EQ(entranceFrames, 37);
    EXPECT_EQ(boss->m_x, x);
    EXPECT_EQ(state_.bossEntering, nullptr);
    ASSERT_EQ(state_.mode, int(GameMode::StagePlay));

    // Then the freeze itself: bullets fly, and at her frame 170 the counter starts.
    for (int frame = 1; frame <= 170; ++frame) pass();
    EXPECT_EQ(boss->m_patternTime, 170);
    EXPECT_EQ(FreezeCounter, 1);
    int frozen = 0;
    for (auto& slot : bulletTable) frozen += slot && slot->m_state == 0 && slot->m_behavior == FreezeBehavior;
    EXPECT_GT(frozen, 0);
}

}  // namespace
}  // namespace bosstest
