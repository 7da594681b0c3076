// The staff-roll stage in the play modes: stage play hands over to the result
// screen in the very frame the roll ends, or when the last life is lost in
// live play; the result screen keeps the words moving behind its veil, waits
// for the end of the roll, shows the result and ends the run.
#include <gtest/gtest.h>

#include <array>

#include "app/config.h"
#include "app/input.h"
#include "app/sound.h"
#include "objects/objects_fixture.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "world/stage_map.h"
#include "play/play_modes.h"
#include "world/dialog.h"
#include "world/staff_roll.h"

namespace {

// The last word stands from its 4181st update on; the 301st frame of standing ends the roll.
constexpr int kRollPasses = 4481;

class StaffRollPlay : public objectstest::ObjectsTest {
protected:
    StaffRollPlay() {
        for (int picture = 0; picture < kStaffPictures; ++picture)
            worldtest::setUpSheet(kStaffPictureSheet + picture, 640, 480, {worldtest::row("*", 0)});
        input = &input_;
        platform::setInputScript({});
        savedVolume_ = config.seVolume;
        config.seVolume = 10;
        setMusicFade(1);
        soundStep();
        state_.staffRollStage = true;
        state_.livePlay = false;  // no recording runs here; FinishRun then leads to the replay list
        state_.practice = false;
        state_.lives = 2;
        player->m_x = 16;  // at the left edge, beside every row of words
        player->m_y = 440;
        SetUpStaffRoll();
        state_.changeMode(GameMode::StagePlay, true);
    }
    ~StaffRollPlay() override {
        platform::clearInputScript();
        ResetDialog();
        input = nullptr;
        config.seVolume = savedVolume_;
    }
    void pass(std::uint32_t held = 0) {
        platform::setInputScript({{1, held}});
        platform::advanceInputScript();
        input_.update(state_.mode == int(GameMode::StagePlay), 16);
        modeHandler(state_.mode)();
    }
    // Passes while the mode stays; returns how many ran (at most limit).
    int passesIn(GameMode mode, int limit, std::uint32_t held = 0) {
        int passes = 0;
        while (state_.mode == int(mode) && passes < limit) {
            pass(held);
            ++passes;
        }
        return passes;
    }
    CInput input_{std::array<std::int8_t, 3>{0, 1, 2}};
    decltype(config.seVolume) savedVolume_ = 0;
};

TEST_F(StaffRollPlay, StagePlayEndsTheRollInTheFrameItEnds) {
    EXPECT_EQ(passesIn(GameMode::StagePlay, kRollPasses - 1), kRollPasses - 1);
    EXPECT_FALSE(StaffRollEnded());
    pass();
    EXPECT_TRUE(StaffRollEnded());
    EXPECT_EQ(state_.mode, int(GameMode::RunResult));
    EXPECT_EQ(state_.modeFrame, 0);
    EXPECT_TRUE(player->GetAnim().paused());
    EXPECT_GE(state_.lives, 0) << "she stood beside the words all the time";
}

// The red of the screen's pixel in the middle of a cell.
int redAtCell(int column, int row) {
    const std::uint32_t pixel = platform::screen().row(row * 16 + 8)[column * 16 + 8];
    return int((pixel >> 16) & 0xFF);
}

TEST_F(StaffRollPlay, TheResultKeepsTheDirtOnTheGroundUnderItsVeil) {
    // Dirt drawn as plain red tiles, one dirty cell on clean ground.
    platform::Surface red{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000u)};
    const int tile = platform::makeImageFrom(red);
    const auto savedTiles = state_.images.edgeTiles;
    state_.images.edgeTiles.fill(tile);
    stageMap->cells.fill(CellClean);
    stageMap->cells[1 * 30 + 1] = CellDirty;
    player->m_age = 1000;  // the dirt long faded in
    state_.drawThisFrame = true;
    auto drawnPass = [this] {
        platform::clearScreen();
        pass();
    };
    drawnPass();
    ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
    const int inPlay = redAtCell(1, 1);
    ASSERT_GT(inPlay, 0x60) << "the dirt shows in stage play";
    state_.changeMode(GameMode::RunResult, true);
    drawnPass();
    ASSERT_EQ(state_.mode, int(GameMode::RunResult));
    EXPECT_EQ(redAtCell(1, 1), inPlay) << "the result's first frame shows the ground as it was";
    for (int i = 0; i < 30; ++i) drawnPass();
    EXPECT_GT(redAtCell(1, 1), 0) << "the dirt stays under the closing veil";
    state_.images.edgeTiles = savedTiles;
    platform::freeImage(tile);
}

TEST_F(StaffRollPlay, TheGroundNeverCountsAsCleanOnTheRoll) {
    fillMap(CellClean);
    stageMap->prepare(1, 7);
    pass();
    EXPECT_EQ(state_.mode, int(GameMode::StagePlay));
}

struct LastLifeCase {
    bool livePlay;
    GameMode next;
};

TEST_F(StaffRollPlay, LosingTheLastLifeEndsALiveRollWithTheResult) {
    const LastLifeCase cases[] = {{true, GameMode::RunResult}, {false, GameMode::GameOver}};
    for (const LastLifeCase& c : cases) {
        SCOPED_TRACE(c.livePlay ? "live play" : "playback");
        state_.changeMode(GameMode::StagePlay, true);
        state_.livePlay = c.livePlay;
        state_.lives = 0;
        auto* bullet = new CTama(player->m_x, player->CentreY() - 8, 0, 4, nullptr, TamaSmall);
        bullet->m_grazeStamp = 1;
        AddBullet(bullet);
        pass();
        EXPECT_EQ(state_.lives, -1);
        EXPECT_TRUE(soundRequested(SeLastMiss));
        EXPECT_EQ(state_.mode, int(c.next));
        soundStep();
        player->Reset();
        player->m_x = 16;
        player->m_y = 440;
    }
}

TEST_F(StaffRollPlay, TheResultWaitsForTheRollWhileTheWordsKeepMoving) {
    state_.lives = -1;  // the run was lost at once: the whole roll still comes up
    state_.changeMode(GameMode::RunResult, true);
    CStaffWord* last = LastStaffWord();
    ASSERT_NE(last, nullptr);
    const double before = last->m_y;
    pass();
    EXPECT_LT(last->m_y, before) << "the words keep rising behind the veil";
    EXPECT_EQ(passesIn(GameMode::RunResult, 1000), 1000);
    EXPECT_EQ(state_.subState, 0) << "the veil stays until the roll has ended";
    while (!StaffRollEnded()) pass();
    pass();
    EXPECT_EQ(state_.subState, 1) << "the roll has ended: the last fade starts";
}

TEST_F(StaffRollPlay, BombAfterTheLostRunSkipsToTheEndOfTheRoll) {
    state_.lives = -1;
    state_.changeMode(GameMode::RunResult, true);
    // Bomb sends every word up at the speed limit: the last row reaches its line
    // in the sixth pass and stands; its 301st frame of standing is pass 306, past
    // the veil's first 200 frames.
    int passes = 0;
    while (state_.subState == 0 && passes < 400) {
        pass(BtnBomb);
        ++passes;
    }
    EXPECT_EQ(passes, 306);
    EXPECT_EQ(state_.subState, 1);
}

TEST_F(StaffRollPlay, TheResultAsksForDecideAndThenEndsTheRun) {
    state_.changeMode(GameMode::RunResult, true);
    LastStaffWord()->m_value = 1000;  // the roll has long ended
    int veil = 0;
    while (state_.subState < 2 && veil < 1000) {
        pass();
        ++veil;
    }
    EXPECT_EQ(veil, 202 + 102) << "201 frames of veil, then the last fade of 102 frames";
    for (int i = 0; i < 40; ++i) pass();  // no decide: the result stays
    EXPECT_EQ(state_.subState, 2);
    pass(BtnDecide);
    EXPECT_EQ(state_.subState, 3);
    pass(0);
    EXPECT_EQ(passesIn(GameMode::RunResult, 200), 100) << "the fade to black, then the run ends";
    EXPECT_EQ(state_.mode, int(GameMode::ReplayList)) << "a played-back run returns to the replay list";
}

}  // namespace
