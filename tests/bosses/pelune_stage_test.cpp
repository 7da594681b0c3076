// Pelune on her own stage, with the shipped stage files, script and pictures,
// played through the game's stage start and mode handlers: her opening talk
// shows her only late, and the whole fight from the stage start on every
// difficulty, with a sweeping route, keeps going, fires, brings out her
// attacks as the ground gets clean, and plays the same way twice.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <vector>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/report.h"
#include "objects/enemy_factory.h"
#include "boss_stage_fixture.h"
#include "pelune_fixture.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/dialog.h"
#include "world/resources.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

constexpr int kHerStage = 2;  // the third stage: the shrine with the sliding door

class PeluneStage : public BossStage<PeluneTest> {
protected:
    PeluneStage() : BossStage("pelunestage") {
        keepLives_ = false;
        LoadResources(false);
    }
    static CPelune* pelune() { return testsupport::findEnemy<CPelune>(); }
};

// --- The opening talk ---

TEST_F(PeluneStage, HerOpeningTalkShowsHerAndHerDollsOnlyFromItsEleventhLine) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "Extra" : "Normal");
        state_.livePlay = true;
        state_.practice = false;
        state_.difficulty = extra ? 4 : 1;
        platform::seedRand(3);
        state_.startStage(kHerStage);
        ASSERT_EQ(state_.mode, int(GameMode::StageIntroDialog)) << "her stage has an opening talk";
        CPelune* boss = pelune();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(StageBossKind, StagePelune);
        EXPECT_EQ(boss->m_dollCount, extra ? 8 : 7);
        int hiddenMessages = 0, shownMessages = 0;
        bool ended = false;
        while (!ended) {
            drawQueue.discard();
            boss->Draw();
            const bool shown = drawQueue.count() > 0;
            EXPECT_EQ(shown, DialogLinesRead() > 10) << DialogLinesRead();
            if (shown) {
                EXPECT_EQ(drawQueue.count(), 1 + boss->m_dollCount) << "she and every doll";
            }
            (shown ? shownMessages : hiddenMessages) += 1;
            ended = NextDialogLine();
        }
        drawQueue.discard();
        EXPECT_GE(hiddenMessages, 4) << "she speaks from hiding first";
        EXPECT_GE(shownMessages, 1) << "and steps out before the talk ends";
        EXPECT_EQ(int(CurrentDialog().script.size()), extra ? 14 : 12) << "the Extra lines come in Extra play";
        ResetDialog();
    }
}

TEST_F(PeluneStage, HerClosingTalkIsThere) {
    state_.stage = kHerStage;
    EXPECT_TRUE(StartDialog(kHerStage, true, false, false));
    EXPECT_GT(CurrentDialog().script.size(), 4u);
    ResetDialog();
}

TEST_F(PeluneStage, UnderTheStageTitleSheShowsWithoutHerDolls) {
    state_.livePlay = true;
    state_.practice = true;
    state_.difficulty = 3;
    platform::seedRand(3);
    state_.startStage(kHerStage);
    ASSERT_EQ(state_.mode, int(GameMode::StageTitle));
    drawQueue.discard();
    pelune()->Draw();
    EXPECT_EQ(drawQueue.count(), 1);
    drawQueue.discard();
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
    std::set<int> patterns;       // her attacks seen
    int mostBullets = 0;          // live bullets at the busiest pass
    int entrances = 0;            // passes that began a boss entrance
    bool sightDollOut = true;     // the sight doll was out and in its box whenever she played
    int dollCount = 0;
    bool intruder = false;        // the witch was on the stage
};

class PeluneFight : public PeluneStage, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kPasses = 3000;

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
        platform::seedRand(20261215);
        state_.startStage(kHerStage);
        FightRecord record;
        CPelune* boss = pelune();
        if (!boss) {
            ADD_FAILURE() << "no Pelune on her stage";
            return record;
        }
        record.dollCount = boss->m_dollCount;
        record.intruder = IntruderBoss != nullptr;
        int playFrames = 0;
        for (int i = 0; i < kPasses; ++i) {
            const int modeBefore = state_.mode;
            pass(i % 100 == 99);
            if (HasFatalFailure()) return record;
            EXPECT_TRUE(state_.mode == int(GameMode::StageTitle) || state_.mode == int(GameMode::StagePlay) ||
                        state_.mode == int(GameMode::BossEntrance))
                << "pass " << i << " mode " << state_.mode;
            record.entrances += modeBefore == int(GameMode::StagePlay) && state_.mode == int(GameMode::BossEntrance);
            if (state_.mode != int(GameMode::StagePlay)) continue;
            ++playFrames;
            if (playFrames == 900) cleanUpTo(35);
            if (playFrames == 1500) cleanUpTo(55);
            if (playFrames == 2100) cleanUpTo(75);
            record.patterns.insert(boss->m_state);
            record.mostBullets = std::max(record.mostBullets, LiveBulletCount());
            const CDoll& sight = boss->m_sightDoll;
            if (boss->m_age == 0) continue;  // the pass that entered play ran no world frame
            record.sightDollOut &= boss->SightDollActive() && sight.m_x >= 170 && sight.m_x <= 230 &&
                                   sight.m_y >= 120 && sight.m_y <= 140;
        }
        record.hash = SimulationStateHash();
        return record;
    }
};

TEST_P(PeluneFight, FromTheStageStartWithASweepingRoute) {
    const int difficulty = GetParam();
    const FightRecord first = fight(difficulty);
    ASSERT_FALSE(HasFatalFailure());
    const FightRecord second = fight(difficulty);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first.hash, second.hash) << "the same fight twice";
    EXPECT_EQ(first.patterns, second.patterns);

    constexpr std::array<int, 5> kDolls = {5, 7, 8, 10, 8};  // her stage's "7" and the difficulty's share
    EXPECT_EQ(first.dollCount, kDolls[std::size_t(difficulty)]);
    EXPECT_GT(first.mostBullets, 10) << "bullets fly";
    EXPECT_TRUE(first.sightDollOut) << "the sight doll idles behind the window all along";
    // The three doll attacks, the bombing once the ground is 30 % clean and the
    // ring burst (with its entrance) once it is half clean.
    int dollAttacks = 0;
    for (int pattern : {int(PeluneDollsToPlayer), int(PeluneAimedShots), int(PeluneOutwardFire)})
        dollAttacks += first.patterns.count(pattern) ? 1 : 0;
    EXPECT_GE(dollAttacks, 2);
    EXPECT_TRUE(first.patterns.count(PeluneShrink) && first.patterns.count(PeluneBombing));
    EXPECT_TRUE(first.patterns.count(PeluneRingBurst));
    EXPECT_GE(first.entrances, 1);
    // On Extra the witch breaks in, and at 70 % Pelune calls her for a visit.
    EXPECT_EQ(first.patterns.count(PeluneIntruderVisit), difficulty == 4 ? 1u : 0u);
    EXPECT_EQ(first.intruder, difficulty == 4);
}

INSTANTIATE_TEST_SUITE_P(EasyToExtra, PeluneFight, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace bosstest
