// The stage loader and the Extra intruder: she joins every Extra stage that
// has no witch of its own (and is not a special stage) as the IntruderBoss,
// off the field, when the enemy table has room for her.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>

#include "bosses/frizel.h"
#include "bosses/kasrin_last.h"
#include "bosses/kurvela.h"
#include "bosses/moribel.h"
#include "bosses/pelune.h"
#include "bosses/zenkira.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/kedama.h"
#include "platform/timer.h"
#include "world/resources.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;

// A small stage: the first stage's picture, all dirty, then the records.
std::string stageWith(const std::string& records) {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    bytes += std::string(900, char(CellDirty));
    bytes += char(24);
    bytes += char(44);
    return bytes + records;
}

std::string fuzzballs(int count) {
    std::string records;
    for (int i = 0; i < count; ++i) records += std::string{char(StageKedama), char(4 + 5 * i), 20, 0};
    return records;
}

class KasrinStageLoad : public KasrinTest {
protected:
    KasrinStageLoad() : folder_("kasrinload") {
        fs::create_directory_symlink(testsupport::dataDir() / "img", folder_ / "img");
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
        platform::setVirtualClock(true);
        state_.livePlay = true;
        state_.practice = true;  // no dialog
        LoadResources(false);
    }
    ~KasrinStageLoad() override { fs::current_path(previous_); }
    void load(const std::string& records, int difficulty, bool special = false) {
        testsupport::writeFile(folder_ / (special ? "ver1_10/stage/00.dat" : "stage/00.dat"), stageWith(records));
        state_.difficulty = difficulty;
        state_.specialMode = special;
        state_.startStage(0);
        ASSERT_FALSE(state_.fatalErrorRaised);
    }
    testsupport::ScratchFolder folder_;
    fs::path previous_;
};

struct LoadCase {
    const char* name;
    std::string records;
    int difficulty;
    bool special;
    int intruderSlot;  // -1: no intruder
};

TEST_F(KasrinStageLoad, TheIntruderJoinsExtraStagesWithoutAWitchWhenThereIsRoom) {
    const std::string kasrin = {char(StageKasrin), 24, 30, 1, '2'};
    const std::string lastKasrin = {char(StageKasrinLast), 24, 12, 2, '1', '3'};
    const LoadCase cases[] = {
        {"Extra, one fuzzball", fuzzballs(1), 4, false, 1},
        {"Normal", fuzzballs(1), 1, false, -1},
        {"Lunatic", fuzzballs(1), 3, false, -1},
        {"Extra with her own witch", fuzzballs(1) + kasrin, 4, false, -1},
        {"Extra with the last witch", lastKasrin + fuzzballs(2), 4, false, -1},
        {"Extra, seven fuzzballs", fuzzballs(7), 4, false, 7},
        {"Extra, a full table", fuzzballs(8), 4, false, -1},
        {"a special stage", fuzzballs(1), 4, true, -1},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.records, c.difficulty, c.special);
        if (c.intruderSlot < 0) {
            EXPECT_EQ(IntruderBoss, nullptr);
            // (The last witch derives from the intruder's class but is no intruder.)
            for (auto& slot : enemyTable) {
                if (dynamic_cast<CKasrinLast*>(slot.get())) continue;
                EXPECT_EQ(dynamic_cast<CKasrinEx*>(slot.get()), nullptr);
            }
            continue;
        }
        ASSERT_NE(IntruderBoss, nullptr);
        EXPECT_EQ(enemyTable[std::size_t(c.intruderSlot)].get(), IntruderBoss);
        EXPECT_EQ(IntruderBoss->m_x, -100);
        EXPECT_EQ(IntruderBoss->m_y, -100);
        EXPECT_EQ(IntruderBoss->m_state, IntruderWaiting);
        EXPECT_EQ(EnemyCount(), c.intruderSlot + 1);
    }
}

TEST_F(KasrinStageLoad, TheNextStageForgetsTheIntruderOfTheLastOne) {
    load(fuzzballs(1), 4);
    ASSERT_NE(IntruderBoss, nullptr);
    load(fuzzballs(1), 1);
    EXPECT_EQ(IntruderBoss, nullptr) << "the old intruder was destroyed with the enemy table";
    load(fuzzballs(1), 4);
    ASSERT_NE(IntruderBoss, nullptr);
    EXPECT_EQ(IntruderBoss->DoorBreakTime(), 0);
}

TEST_F(KasrinStageLoad, OnTheFirstStageSheIsTheBoss) {
    load(fuzzballs(2) + std::string{char(StageKasrin), 24, 12, 1, '2'}, 2);
    EXPECT_EQ(StageBossKind, StageKasrin);
    auto* kasrin = dynamic_cast<CKasrin*>(enemyTable[2].get());
    ASSERT_NE(kasrin, nullptr);
    EXPECT_EQ(dynamic_cast<CKasrinEx*>(kasrin), nullptr);
    EXPECT_EQ(kasrin->m_x, 240);
    EXPECT_EQ(kasrin->m_y, 120);
    EXPECT_EQ(kasrin->m_circleCount, 3);
}

TEST_F(KasrinStageLoad, TheLastWitchRecordPlacesTheLastBossWithItsText) {
    load(fuzzballs(2) + std::string{char(StageKasrinLast), 24, 15, 2, '-', '1'}, 4);
    EXPECT_EQ(StageBossKind, StageKasrinLast);
    auto* witch = dynamic_cast<CKasrinLast*>(enemyTable[2].get());
    ASSERT_NE(witch, nullptr);
    EXPECT_EQ(witch->m_x, 240);
    EXPECT_EQ(witch->m_y, 150);
    EXPECT_EQ(witch->m_pairSide, -1);
    EXPECT_EQ(witch->m_circleCount, 8);  // Extra: 7 + 1
    EXPECT_EQ(IntruderBoss, nullptr);
    EXPECT_EQ(EnemyCount(), 3);
}

// No record type of the format is left out any more: each places its own class, in file
// order, and the last boss record names the stage's boss.
TEST_F(KasrinStageLoad, EveryRecordTypeOfTheFormatPlacesItsOwnClass) {
    const std::type_index classes[] = {typeid(CKedama),  typeid(CPelune),  typeid(CFrizel),  typeid(CKasrin),
                                       typeid(CMoribel), typeid(CZenkira), typeid(CKurvela), typeid(CKasrinLast)};
    std::string records;
    for (int type = 0; type <= kLastStageObjectType; ++type)
        records += std::string{char(type), char(4 + 5 * type), 20, 1, '1'};
    load(records, 1);
    ASSERT_EQ(EnemyCount(), kLastStageObjectType + 1);
    for (int type = 0; type <= kLastStageObjectType; ++type) {
        SCOPED_TRACE(type);
        const CEnemy* enemy = enemyTable[std::size_t(type)].get();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(std::type_index(typeid(*enemy)), classes[type]);
        EXPECT_EQ(enemy->m_x, 10 * (4 + 5 * type));
    }
    EXPECT_EQ(StageBossKind, StageKasrinLast);
}

TEST_F(KasrinStageLoad, ATypeBeyondTheFormatEndsTheList) {
    load(fuzzballs(1) + std::string{char(kLastStageObjectType + 1), 24, 20, 0} + fuzzballs(2), 1);
    EXPECT_EQ(EnemyCount(), 1);
    EXPECT_EQ(StageBossKind, -1);
}

// Frizel's freeze holds every freezing bullet while its counter is positive; a
// stage that ends mid-freeze must not leave the next stage's stars held still.
TEST_F(KasrinStageLoad, AStageStartEndsAFreezeLeftOverFromTheLastStage) {
    FreezeCounter = 40;
    load(fuzzballs(1), 1);
    EXPECT_EQ(FreezeCounter, 0);
}

}  // namespace
}  // namespace bosstest
