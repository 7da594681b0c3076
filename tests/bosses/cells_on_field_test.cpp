// What the player sees of the bosses: over a fight on each boss's own stage,
// from its practice start at every difficulty, every boss, half-phantom,
// double and familiar that is on the field shows its whole sprite cell (the cell as drawn,
// its bob included); only the dashes that leave the field on purpose may take
// it past an edge. The ground is cleaned along the way so that the later
// attacks, the phantom's barrage and the double come too.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "bosses/kurvela.h"
#include "bosses/moribel.h"
#include "bosses/zenkira.h"
#include "objects/bullet.h"
#include "objects/object_tables.h"
#include "steered_fight.h"
#include "world/stage_map.h"
#include "world/state_probe.h"

namespace bosstest {
namespace {

constexpr int kPasses = 6000;
const char* const kDifficultyNames[] = {"Easy", "Normal", "Hard", "Lunatic", "Extra"};

struct CellCase {
    const char* boss;
    int stage;  // the practice line: the stage index
    int difficulty;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.boss << " at " << kDifficultyNames[c.difficulty]; }

// The swordswoman's and her double's walks out of the field and their wait outside.
bool leavesOnPurpose(const CZenkiraBase& who) {
    return who.m_state == ZenkiraOutAndBack || who.m_state == ZenkiraPairDash;
}

struct CellWatch {
    int looks = 0;            // cells looked at
    int offField = 0;         // of which not wholly on the field
    std::string firstOff;     // the first of those, described
    std::set<int> states;     // the boss's states seen
    bool barrage = false;     // the phantom fired from its barrage point
    bool double_ = false;     // the phantom became her double
    int familiars = 0;        // passes with Moribel's familiars out

    void look(const CGameObject& who, const char* what) {
        ++looks;
        const SpriteBox box = DrawnCell(who);
        if (box.left >= 0 && box.top >= 0 && box.right <= 480 && box.bottom <= 480) return;
        if (offField++ > 0) return;
        std::ostringstream text;
        text << what << " in state " << who.m_state << " at look " << looks << ": cell " << box.left << ","
             << box.top << " to " << box.right << "," << box.bottom;
        firstOff = text.str();
    }
};

bool isFamiliar(const CTama& bullet) {
    return bullet.m_behavior == moribel::FamiliarFan || bullet.m_behavior == moribel::FamiliarScatter ||
           bullet.m_behavior == moribel::FamiliarSpiral || bullet.m_behavior == moribel::FamiliarVolley<true> ||
           bullet.m_behavior == moribel::FamiliarVolley<false>;
}

// Cleans dirty cells from the top left until the rate is reached, as a quicker broom would.
void cleanUpTo(int rate) {
    for (std::size_t i = 0; i < stageMap->cells.size() && game->cleaningRate() < rate; ++i) {
        if (stageMap->cells[i] != CellDirty) continue;
        stageMap->cells[i] = CellClean;
        game->updateCleaning();
    }
}

class CellsOnField : public testing::TestWithParam<CellCase> {};

TEST_P(CellsOnField, EveryBossPhantomAndDoubleShowsItsWholeCell) {
    const CellCase c = GetParam();
    frontend_test::GameFolder folder({"img", "wav", "font", "stage"});
    fight::writePracticePlayer(folder, c.difficulty);

    CellWatch watch;
    int playPasses = 0;
    auto observe = [&] {
        if (game->mode != int(GameMode::StagePlay)) return;
        ++playPasses;
        if (playPasses == 1500) cleanUpTo(45);
        if (playPasses == 3000) cleanUpTo(75);
        for (const auto& enemy : enemyTable) {
            if (auto* moribel = dynamic_cast<const CMoribel*>(enemy.get())) {
                watch.states.insert(moribel->m_state);
                watch.look(*moribel, "Moribel");
                bool familiarsOut = false;
                for (const auto& bullet : bulletTable) {
                    if (!bullet || bullet->m_state != 0 || !isFamiliar(*bullet)) continue;
                    familiarsOut = true;
                    watch.look(*bullet, "a familiar");
                }
                watch.familiars += familiarsOut;
            } else if (auto* kurvela = dynamic_cast<const CKurvela*>(enemy.get())) {
                watch.states.insert(kurvela->m_state);
                watch.look(*kurvela, "Kurvela");
            } else if (auto* zenkira = dynamic_cast<const CZenkira*>(enemy.get())) {
                watch.states.insert(zenkira->m_state);
                if (!leavesOnPurpose(*zenkira)) watch.look(*zenkira, "Zenkira");
                const CHanYuurei& phantom = zenkira->m_phantom;
                watch.barrage = watch.barrage || (phantom.m_mode == PhantomAttacking && phantom.m_state == 2);
                watch.double_ = watch.double_ || phantom.m_mode == PhantomDouble;
                if (phantom.m_mode != PhantomDouble) watch.look(phantom, "the half-phantom");
                else if (!leavesOnPurpose(phantom)) watch.look(phantom, "the double");
            }
        }
    };
    const fight::Played played = fight::playPracticeStage(folder, c.stage, kPasses, observe);
    ASSERT_EQ(played.status, 0);
    ASSERT_FALSE(played.fatal);
    EXPECT_GT(playPasses, kPasses - 500) << "the fight ran";
    EXPECT_GT(watch.looks, kPasses - 500);
    EXPECT_EQ(watch.offField, 0) << watch.offField << " cells partly off the field; the first: " << watch.firstOff;
    EXPECT_GE(watch.states.size(), 4u) << "she went through several attacks";
    if (std::string(c.boss) == "Moribel" && c.difficulty == 4) {
        EXPECT_GT(watch.familiars, 0) << "her familiars came";
    }
    if (std::string(c.boss) == "Zenkira") {
        EXPECT_TRUE(watch.double_) << "the phantom took her shape";
        EXPECT_TRUE(watch.barrage) << "the phantom flew up to its barrage point and fired";
    }
}

std::vector<CellCase> everyDifficulty() {
    std::vector<CellCase> cases;
    for (int difficulty = 0; difficulty <= 4; ++difficulty) {
        cases.push_back({"Moribel", 4, difficulty});
        cases.push_back({"Zenkira", 3, difficulty});
        cases.push_back({"Kurvela", 5, difficulty});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bosses, CellsOnField, testing::ValuesIn(everyDifficulty()),
                         [](const testing::TestParamInfo<CellCase>& info) {
                             return std::string(info.param.boss) + kDifficultyNames[info.param.difficulty];
                         });

}  // namespace
}  // namespace bosstest
