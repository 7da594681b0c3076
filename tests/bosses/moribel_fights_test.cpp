// The magician's fight played headless through the whole game from the title
// on her own stage, at every difficulty: a sweeping route walks the field,
// she rests and attacks, her announced attacks open the boss entrance; each
// fight runs twice from the same seed and must end in the same state. (Her
// call to the intruder, which needs a cleaner ground, is looked at on her
// real stage in moribel_look_test.cpp.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bosses/kasrin_ex.h"
#include "bosses/moribel.h"
#include "objects/bullet.h"
#include "objects/laser.h"
#include "objects/mercury_poison.h"
#include "objects/non_directional.h"
#include "objects/object_tables.h"
#include "steered_fight.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

constexpr int kPasses = 2400;

struct FightCase {
    const char* name;
    int difficulty;
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.name; }

struct Watch {
    int peakBullets = 0;           // bullets alive at once
    std::set<int> states;          // hers, seen at the start of stage-play passes
    int entrancePasses = 0;        // passes in the boss entrance while she poses
    bool circlesSeen = false;      // her turning magic circles
    bool intruderAdded = false;
    std::set<int> intruderStates;
};

class MoribelFight : public testing::TestWithParam<FightCase> {};

TEST_P(MoribelFight, PlaysFromTheStageStartWithoutErrorFiresAndRepeatsExactly) {
    const FightCase c = GetParam();
    const bool extra = c.difficulty == 4;
    frontend_test::GameFolder folder({"img", "wav", "font"});
    folder.writeFile("stage/00.dat", testsupport::readFile(testsupport::dataDir() / "stage" / "04.dat"));
    folder.writeFile("stage/text.txt", "//stage1\n//break\n//stage1end\n//break\n");
    folder.writeConfig(static_cast<signed char>(extra ? 1 : c.difficulty));
    if (extra) folder.writeProgress({7});  // Easy played through: the Extra course is open

    Watch watch;
    auto observe = [&watch] {
        const CMoribel* boss = nullptr;
        for (const auto& enemy : enemyTable) {
            if (auto* found = dynamic_cast<const CMoribel*>(enemy.get())) boss = found;
            if (auto* intruder = dynamic_cast<const CKasrinEx*>(enemy.get())) {
                watch.intruderAdded = watch.intruderAdded || intruder == IntruderBoss;
                watch.intruderStates.insert(intruder->m_state);
            }
        }
        if (!boss) return;
        if (game->mode == int(GameMode::BossEntrance)) {
            watch.entrancePasses += game->bossEntering == boss && boss->m_state == MoribelPose;
            return;
        }
        watch.states.insert(boss->m_state);
        int live = 0;
        for (const auto& bullet : bulletTable) {
            if (!bullet || bullet->m_state != 0) continue;
            ++live;
            watch.circlesSeen = watch.circlesSeen || dynamic_cast<const CNon_Directional*>(bullet.get());
        }
        watch.peakBullets = std::max(watch.peakBullets, live);
    };

    // The pilot finds its way from wherever the title's cursor was left, so both runs take
    // the very same path whatever ran before in this program.
    const fight::Played first = fight::playFirstStage(folder, extra, kPasses, false, observe);
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.fatal);
    EXPECT_EQ(game->difficulty, c.difficulty);
    EXPECT_EQ(first.finalMode, int(GameMode::StagePlay));
    EXPECT_GT(first.playPasses, kPasses - 400);
    EXPECT_GT(watch.peakBullets, 20) << "her bullets appear";
    EXPECT_TRUE(watch.circlesSeen) << "the rest's magic circles";
    EXPECT_TRUE(watch.states.count(MoribelRest));
    EXPECT_GE(watch.states.size(), 3u) << "rest, and at least one attack";
    // Her stage starts three quarters clean: the first choice is the announced blooms
    // (below Extra) or the fountain (Extra), both opened by the boss entrance.
    EXPECT_TRUE(watch.states.count(MoribelPose));
    EXPECT_TRUE(watch.states.count(extra ? MoribelFountain : MoribelBlooms));
    EXPECT_GT(watch.entrancePasses, 30) << "the pose opened the boss entrance";
    if (extra) {
        // Played as a first stage, Extra starts it all dirty and the route keeps it dirtier than
        // 40 %: the intruder, who on this stage only comes when called, never leaves her wait.
        EXPECT_TRUE(watch.intruderAdded);
        EXPECT_EQ(watch.intruderStates, std::set<int>{IntruderWaiting});
        EXPECT_FALSE(watch.states.count(MoribelSpirals) || watch.states.count(MoribelBlooms));
    } else {
        EXPECT_FALSE(watch.intruderAdded);
        EXPECT_FALSE(watch.states.count(MoribelFountain) || watch.states.count(MoribelToTheTop));
    }

    const Watch firstWatch = watch;
    watch = Watch{};
    const fight::Played second = fight::playFirstStage(folder, extra, kPasses, false, observe);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.hash, first.hash) << "the same seed and input must give the same world";
    EXPECT_EQ(watch.peakBullets, firstWatch.peakBullets);
    EXPECT_EQ(watch.states, firstWatch.states);
}

INSTANTIATE_TEST_SUITE_P(Stage, MoribelFight,
                         testing::Values(FightCase{"Easy", 0}, FightCase{"Normal", 1}, FightCase{"Hard", 2},
                                         FightCase{"Lunatic", 3}, FightCase{"Extra", 4}),
                         [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bosstest
