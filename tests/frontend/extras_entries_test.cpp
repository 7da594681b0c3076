// The texts of the extras screen on made-up progress: the eleven rewards, the
// list lines locked and unlocked, the unlock condition and its "？？？" rule,
// the descriptions and the records of the special stages.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/game.h"
#include "frontend/extras_entries.h"
#include "frontend/menu.h"

namespace {

using frontend::ScreenText;

// Calls the text functions of the extras screen directly, without starting the game, and compares
// texts, positions and colours exactly. Expected Japanese texts are UTF-8 literals passed through
// sjis() before they are compared with what the functions return. The entry tests walk a table
// with one row per reward. The list and panel tests pass an unlock count instead, and an entry is
// open when its index is below that count. Panel results are flattened by panelOf and matched
// against lines built with at, so a wrong position fails just as a wrong text does.
struct EntryCase {
    int index;
    const char* name;
    const char* condition;
    int specialStage;
    const char* picture;
};

// Every reward with the exact texts the player reads.
const EntryCase kEntries[] = {
    {0, "タイトルグラフィック閲覧", "無し", 0, "./img/title.png"},
    {1, "エンディング共通グラフィック閲覧", "Kurvelaステージをクリアする（コンティニュー可）", 0, "./img/face/ED01.png"},
    {2, "バッドエンディンググラフィック閲覧", "Kurvelaステージをクリアする（コンティニュー可）", 0,
     "./img/face/ED_BAD02.png"},
    {3, "グッドエンディンググラフィック閲覧", "Extraを出現させる", 0, "./img/face/ED_GOOD01.png"},
    {4, "平和なお掃除", "Extra１面をクリアする（コンティニュー可）", 0, ""},
    {5, "平和なスタッフロール", "LunaticZenkiraステージをクリアする（コンティニュー可）", 1, ""},
    {6, "スタッフロールのプラクティス", "『平和なスタッフロール』を生き延びる", -1, ""},
    {7, "エキストラのプラクティス", "ExtraPeluneステージをクリアする（コンティニュー可）", -1, ""},
    {8, "Ranjou\"掃除機\"", "ExtraKurvelaステージをクリアする（コンティニュー可）", 2, ""},
    {9, "Ranjou\"洗濯機\"", "『Ranjou\"掃除機\"』で90%以上掃除する", 3, ""},
    {10, "洗濯機と掃除機", "『Ranjou\"洗濯機\"』で90%以上掃除する", 4, ""},
};

TEST(ExtrasEntries, HoldTheElevenRewardsWithTheirExactTexts) {
    for (const EntryCase& c : kEntries) {
        const frontend::ExtrasEntry& entry = frontend::extrasEntry(c.index);
        EXPECT_EQ(entry.name, sjis(c.name)) << c.index;
        EXPECT_EQ(entry.condition, sjis(c.condition)) << c.index;
        EXPECT_EQ(entry.specialStage, c.specialStage) << c.index;
        EXPECT_EQ(entry.picture, c.picture) << c.index;
    }
}

// The four viewers hold stage 0, the same number as entry 4, which really starts stage 0, so the
// stage number alone cannot tell the two kinds apart. The -1 belongs to entries 6 and 7, which
// must answer no to both questions.
TEST(ExtrasEntries, ViewersSpecialStagesAndAnnouncementsAreTold) {
    for (const EntryCase& c : kEntries) {
        const frontend::ExtrasEntry& entry = frontend::extrasEntry(c.index);
        const bool viewer = c.index <= 3;
        const bool special = c.index == 4 || c.index == 5 || c.index >= 8;
        EXPECT_EQ(frontend::isPictureViewer(entry), viewer) << c.index;
        EXPECT_EQ(frontend::startsSpecialStage(entry), special) << c.index << ": viewers keep a stage value they never use";
    }
}

// --- The list ---

constexpr platform::Color kLockedCursor = platform::makeColor(160, 160, 0);

// With an unlock count of 1, only index 0 is open. Lines stand 25 pixels apart from y 80, so the
// last one is at 80 + 25 * 10 = 330, clear of the panel that starts at y 375.
TEST(ExtrasList, ANewPlayerSeesOnlyTheFirstRewardByName) {
    const std::string hidden = sjis("？？？？？？");
    for (int index = 0; index < frontend::kExtrasEntryCount; ++index) {
        const ScreenText line = frontend::extrasListLine(index, 0, 1);
        EXPECT_EQ(line.x, 50);
        EXPECT_EQ(line.y, 80 + 25 * index);
        if (index == 0) {
            EXPECT_EQ(line.text, frontend::extrasEntry(0).name);
            EXPECT_EQ(line.colour, frontend::kYellow);
        } else {
            EXPECT_EQ(line.text, hidden) << index;
            EXPECT_EQ(line.colour, frontend::kGrey) << index;
        }
    }
    // Being locked changes the cursor's colour too: index 4 is not below 1, so the line gets the
    // darker yellow, neither plain yellow nor grey.
    EXPECT_EQ(frontend::extrasListLine(4, 4, 1).colour, kLockedCursor) << "a locked line under the cursor";
}

TEST(ExtrasList, UnlockedLinesAreWhiteTheAnnouncementsGreyTheCursorYellow) {
    struct Case {
        int index, cursor;
        platform::Color colour;
    };
    // All eleven rewards are open here, so the colour depends on the cursor and the kind of entry.
    // The cursor wins: entry 6 is grey while the cursor is on 3 and yellow once the cursor is on
    // 6.
    const Case cases[] = {
        {0, 3, frontend::kWhite},  {4, 3, frontend::kWhite},  {6, 3, frontend::kGrey},
        {7, 3, frontend::kGrey},   {10, 3, frontend::kWhite}, {3, 3, frontend::kYellow},
        {6, 6, frontend::kYellow}, {7, 7, frontend::kYellow},
    };
    for (const Case& c : cases) {
        const ScreenText line = frontend::extrasListLine(c.index, c.cursor, 11);
        EXPECT_EQ(line.text, frontend::extrasEntry(c.index).name) << c.index;
        EXPECT_EQ(line.colour, c.colour) << "entry " << c.index << " with the cursor on " << c.cursor;
    }
}

// --- The panel under the list ---

// The texts of the panel, one per line, "x,y:text" with the text in UTF-8 terms.
std::vector<std::string> panelOf(int cursor, int unlockCount, const frontend::SpecialStandings& standings = {}) {
    std::vector<std::string> lines;
    for (const ScreenText& text : frontend::extrasPanel(cursor, unlockCount, standings)) {
        // Checked here because the flattened line drops the colour. It has to be EXPECT: a failing
        // ASSERT returns without a value, which does not compile in a function that returns a
        // vector.
        EXPECT_EQ(text.colour, frontend::kWhite) << text.text;
        lines.push_back(std::to_string(text.x) + "," + std::to_string(text.y) + ":" + text.text);
    }
    return lines;
}

std::string at(int x, int y, const std::string& utf8) { return std::to_string(x) + "," + std::to_string(y) + ":" + sjis(utf8.c_str()); }

TEST(ExtrasPanel, TheFirstLockedConditionIsReadableTheLaterOnesHidden) {
    // A new player: entry 0 open, entry 1 the first locked one.
    EXPECT_EQ(panelOf(0, 1), (std::vector<std::string>{at(50, 375, "出現条件：無し"),
                                                        at(50, 400, "タイトル画像を閲覧できます")}));
    // Index 1 equals the count, so its condition is readable while its description stays hidden.
    // Index 2 lies above the count and hides both.
    EXPECT_EQ(panelOf(1, 1),
              (std::vector<std::string>{at(50, 375, "出現条件：Kurvelaステージをクリアする（コンティニュー可）"),
                                        at(50, 400, "？？？？？？？？？？")}));
    EXPECT_EQ(panelOf(2, 1), (std::vector<std::string>{at(50, 375, "出現条件：？？？？？？？？？？"),
                                                        at(50, 400, "？？？？？？？？？？")}));
    // Nine open: entry 9 is the first locked one, entry 10 is beyond it.
    EXPECT_EQ(panelOf(9, 9)[0], at(50, 375, "出現条件：『Ranjou\"掃除機\"』で90%以上掃除する"));
    EXPECT_EQ(panelOf(10, 9)[0], at(50, 375, "出現条件：？？？？？？？？？？"));
}

TEST(ExtrasPanel, ATwoLineDescriptionTakesTwoRowsAndAnAnnouncementHasNoScore) {
    // Description lines are 25 pixels apart, so the second one lands on y 425, the row where a
    // special stage puts its score. Comparing the whole vector also proves that nothing follows
    // it.
    EXPECT_EQ(panelOf(6, 11),
              (std::vector<std::string>{at(50, 375, "出現条件：『平和なスタッフロール』を生き延びる"),
                                        at(50, 400, "Practiceでスタッフロールの練習ができるようになります"),
                                        at(50, 425, "（グッドエンドを見た難易度のみ選択可能）")}));
}

// Best scores go by special stage number: entry 8 is stage 2 and reads 98765. Records 0, 1 and 4
// are the cleaning rates of entries 8, 9 and 10; records 2 and 5 are the survival times of entries
// 9 and 10, in frames. Record 3 is the fastest time of entry 4, kept as INT_MAX minus the frames,
// so a faster run is a larger number. At 60 frames a second, 3723 frames read 62.050 and 5432 read
// 90.533. The values all differ, so a swapped index shows.
frontend::SpecialStandings sampleStandings() {
    frontend::SpecialStandings standings;
    standings.bestScores = {123456, 777, 98765, 4321000, 7};
    standings.records = {95, 92, 5432, INT_MAX - 3723, 88, 12345};
    return standings;
}

TEST(ExtrasPanel, EachSpecialStageShowsItsBestScoreAndItsOwnRecords) {
    struct Case {
        int entry;
        std::vector<std::string> afterDescription;  // from y 425
    };
    const Case cases[] = {
        {4, {at(50, 425, "HighScore:"), at(150, 425, "     123456pts"), at(50, 450, "最速タイム:"),
             at(150, 450, "     62.050秒")}},
        {5, {at(50, 425, "HighScore:"), at(150, 425, "        777pts")}},
        {8, {at(50, 425, "HighScore:"), at(150, 425, "      98765pts"), at(50, 450, "最高清掃率:"),
             at(150, 450, "         95%")}},
        {9, {at(50, 425, "HighScore:"), at(150, 425, "    4321000pts"), at(50, 450, "最高清掃率:"),
             at(150, 450, "         92%"), at(350, 450, "最長生存時間:"), at(450, 450, "     90.533秒")}},
        {10, {at(50, 425, "HighScore:"), at(150, 425, "          7pts"), at(50, 450, "最高清掃率:"),
              at(150, 450, "         88%"), at(350, 450, "最長生存時間:"), at(450, 450, "    205.750秒")}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> panel = panelOf(c.entry, 11, sampleStandings());
        // An ASSERT, because begin() + 2 below needs at least two lines. Those two are the
        // condition and the description, which is a single line for each of these entries.
        ASSERT_EQ(panel.size(), 2 + c.afterDescription.size()) << "entry " << c.entry;
        EXPECT_EQ(std::vector<std::string>(panel.begin() + 2, panel.end()), c.afterDescription) << "entry " << c.entry;
    }
}

TEST(ExtrasPanel, TheFastestTimeShowsDashesUntilThereIsOne) {
    frontend::SpecialStandings standings;
    const std::string dashes = at(150, 450, "-------.---秒");
    EXPECT_EQ(panelOf(4, 11, standings).back(), dashes) << "no record yet";
    standings.records[3] = -1;
    EXPECT_EQ(panelOf(4, 11, standings).back(), dashes) << "a damaged record is no time";
    standings.records[3] = INT_MIN;
    EXPECT_EQ(panelOf(4, 11, standings).back(), dashes) << "the most negative record neither overflows nor shows";
    // The time is INT_MAX minus the record, so this one gives 0 frames and counts as a real time.
    // For INT_MIN the same subtraction would leave the range of int. Dashes and digits both fill
    // eleven columns, which keeps the unit in place.
    standings.records[3] = INT_MAX;
    EXPECT_EQ(panelOf(4, 11, standings).back(), at(150, 450, "      0.000秒"));
}

TEST(ExtrasPanel, ADamagedBestScoreShowsAsNone) {
    frontend::SpecialStandings standings;
    standings.bestScores[0] = INT_MIN;
    // Index 3 is the number itself, after the condition, the description and the HighScore label.
    // A negative score reads as 0, padded to the usual eleven columns.
    EXPECT_EQ(panelOf(4, 11, standings)[3], at(150, 425, "          0pts"));
}

}  // namespace
