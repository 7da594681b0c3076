// Loading the staff-roll stage: stage 7 of a run and special stage 1 set the
// roll up (every credit word in the bullet table, no stage title);
// another special stage does not.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/sound.h"
#include "platform/timer.h"
#include "support/test_support.h"
#include "world/resources.h"
#include "world/staff_roll.h"
#include "world/stage_loader.h"
#include "world/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// A dirty map with a wall border on the shipped staff-roll background, start (240, 440).
std::string stageFile() {
    // Byte order matters: version, title length and title, picture name length and name, a zero
    // byte, 900 cells row by row, then the start in tens of pixels (24 and 44 give 240 and 440).
    // The length 10 must match "stage8.png", or everything behind it shifts.
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage8.png";
    bytes += char(0);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30; ++c) bytes += char(c == 0 || c == 29 ? CellWall : CellDirty);
    bytes += char(24);
    bytes += char(44);
    return bytes;
}

int staffWordCount() {
    int count = 0;
    for (auto& slot : bulletTable)
        if (dynamic_cast<CStaffWord*>(slot.get())) ++count;
    return count;
}

class StaffRollLoad : public worldtest::WorldTest {
protected:
    StaffRollLoad() : folder_("staffrollload") {
        fs::create_directory_symlink(testsupport::dataDir() / "img", folder_ / "img");
        for (const char* name : {"stage/07.dat", "ver1_10/stage/01.dat", "ver1_10/stage/02.dat"})
            testsupport::writeFile(folder_ / name, stageFile());
        previous_ = fs::current_path();
        // Stage and picture paths are relative to the working directory, so the switch has to come
        // before LoadResources and startStage. The old directory is saved first for the
        // destructor.
        fs::current_path(folder_.path());
        platform::setVirtualClock(true);
        state_.livePlay = true;
        state_.practice = true;  // no dialog
        state_.difficulty = 1;
        LoadResources(false);
    }
    ~StaffRollLoad() override {
        StopMusic();
        // Leaves the scratch folder before folder_ is destroyed, since members go after this body
        // has run.
        fs::current_path(previous_);
    }
    testsupport::ScratchFolder folder_;
    fs::path previous_;
};

struct LoadCase {
    bool specialMode;
    int stage;
    bool staffRoll;
};

TEST_F(StaffRollLoad, StageSevenAndSpecialStageOneAreTheStaffRoll) {
    // The three loads share one fixture, so their order counts: the second roll must again give
    // 182 words, not 364, and the last case must find none left over from the roll before it.
    const LoadCase cases[] = {{false, 7, true}, {true, 1, true}, {true, 2, false}};
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.specialMode ? "special stage " : "stage ") << c.stage);
        state_.specialMode = c.specialMode;
        state_.startStage(c.stage);
        ASSERT_FALSE(state_.fatalErrorRaised);
        EXPECT_EQ(state_.mode, int(GameMode::StageTitle));
        EXPECT_EQ(state_.staffRollStage, c.staffRoll);
        EXPECT_EQ(state_.stageTitleLoaded, !c.staffRoll) << "the roll has no title animation";
        EXPECT_EQ(staffWordCount(), c.staffRoll ? 182 : 0);
        EXPECT_EQ(LastStaffWord() != nullptr, c.staffRoll);
        EXPECT_FALSE(state_.updateCleaning()) << "a dirty map is never clean";
    }
}

TEST_F(StaffRollLoad, AStageLoadAfterTheRollForgetsItsLastWord) {
    state_.startStage(7);
    ASSERT_NE(LastStaffWord(), nullptr);
    // Special mode makes stage 2 come from ver1_10/stage, the only place where the fixture wrote a
    // file for it.
    state_.specialMode = true;
    state_.startStage(2);
    EXPECT_EQ(LastStaffWord(), nullptr);
    EXPECT_FALSE(StaffRollEnded());
}

}  // namespace
