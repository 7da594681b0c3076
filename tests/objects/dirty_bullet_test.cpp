// Dirt bullets: they fly, land, soil the ground under them and die.
#include <gtest/gtest.h>

#include "objects_fixture.h"

namespace objectstest {
namespace {

// Steps a CDirtyTama by hand and checks its flight, its landing and the floor cells it soils.
// Updates are called directly instead of through UpdateBulletTable, which destroys dead bullets,
// so the pointer can still be read after m_state becomes 1.
class DirtBullet : public ObjectsTest {};

TEST_F(DirtBullet, FliesTwentyFramesThenSoilsTheGroundForTwentyFive) {
    fillMap(CellClean);
    stageMap->prepare(1, 1);
    auto* dirt = new CDirtyTama(100, 100, 2, 0, nullptr);
    AddBullet(dirt);
    EXPECT_STREQ(dirt->GetAnim().wanted(), "Dtama_normal");
    EXPECT_EQ(dirt->m_width, 12);
    int liveUpdates = 0;
    for (int i = 0; i < 100 && dirt->m_state == 0; ++i) {
        dirt->Update();
        if (dirt->m_state == 0) ++liveUpdates;
        if (i == 19) EXPECT_EQ(stageMap->countCells(CellDirty), 0) << "still in the air";
    }
    // 20 updates of flight and 25 on the ground make 45; the last one kills the bullet, so 44
    // leave it alive.
    EXPECT_EQ(liveUpdates, 44);
    EXPECT_EQ(dirt->m_x, 140) << "it stopped where it landed";
    EXPECT_STREQ(dirt->GetAnim().wanted(), "Dtama");
    // The four cells under its feet (140, 106): columns 8 and 9, rows 6 and 5.
    EXPECT_EQ(stageMap->countCells(CellDirty), 4);
    EXPECT_EQ(stageMap->cell(8, 6), CellDirty);
    EXPECT_EQ(stageMap->cell(9, 5), CellDirty);
}

TEST_F(DirtBullet, ResoilsCellsCleanedUnderItWhileItLies) {
    fillMap(CellClean);
    stageMap->prepare(1, 1);
    auto* dirt = new CDirtyTama(100, 100, 0, 0, nullptr);
    AddBullet(dirt);
    // 20 updates in the air plus the first one that soils.
    for (int i = 0; i < 21; ++i) dirt->Update();
    ASSERT_EQ(stageMap->countCells(CellDirty), 4);
    fillMap(CellClean);
    dirt->Update();
    EXPECT_EQ(stageMap->countCells(CellDirty), 4);
}

TEST_F(DirtBullet, DroppedInPlaceLivesWhereAPlainBulletWouldDie) {
    auto* dirt = new CDirtyTama(100, 100, 0, 0, nullptr);
    auto* plain = new CTama(100, 100, 0, 0, nullptr, TamaSmall);
    EXPECT_EQ(dirt->m_state, 0);
    EXPECT_EQ(plain->m_state, 1);
    // Neither bullet was handed to AddBullet, so the test frees them itself.
    delete dirt;
    delete plain;
}

}  // namespace
}  // namespace objectstest
