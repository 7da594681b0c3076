// The swordswoman on her own stage, with the shipped stage files, script and
// pictures, played through the game's stage start and mode handlers: her
// talks before and after the stage, and the whole fight from the stage start
// at every difficulty with a sweeping route: it keeps going, she fires, her
// attacks and her phases come as the ground gets clean, the QuickDraw runs
// under slow motion, and the fight plays the same way twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <vector>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/report.h"
#include "objects/enemy_factory.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/dialog.h"
#include "world/resources.h"
#include "world/stage_loader.h"
#include "boss_stage_fixture.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

class ZenkiraStage : public BossStage<ZenkiraTest> {
protected:
    ZenkiraStage() : BossStage("zenkirastage") {
        keepLives_ = false;
        LoadResources(false);
        player->m_invulnerable = false;
        player->m_invulnerableTimer = 0;
    }
    static CZenkira* zenkira() { return testsupport::findEnemy<CZenkira>(); }
};

// --- Her talks ---

TEST_F(ZenkiraStage, HerOpeningTalkShowsHerHerPhantomAndTheBushes) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "Extra" : "Normal");
        state_.livePlay = true;
        state_.practice = false;
        state_.difficulty = extra ? 4 : 1;
        platform::seedRand(3);
        state_.startStage(kBushStage);
        ASSERT_EQ(state_.mode, int(GameMode::StageIntroDialog)) << "her stage has an opening talk";
        CZenkira* boss = zenkira();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(StageBossKind, StageZenkira);
        EXPECT_EQ(IntruderBoss != nullptr, extra) << "at Extra the witch lurks in the garden";
        EXPECT_EQ(reflectorList[0], boss);
        for (const Bush& bush : bushes) EXPECT_TRUE(bush.intact);
        drawQueue.discard();
        boss->Draw();
        EXPECT_EQ(drawQueue.count(), 3 + 2) << "three bushes, she and her phantom";
        drawQueue.discard();
        int lines = 0;
        while (!NextDialogLine()) ++lines;
        EXPECT_GE(lines, 5);
        EXPECT_EQ(int(CurrentDialog().script.size()) > 0, true);
        ResetDialog();
    }
}

TEST_F(ZenkiraStage, HerClosingTalkIsThere) {
    state_.stage = kBushStage;
    EXPECT_TRUE(StartDialog(kBushStage, true, false, false));
    EXPECT_GT(CurrentDialog().script.size(), 4u);
    ResetDialog();
}

TEST_F(ZenkiraStage, TheBushesStandOnWallsThatBecomeDirtToSweep) {
    state_.livePlay = true;
    state_.practice = true;
    state_.difficulty = 1;
    platform::seedRand(3);
    state_.startStage(kBushStage);
    for (const Bush& bush : bushes)
        for (int y = bush.y - 40; y < bush.y; y += 16)
            for (int x = bush.x - 32; x < bush.x + 40; x += 16)
                EXPECT_EQ(stageMap->cell(x / 16, y / 16), CellWall) << x << " " << y;
    const int floor = state_.cleanableCells;
    CZenkira* boss = zenkira();
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < kBushCount; ++i) BushCut(i, 100, bushes[std::size_t(i)].y - 10, 400, 0);
    EXPECT_EQ(state_.cleanableCells, floor + 3 * 15);
}

// --- The fight ---

// The sweeping route: broom down all the time, round and round the lower field.
std::vector<platform::ScriptStep> sweepingRoute() {
    constexpr std::uint32_t kZ = 0x10, kDown = 0x01, kLeft = 0x02, kRight = 0x04, kUp = 0x08;
    std::vector<platform::ScriptStep> steps;
    for (int lap = 0; lap < 40; ++lap) {
        steps.push_back({90, kZ | kLeft});
        steps.push_back({25, kZ | kUp});
        steps.push_back({170, kZ | kRight});
        steps.push_back({25, kZ | kUp});
        steps.push_back({170, kZ | kLeft});
        steps.push_back({50, kZ | kDown});
        steps.push_back({80, kZ | kRight});
        steps.push_back({10, kZ | kDown});
    }
    return steps;
}

struct FightRecord {
    std::uint64_t hash = 0;
    std::set<int> states;        // her states seen
    std::set<int> doubleStates;  // her double's
    int topPhase = 0;
    int mostBullets = 0;         // live bullets at the busiest pass
    int slowPasses = 0;          // passes in slow motion
    int entrances = 0;           // passes that began a boss entrance
    int quickDraws = 0;          // dashes across the field
    int intruderDashes = 0;      // passes the Extra intruder spent dashing
};

class ZenkiraFight : public ZenkiraStage, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kPasses = 6000;

    // The counters a run leaves in the game state that the next stage start keeps.
    void freshRun() {
        state_.setScore(0);
        state_.hiScore = 0;
        state_.lives = 99;  // hits must not end the fight
        state_.pointItems = 0;
        state_.continuesUsed = 0;
        state_.sweepHitCounts = {};
        state_.subState = 0;
        state_.subFrame = 0;
        player->m_gauge = 0;
    }
    // The player's broom, quicker: cleans cells from the top until the rate is reached.
    void cleanUpTo(int rate) {
        for (int cell = 0; cell < 900 && state_.cleaningRate() < rate; ++cell) {
            if (stageMap->cells[std::size_t(cell)] == CellDirty) stageMap->cells[std::size_t(cell)] = CellClean;
            state_.updateCleaning();
        }
    }
    FightRecord fight(int difficulty) {
        freshRun();
        state_.livePlay = true;
        state_.practice = true;  // no talk: straight to the stage title
        state_.difficulty = difficulty;
        platform::setInputScript(sweepingRoute());
        platform::seedRand(20261216);
        state_.startStage(kBushStage);
        FightRecord record;
        CZenkira* boss = zenkira();
        if (!boss) {
            ADD_FAILURE() << "no Zenkira on her stage";
            return record;
        }
        int playFrames = 0;
        for (int i = 0; i < kPasses; ++i) {
            const int modeBefore = state_.mode;
            const int stateBefore = boss->m_state;
            pass(i % 100 == 99);
            if (HasFatalFailure()) return record;
            EXPECT_TRUE(state_.mode == int(GameMode::StageTitle) || state_.mode == int(GameMode::StagePlay) ||
                        state_.mode == int(GameMode::BossEntrance))
                << "pass " << i << " mode " << state_.mode;
            record.entrances += modeBefore == int(GameMode::StagePlay) && state_.mode == int(GameMode::BossEntrance);
            if (state_.mode != int(GameMode::StagePlay)) continue;
            record.slowPasses += state_.slowMotion;
            if (!state_.updateTick) continue;
            ++playFrames;
            if (playFrames == 700) cleanUpTo(45);
            if (playFrames == 1300) cleanUpTo(75);
            record.states.insert(boss->m_state);
            record.quickDraws += stateBefore == ZenkiraQuickDraw && boss->m_state == ZenkiraCut;
            record.topPhase = std::max(record.topPhase, boss->Phase());
            if (boss->Phase() == PhantomDouble) record.doubleStates.insert(boss->m_phantom.m_state);
            record.mostBullets = std::max(record.mostBullets, LiveBulletCount());
            if (IntruderBoss) record.intruderDashes += IntruderBoss->m_state == IntruderDashing;
        }
        record.hash = SimulationStateHash();
        return record;
    }
};

TEST_P(ZenkiraFight, FromTheStageStartWithASweepingRoute) {
    const int difficulty = GetParam();
    const FightRecord first = fight(difficulty);
    ASSERT_FALSE(HasFatalFailure());
    const FightRecord second = fight(difficulty);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first.hash, second.hash) << "the same fight twice";
    EXPECT_EQ(first.states, second.states);
    EXPECT_EQ(first.slowPasses, second.slowPasses);

    EXPECT_GT(first.mostBullets, 30) << "bullets fly";
    EXPECT_TRUE(first.states.count(ZenkiraRings)) << "her first attack";
    EXPECT_TRUE(first.states.count(ZenkiraSwordFan) || first.states.count(ZenkiraSeedLine));
    EXPECT_TRUE(first.states.count(ZenkiraToEdge));
    EXPECT_EQ(first.topPhase, PhantomDouble) << "at 75 % the phantom becomes her double";
    EXPECT_TRUE(first.states.count(ZenkiraTransform));
    EXPECT_GE(first.doubleStates.size(), 2u) << "the double fights too";
    EXPECT_GE(first.entrances, 1);
    if (difficulty >= 1) {
        EXPECT_GE(first.quickDraws, 1) << "enough bullets on the player's line for a QuickDraw";
    }
    EXPECT_GE(first.slowPasses, first.quickDraws * 9 * 5) << "each QuickDraw stance is slowed";
    if (difficulty == 4) {
        EXPECT_GT(first.intruderDashes, 0) << "the witch breaks into the garden";
    }
}

INSTANTIATE_TEST_SUITE_P(EasyToExtra, ZenkiraFight, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace bosstest
