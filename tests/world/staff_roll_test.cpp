// The staff roll's credit words: where the set-up puts them, how they rise,
// when they show, how the standing rows stop, what happens once the run is
// lost, and the end of the roll to the frame.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/input.h"
#include "objects/collision.h"
#include "objects/objects_fixture.h"
#include "platform/input.h"
#include "world/staff_roll.h"

namespace {

constexpr int kWordCount = 182;  // all words of the layout
constexpr int kLastRowStart = 4460;
// The last word rises 0.7 in its first frame and 1 in every frame after:
// its foot line reaches 280 in update 4181, and that frame is its first of standing.
constexpr int kFirstStandingUpdate = 4181;
// From 4460, update 4180 leaves the foot line at 280.3 and update 4181 would pass 280. Standing
// frame 1 is 4181, so frame 301 is 4481.
constexpr int kEndingUpdate = kFirstStandingUpdate + kStaffRollEndFrames;  // the 301st standing frame

class StaffRoll : public objectstest::ObjectsTest {
protected:
    StaffRoll() {
        for (int picture = 0; picture < kStaffPictures; ++picture)
            worldtest::setUpSheet(kStaffPictureSheet + picture, 640, 480, {worldtest::row("*", 0)});
        // The global input points into this fixture, so the destructor has to clear it before
        // input_ is gone.
        input = &input_;
        platform::setInputScript({});
        state_.staffRollStage = true;
        state_.lives = 2;
        // Out of every word's way: these tests are about the words, not about hits.
        player->m_x = 2000;
        player->m_y = 2000;
    }
    ~StaffRoll() override {
        platform::clearInputScript();
        input = nullptr;
    }
    // The device buttons held from now on.
    void hold(std::uint32_t buttons) {
        platform::setInputScript({{1, buttons}});
        // The script has to step before input_ is updated, so that the update reads the new
        // buttons.
        platform::advanceInputScript();
        input_.update(false, 16);
    }
    // Lists the words in slot order. The table keeps ownership, so a pointer is good only until a
    // later pass or a clear destroys its word.
    std::vector<CStaffWord*> words() const {
        std::vector<CStaffWord*> found;
        for (auto& slot : bulletTable)
            if (auto* word = dynamic_cast<CStaffWord*>(slot.get())) found.push_back(word);
        return found;
    }
    // The words of one layout row (0-based), in the order the set-up made them.
    std::vector<CStaffWord*> rowWords(int row) const {
        // Skips the words of the rows above: row 1 starts at index 5 because row 0 has five. This
        // holds only for a single, complete roll; once a word has left the table, the indexes no
        // longer match the layout.
        int first = 0;
        for (int r = 0; r < row; ++r) first += kStaffRollLayout[std::size_t(r)].words;
        const auto all = words();
        return {all.begin() + first, all.begin() + first + kStaffRollLayout[std::size_t(row)].words};
    }
    // One world frame of the bullet table, as stage play runs it.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Tests that look at the draw queue or the sweep list call UpdateBulletTable alone,
            // because the two calls after it empty both.
            UpdateBulletTable();
            sweeplist::finishFrame();
            drawQueue.discard();
        }
    }
    CInput input_{std::array<std::int8_t, 3>{0, 1, 2}};
};

struct RowCase {
    int row;  // 0-based
    std::vector<int> centres;
    std::vector<int> sources;
    int sourceY, width, height, footY, sheet, stopRow;
};

TEST_F(StaffRoll, EveryRowSitsSideBySideCentredBelowTheField) {
    SetUpStaffRoll();
    ASSERT_EQ(int(words().size()), kWordCount);
    // Centres follow from the total width around x 240: row 0 has five words of 72, 360 in all, so
    // it begins at 60 and its first centre is 96. The source step is a separate figure: those
    // words are cut 90 apart but are 72 wide. A stop row of 0 means the word rises out of the
    // field; -1 and 1 mark the standing rows.
    const RowCase cases[] = {
        {0, {96, 168, 240, 312, 384}, {0, 90, 180, 270, 360}, 0, 72, 60, 600, 31, 0},
        {1, {168, 216, 264, 312}, {0, 61, 122, 183}, 80, 48, 40, 720, 31, 0},
        {26, {48, 80, 112, 144, 176, 208, 240, 272, 304, 336, 368, 400, 432},
         {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384}, 0, 32, 30, 3900, 32, 0},
        {28, {224, 256}, {0, 32}, 30, 32, 30, 4380, 32, -1},
        {29, {160, 192, 224, 256, 288, 320}, {0, 32, 64, 96, 128, 160}, 330, 32, 30, 4460, 33, 1},
    };
    for (const RowCase& c : cases) {
        const auto row = rowWords(c.row);
        ASSERT_EQ(row.size(), c.centres.size()) << "row " << c.row + 1;
        for (std::size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << c.row + 1 << ", word " << i);
            EXPECT_EQ(row[i]->m_x, c.centres[i]);
            EXPECT_EQ(row[i]->m_y, c.footY);
            EXPECT_EQ(row[i]->sourceX(), c.sources[i]);
            EXPECT_EQ(row[i]->sourceY(), c.sourceY);
            EXPECT_EQ(row[i]->m_width, c.width);
            EXPECT_EQ(row[i]->m_height, c.height);
            EXPECT_EQ(row[i]->stopRow(), c.stopRow);
            EXPECT_EQ(row[i]->GetAnim().set(), &animSet(c.sheet));
            EXPECT_EQ(row[i]->GetAnim().layer(), int(LayerStaffRoll));
            EXPECT_DOUBLE_EQ(row[i]->m_hitRadius, 0.3 * c.width);
            EXPECT_EQ(row[i]->m_sweepable, c.stopRow == 0) << "only the standing rows cannot be swept";
        }
    }
    EXPECT_EQ(LastStaffWord(), rowWords(29).back()) << "the last word of the last row";
}

TEST_F(StaffRoll, WordsFlyFreeOfTheGroundAndTheFieldEdges) {
    SetUpStaffRoll();
    for (const CStaffWord* word : words()) {
        EXPECT_FALSE(word->m_mapCollision);
        EXPECT_FALSE(word->m_clampToField);
        EXPECT_TRUE(word->m_canHit);
        EXPECT_EQ(word->m_state, 0);
        EXPECT_EQ(word->m_offMargin, 1073741823) << "never dropped for being off screen";
    }
}

TEST_F(StaffRoll, AWordRisesSevenTenthsThenOnePixelAFrame) {
    SetUpStaffRoll();
    CStaffWord* word = rowWords(0).front();
    frames(1);
    EXPECT_DOUBLE_EQ(word->m_y, 599.3);
    frames(1);
    EXPECT_DOUBLE_EQ(word->m_y, 598.3);
    // That makes 100 updates: 600 - 0.7 - 99 = 500.3.
    frames(98);
    EXPECT_DOUBLE_EQ(word->m_y, 500.3);
}

TEST_F(StaffRoll, AWordIsDrawnFromTheFrameItsFootIsLessThanItsHeightBelowTheField) {
    auto* word = new CStaffWord(96, 600, 90, 0, 72, 60, 0, 0);
    ASSERT_GE(AddBullet(word), 0);
    for (int update = 1; update <= 60; ++update) {
        frames(1);
        ASSERT_GE(word->m_y, 540.0);
    }
    // The limit is 480 + 60 = 540. After 60 updates the foot line is at 540.3, and this one brings
    // it to 539.3. The queue is not discarded here, so the entry can be examined.
    UpdateBulletTable();
    EXPECT_LT(word->m_y, 540.0);
    ASSERT_EQ(drawQueue.count(), 1) << "queued in the frame its foot line drops below 540";
    const DrawEntry& entry = drawQueue.entry(0);
    EXPECT_EQ(entry.layer, int(LayerStaffRoll));
    EXPECT_DOUBLE_EQ(entry.x, 96);
    EXPECT_DOUBLE_EQ(entry.y, word->m_y);
    const AnimPlayer& sprite = *entry.player;
    EXPECT_EQ(sprite.sourceX(), 90);
    EXPECT_EQ(sprite.sourceY(), 0);
    EXPECT_EQ(sprite.sourceW(), 72);
    EXPECT_EQ(sprite.sourceH(), 60) << "only the word's piece of the picture";
}

TEST_F(StaffRoll, AWordWhoseFootIsExactlyItsHeightBelowTheFieldIsNotDrawnYet) {
    // The odd .7 cancels the first step of 0.7, so the foot line lands on whole numbers and meets
    // the limit exactly in the second update.
    auto* word = new CStaffWord(240, 511.7, 0, 150, 32, 30, 0, 0);
    AddBullet(word);
    std::vector<int> drawn;
    for (int update = 1; update <= 3; ++update) {
        UpdateBulletTable();
        drawn.push_back(drawQueue.count());
        drawQueue.discard();
    }
    EXPECT_DOUBLE_EQ(word->m_y, 509.0);
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1})) << "foot lines 511 and 510 (= 480 + 30) are not drawn, 509 is";
}

TEST_F(StaffRoll, RisingWordsDieAboveTheFieldAndTheStandingRowsStopAtTheirLines) {
    SetUpStaffRoll();
    CStaffWord* first = rowWords(0).front();
    // The slot is noted while the word is alive, because the pointer dangles once the table has
    // destroyed it. After update 600 the foot line is at 0.3, after 601 at -0.7; that pass only
    // marks the word, and the next one removes it.
    const int firstSlot = first->m_slot;
    frames(601);  // its foot line passes 0 in update 601
    EXPECT_EQ(first->m_state, 1);
    frames(1);
    EXPECT_EQ(bulletTable[std::size_t(firstSlot)], nullptr) << "the next pass destroys it";

    frames(kEndingUpdate - 602);
    const auto left = words();
    ASSERT_EQ(int(left.size()), 8) << "only the two standing rows are left";
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Slot order puts the two words of row 28 first, then the six of row 29.
        const double line = i < 2 ? 200.0 : 280.0;  // the closing words above, the last row below
        EXPECT_DOUBLE_EQ(left[i]->m_y, line) << "word " << i;
        EXPECT_DOUBLE_EQ(left[i]->m_vy, 0);
        EXPECT_EQ(left[i]->m_state, 0);
    }
}

TEST_F(StaffRoll, TheRollEndsAtTheThreeHundredAndFirstFrameOfTheLastWordStanding) {
    SetUpStaffRoll();
    CStaffWord* last = LastStaffWord();
    ASSERT_NE(last, nullptr);
    frames(kFirstStandingUpdate - 1);
    EXPECT_GT(last->m_y, 280.0);
    EXPECT_EQ(last->m_value, 0);
    frames(1);
    EXPECT_DOUBLE_EQ(last->m_y, 280.0);
    EXPECT_EQ(last->m_value, 1);
    // The frame of arrival already counted as 1, so 299 more give 300, and the roll ends only
    // above that.
    frames(kStaffRollEndFrames - 1);
    EXPECT_EQ(last->m_value, 300);
    EXPECT_FALSE(StaffRollEnded()) << "300 frames of standing are not enough";
    frames(1);
    EXPECT_TRUE(StaffRollEnded());
    EXPECT_EQ(kEndingUpdate, 4481);
    EXPECT_EQ(kLastRowStart, kStaffRollLayout.back().startY);
}

TEST_F(StaffRoll, TheEndIsOnlyToldOnTheStaffRollStage) {
    SetUpStaffRoll();
    // Setting the counter directly saves running 4481 frames; the stage flag is then the one thing
    // that changes between the two checks.
    LastStaffWord()->m_value = 301;
    EXPECT_TRUE(StaffRollEnded());
    state_.staffRollStage = false;
    EXPECT_FALSE(StaffRollEnded());
}

TEST_F(StaffRoll, AnEmptiedTableLeavesNoLastWordToAskAfter) {
    SetUpStaffRoll();
    LastStaffWord()->m_value = 301;
    ClearObjectTables();
    EXPECT_EQ(LastStaffWord(), nullptr);
    EXPECT_FALSE(StaffRollEnded());
    // Another bullet in the last word's old slot is not taken for it.
    auto* plain = new CTama(100, 100, 0, 1, nullptr, TamaSmall);
    AddBullet(plain);
    EXPECT_EQ(LastStaffWord(), nullptr);
}

TEST_F(StaffRoll, ASecondSetUpForgetsTheFirstRoll) {
    SetUpStaffRoll();
    CStaffWord* first = LastStaffWord();
    SetUpStaffRoll();  // the table still holds the first roll, so the new words take later slots
    ASSERT_NE(LastStaffWord(), nullptr);
    EXPECT_NE(LastStaffWord(), first);
    // The first roll fills slots 0 to 181 and the second 182 to 363.
    EXPECT_EQ(LastStaffWord()->m_slot, 2 * kWordCount - 1);
}

TEST_F(StaffRoll, AfterTheLostRunDecideHurriesTheWords) {
    SetUpStaffRoll();
    CStaffWord* word = rowWords(0).front();
    state_.lives = -1;
    hold(BtnDecide);
    // A speed chosen in one frame moves the word in the next: this frame still rises by the
    // initial 0.7, and the 2.8 shows in the position one frame later. Releasing the button
    // likewise brings the speed back to 1.
    frames(1);
    EXPECT_DOUBLE_EQ(word->m_vy, -2.8);
    frames(1);
    EXPECT_DOUBLE_EQ(word->m_y, 599.3 - 2.8);
    hold(0);
    frames(1);
    EXPECT_DOUBLE_EQ(word->m_vy, -1.0);
}

TEST_F(StaffRoll, AfterTheLostRunBombOrPauseSendsTheWordsOffButTheLastRowsStand) {
    for (const std::uint32_t button : {std::uint32_t(BtnBomb), std::uint32_t(BtnPause)}) {
        SCOPED_TRACE(button);
        ClearObjectTables();
        SetUpStaffRoll();
        state_.lives = -1;
        hold(button);
        // The speed limit of 1024 pixels a frame takes even the last row off in six frames.
        frames(7);
        EXPECT_EQ(int(words().size()), 8) << "every rising word has left";
        for (const CStaffWord* word : words()) {
            EXPECT_NE(word->stopRow(), 0);
            EXPECT_DOUBLE_EQ(word->m_y, word->stopLine());
        }
        EXPECT_EQ(LastStaffWord()->m_value, 2);
    }
}

TEST_F(StaffRoll, HeldButtonsDoNothingWhileTheRunGoesOn) {
    SetUpStaffRoll();
    CStaffWord* word = rowWords(0).front();
    hold(BtnBomb | BtnDecide);
    frames(2);
    EXPECT_DOUBLE_EQ(word->m_y, 598.3);
}

TEST_F(StaffRoll, RisingWordsCanBeSweptTheStandingRowsCannot) {
    SetUpStaffRoll();
    frames(1);
    // The sweep list fills downwards from index 1023, so the distance from there is its number of
    // entries.
    const int sweepable = 1023 - sweeplist::backIndex();
    EXPECT_EQ(sweepable, 0) << "the collision pass of the frame emptied the list";
    UpdateBulletTable();
    EXPECT_EQ(1023 - sweeplist::backIndex(), kWordCount - 8);
}

TEST_F(StaffRoll, AWordHitsThePlayerLikeABullet) {
    auto* word = new CStaffWord(240, 260, 0, 150, 32, 30, 0, 0);
    AddBullet(word);
    player->m_x = 240;
    player->m_y = 240;  // centre y 198; the word's centre passes it rising
    word->m_grazeStamp = 1;
    // The bound makes a miss fail instead of looping forever; 80 updates carry the foot line from
    // 260 up to 180.3, well past the player's centre.
    for (int update = 0; update < 80 && !player->m_hitThisFrame; ++update) frames(1);
    EXPECT_TRUE(player->m_hitThisFrame);
}

}  // namespace
