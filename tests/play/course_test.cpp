// The whole course with every boss in place: each of the seven stages at
// each difficulty, Extra included, started from its practice line through
// the real menus and played headless with a sweeping route. The stage must
// run without a fatal error with its boss in the enemy table for the whole
// time (and the Extra intruder wherever she belongs), and a second run from
// the same seed and input must end in the very same world. The staff roll's
// practice line starts too.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

#include "bosses/frizel.h"
#include "bosses/kasrin.h"
#include "bosses/kasrin_last.h"
#include "bosses/kurvela.h"
#include "bosses/moribel.h"
#include "bosses/pelune.h"
#include "bosses/steered_fight.h"
#include "bosses/zenkira.h"
#include "objects/object_tables.h"
#include "world/stage_loader.h"

namespace {

namespace fight = bosstest::fight;

// Passes from the stage title on, about 850 of them in play: every boss is on the field and
// attacking by then. Seventy runs of this make the whole set; raise it once undrawn headless
// passes are cheap.
constexpr int kCoursePasses = 1000;
constexpr int kStaffRollLine = 7;

const char* const kDifficultyNames[] = {"Easy", "Normal", "Hard", "Lunatic", "Extra"};

// The boss each stage file names, by stage index.
const std::type_index kStageBosses[] = {typeid(CKasrin),  typeid(CFrizel),  typeid(CPelune),    typeid(CZenkira),
                                        typeid(CMoribel), typeid(CKurvela), typeid(CKasrinLast)};

struct CourseCase {
    int stage;  // index: 0 is the first stage
    int difficulty;
};

void PrintTo(const CourseCase& c, std::ostream* out) {
    *out << "stage " << c.stage + 1 << " at " << kDifficultyNames[c.difficulty];
}

std::string caseName(const testing::TestParamInfo<CourseCase>& info) {
    return "Stage" + std::to_string(info.param.stage + 1) + kDifficultyNames[info.param.difficulty];
}

struct Watch {
    int playPasses = 0;
    int passesWithoutBoss = 0;
    int passesWithWrongIntruder = 0;
    int wrongStagePasses = 0;
};

bool bossOnStage(std::type_index boss) {
    for (const auto& enemy : enemyTable)
        if (enemy && std::type_index(typeid(*enemy)) == boss) return true;
    return false;
}

// The witch breaks into Extra stages that have no witch of their own: all but the first and the last.
bool intruderBelongs(const CourseCase& c) { return c.difficulty == 4 && c.stage != 0 && c.stage != 6; }

class WholeCourse : public testing::TestWithParam<CourseCase> {};

TEST_P(WholeCourse, EveryStageStartsFromPracticeAndPlaysWithItsBossTheSameTwice) {
    const CourseCase c = GetParam();
    frontend_test::GameFolder folder({"img", "wav", "font", "stage"});
    fight::writePracticePlayer(folder, c.difficulty);

    Watch watch;
    auto observe = [&] {
        if (game->mode != int(GameMode::StagePlay)) return;
        ++watch.playPasses;
        watch.wrongStagePasses += game->stage != c.stage || !game->practice || game->difficulty != c.difficulty;
        watch.passesWithoutBoss += !bossOnStage(kStageBosses[c.stage]);
        watch.passesWithWrongIntruder += (IntruderBoss != nullptr) != intruderBelongs(c);
    };
    const fight::Played first = fight::playPracticeStage(folder, c.stage, kCoursePasses, observe);
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.fatal);
    EXPECT_GT(watch.playPasses, kCoursePasses - 250) << "the practice start reached stage play";
    EXPECT_EQ(watch.wrongStagePasses, 0) << "the practice line's stage at the chosen difficulty";
    EXPECT_EQ(watch.passesWithoutBoss, 0) << "the stage's boss stays in the enemy table";
    EXPECT_EQ(watch.passesWithWrongIntruder, 0);
    EXPECT_TRUE(first.finalMode == int(GameMode::StagePlay) || first.finalMode == int(GameMode::BossEntrance))
        << "the stage still runs: mode " << first.finalMode;

    const Watch firstWatch = watch;
    watch = Watch{};
    const fight::Played second = fight::playPracticeStage(folder, c.stage, kCoursePasses, observe);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.hash, first.hash) << "the same seed and input must give the same world";
    EXPECT_EQ(watch.playPasses, firstWatch.playPasses);
}

std::vector<CourseCase> everyStageAtEveryDifficulty() {
    std::vector<CourseCase> cases;
    for (int difficulty = 0; difficulty <= 4; ++difficulty)
        for (int stage = 0; stage < 7; ++stage) cases.push_back({stage, difficulty});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Course, WholeCourse, testing::ValuesIn(everyStageAtEveryDifficulty()), caseName);

// The eighth line of the practice list plays the staff roll, words flying and no boss.
TEST(WholeCourseStaffRoll, ItsPracticeLineStartsTheStaffRoll) {
    frontend_test::GameFolder folder({"img", "wav", "font", "stage"});
    fight::writePracticePlayer(folder, 1);
    int rollPasses = 0, bulletPeak = 0;
    auto observe = [&] {
        if (game->mode != int(GameMode::StagePlay) || !game->staffRollStage) return;
        ++rollPasses;
        int bullets = 0;
        for (const auto& bullet : bulletTable) bullets += bullet != nullptr;
        bulletPeak = std::max(bulletPeak, bullets);
    };
    const fight::Played played = fight::playPracticeStage(folder, kStaffRollLine, 900, observe);
    ASSERT_EQ(played.status, 0);
    ASSERT_FALSE(played.fatal);
    EXPECT_EQ(game->stage, kStaffRollLine);
    EXPECT_GT(rollPasses, 500);
    EXPECT_GT(bulletPeak, 0) << "the credit words fly";
}

}  // namespace
