// The last witch's fight played headless through the whole game, from the
// seventh stage's practice start at Easy to Lunatic: a sweeping route walks
// the field while she goes round her cycle (the first dash, the series, the
// laser from the edge with its entrance, the magic bullets with her runs,
// the way back), and each fight runs twice from the same seed to the same
// world.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bosses/kasrin_last.h"
#include "objects/bullet.h"
#include "objects/enemy_factory.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "steered_fight.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

constexpr int kHerStage = 6;
constexpr int kPasses = 2700;  // from the stage title: one whole cycle and the start of the next

struct FightCase {
    const char* name;
    int difficulty;
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.name; }

struct Watch {
    std::set<int> states;      // hers, seen in stage-play passes
    int peakBullets = 0;       // bullets alive at once
    bool strongLaser = false;  // her beam, seen from outside the field
    int entrancePasses = 0;    // passes of the boss entrance she opened
    bool seenOutside = false;  // she waited outside the field's edge
};

class LastWitchFight : public testing::TestWithParam<FightCase> {};

TEST_P(LastWitchFight, PlaysHerCycleFromTheStageStartAndRepeatsExactly) {
    const FightCase c = GetParam();
    frontend_test::GameFolder folder({"img", "wav", "font", "stage"});
    fight::writePracticePlayer(folder, c.difficulty);

    Watch watch;
    auto observe = [&watch] {
        const CKasrinLast* witch = nullptr;
        for (const auto& enemy : enemyTable)
            if (auto* found = dynamic_cast<const CKasrinLast*>(enemy.get())) witch = found;
        if (!witch) return;
        if (game->mode == int(GameMode::BossEntrance)) {
            watch.entrancePasses += game->bossEntering == witch;
            return;
        }
        if (game->mode != int(GameMode::StagePlay)) return;
        watch.states.insert(witch->m_state);
        watch.seenOutside = watch.seenOutside || witch->IsOffScreen(0);
        int live = 0;
        for (const auto& bullet : bulletTable) {
            if (!bullet || bullet->m_state != 0) continue;
            ++live;
            watch.strongLaser = watch.strongLaser || dynamic_cast<const CLaser*>(bullet.get());
        }
        watch.peakBullets = std::max(watch.peakBullets, live);
    };

    const fight::Played first = fight::playPracticeStage(folder, kHerStage, kPasses, observe);
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.fatal);
    EXPECT_EQ(game->stage, kHerStage);
    EXPECT_EQ(game->difficulty, c.difficulty);
    EXPECT_EQ(StageBossKind, StageKasrinLast);
    EXPECT_EQ(IntruderBoss, nullptr) << "she is the stage's own witch";
    EXPECT_GT(first.playPasses, kPasses - 400);
    // Her whole cycle, in order, and below Extra never the finale.
    for (int state : {LastPause, LastFirstDash, LastDashSeries, LastEdgeLaser, LastMagicBullets, LastReturn})
        EXPECT_TRUE(watch.states.count(state)) << "state " << state;
    EXPECT_FALSE(watch.states.count(LastFinaleApproach) || watch.states.count(LastFinale));
    EXPECT_TRUE(watch.seenOutside) << "the series leaves her outside the field";
    EXPECT_TRUE(watch.strongLaser);
    EXPECT_GT(watch.entrancePasses, 0) << "the laser opens the boss entrance";
    EXPECT_GT(watch.peakBullets, 20) << "her stars and magic bullets";

    const Watch firstWatch = watch;
    watch = Watch{};
    const fight::Played second = fight::playPracticeStage(folder, kHerStage, kPasses, observe);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.hash, first.hash) << "the same seed and input must give the same world";
    EXPECT_EQ(watch.states, firstWatch.states);
    EXPECT_EQ(watch.peakBullets, firstWatch.peakBullets);
}

INSTANTIATE_TEST_SUITE_P(SeventhStage, LastWitchFight,
                         testing::Values(FightCase{"Easy", 0}, FightCase{"Normal", 1}, FightCase{"Hard", 2},
                                         FightCase{"Lunatic", 3}),
                         [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bosstest
