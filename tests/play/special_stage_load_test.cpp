// Loading a special stage as the extras screen starts it: the file comes from
// the special folder, the ground of the peaceful cleaning starts all dirty,
// no intruder breaks in, and the frame rate is measured afresh.
#include <gtest/gtest.h>

#include <filesystem>

#include "objects/object_tables.h"
#include "platform/timer.h"
#include "support/test_support.h"
#include "world/resources.h"
#include "world/stage_loader.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// A stage with half its floor clean and the player at (startX, 240).
std::string halfCleanStage(int startX) {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column)
            bytes += char(row == 0 || column == 0 || column == 29 ? CellWall : row < 15 ? CellClean : CellDirty);
    bytes += char(startX / 10);
    bytes += char(24);
    return bytes;
}

class SpecialStageLoad : public worldtest::WorldTest {
protected:
    SpecialStageLoad() : folder_("specialload") {
        fs::create_directory_symlink(testsupport::dataDir() / "img", folder_ / "img");
        testsupport::writeFile(folder_ / "stage/00.dat", halfCleanStage(100));
        testsupport::writeFile(folder_ / "ver1_10/stage/00.dat", halfCleanStage(200));
        testsupport::writeFile(folder_ / "ver1_10/stage/03.dat", halfCleanStage(300));
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
        platform::setVirtualClock(true);
        LoadResources(false);
        // As the extras screen and the recording leave the game state.
        state_.livePlay = true;
        state_.practice = true;
        state_.specialMode = true;
        state_.difficulty = 4;
    }
    ~SpecialStageLoad() override { fs::current_path(previous_); }

    testsupport::ScratchFolder folder_;
    fs::path previous_;
};

TEST_F(SpecialStageLoad, ThePeacefulCleaningComesFromTheSpecialFolderAllDirty) {
    state_.fps = 57;
    state_.startStage(0);
    ASSERT_FALSE(state_.fatalErrorRaised);
    EXPECT_EQ(player->m_x, 200) << "./ver1_10/stage/00.dat, not ./stage/00.dat";
    EXPECT_EQ(state_.cleanableCells, 29 * 28);
    EXPECT_EQ(state_.cleanedCells, 0) << "every clean cell of the first stage turns dirty at Extra";
    EXPECT_EQ(EnemyCount(), 0) << "no intruder in a special stage";
    EXPECT_EQ(state_.mode, int(GameMode::StageTitle)) << "no dialog before a special stage";
    EXPECT_FALSE(state_.staffRollStage);
    EXPECT_EQ(state_.fps, 0) << "the frame rate is measured afresh for every stage";
}

TEST_F(SpecialStageLoad, ALaterSpecialStageKeepsItsCleanGround) {
    state_.startStage(3);
    ASSERT_FALSE(state_.fatalErrorRaised);
    EXPECT_EQ(player->m_x, 300);
    EXPECT_EQ(state_.cleanedCells, 14 * 28);
    EXPECT_EQ(EnemyCount(), 0);
    EXPECT_TRUE(state_.stageTitleLoaded) << "a special stage shows a stage title";
}

}  // namespace
