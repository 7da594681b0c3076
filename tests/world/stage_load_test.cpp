// Loading a stage from a game folder of our own, and the first frame of the
// play field drawn from it (saved to /tmp/world_frame.bmp for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "objects/enemy.h"
#include "platform/draw.h"
#include "platform/timer.h"
#include "support/test_support.h"
#include "world/resources.h"
#include "world/stage_loader.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Version 2, background "stage1.png" of the shipped pictures, a map with a
// clean band, walls and a hidden spot, start (240, 400), one fuzzball record.
std::string stageFile() {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30; ++c) {
            char code = CellDirty;
            if (r >= 10 && r < 14) code = CellClean;
            if (c == 0 || c == 29) code = CellWall;
            if (r == 20 && c == 5) code = CellDirtyHidden;
            bytes += code;
        }
    bytes += char(24);
    bytes += char(40);
    bytes += std::string{0, 10, 30, 0};
    return bytes;
}

class StageLoad : public worldtest::WorldTest {
protected:
    StageLoad() : folder_("stageload") {
        fs::create_directory_symlink(testsupport::dataDir() / "img", folder_ / "img");
        testsupport::writeFile(folder_ / "stage/00.dat", stageFile());
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
        platform::setVirtualClock(true);
        state_.livePlay = true;
        state_.practice = true;  // no dialog
        state_.difficulty = 1;
    }
    ~StageLoad() override { fs::current_path(previous_); }
    testsupport::ScratchFolder folder_;
    fs::path previous_;
};

TEST_F(StageLoad, LoadsTheStageAndDrawsItsFirstFrame) {
    LoadResources(false);
    state_.startStage(0);
    ASSERT_FALSE(state_.fatalErrorRaised);
    EXPECT_EQ(state_.mode, int(GameMode::StageTitle));
    EXPECT_TRUE(state_.stageTitleLoaded);
    EXPECT_FALSE(state_.staffRollStage);
    EXPECT_EQ(state_.stageImagePath, "./img/stage/stage1.png");
    EXPECT_GE(state_.stageImage, 0);
    EXPECT_GE(state_.images.sidePanel, 0);
    EXPECT_EQ(player->m_x, 240);
    EXPECT_EQ(player->m_y, 400);
    EXPECT_EQ(StageBossKind, -1);
    EXPECT_EQ(state_.cleanableCells, 29 * 28);
    EXPECT_EQ(state_.cleanedCells, 4 * 28);
    EXPECT_EQ(stageMap->hiddenSpots[20 * 30 + 5], 1);
    EXPECT_NE(state_.nextExtend, 0);

    // The play field as stage play shows it: background, dirt (faded in), the player, the panel.
    state_.mode = int(GameMode::StagePlay);
    state_.drawThisFrame = true;
    player->m_age = 60;
    stageMap->drawStageBackground();
    const platform::Color cleanGround = platform::screen().row(180)[100];
    const platform::Color dirtyBackground = platform::screen().row(300)[100];
    stageMap->drawDirt();
    player->Draw();
    state_.drawHud(true);
    EXPECT_EQ(platform::screen().row(180)[100], cleanGround);  // row 11 is clean: no dirt over it
    EXPECT_NE(platform::screen().row(300)[100], dirtyBackground);
    EXPECT_TRUE(platform::saveScreenBmp(0, 0, 640, 480, "/tmp/world_frame.bmp"));
}

}  // namespace
