/*
 * Turns the table of rewards and the number of unlocks into positioned, coloured lines of text,
 * which the caller draws. The table's order is also the unlock order, and the practice rules rely
 * on it through isUnlocked. extrasEntry hands out translated copies of the rows; the list line and
 * the panel are built from these. A row's picture path and stage number decide whether it opens a
 * viewer, starts a special stage or only announces something. The translated table is the only
 * state kept between calls.
 */
#include "frontend/extras_entries.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "frontend/menu.h"

namespace frontend {

namespace {

// The rewards as written (UTF-8 here, Shift-JIS on screen).
struct EntrySource {
    const char* name;
    const char* description;
    const char* condition;
    // Picture rows hold 0 here although 0 is also a real special stage, so this number means
    // nothing until the picture has been checked. -1 marks the rows that only announce a practice
    // option.
    int specialStage;
    const char* picture;
};

// Row i opens once the unlock count exceeds i, so inserting or moving a row changes what every
// later count unlocks. Too few rows would still compile and leave null texts at the end.
constexpr EntrySource kEntrySources[kExtrasEntryCount] = {
    {trLater("タイトルグラフィック閲覧"), trLater("タイトル画像を閲覧できます"), trLater("無し"), 0, "./img/title.png"},
    {trLater("エンディング共通グラフィック閲覧"), trLater("エンディング共通画像を閲覧できます"),
     trLater("Kurvelaステージをクリアする（コンティニュー可）"), 0, "./img/face/ED01.png"},
    {trLater("バッドエンディンググラフィック閲覧"), trLater("バッドエンド画像を閲覧できます"),
     trLater("Kurvelaステージをクリアする（コンティニュー可）"), 0, "./img/face/ED_BAD02.png"},
    {trLater("グッドエンディンググラフィック閲覧"), trLater("グッドエンド画像を閲覧できます"), trLater("Extraを出現させる"), 0,
     "./img/face/ED_GOOD01.png"},
    {trLater("平和なお掃除"), trLater("敵の出現しない神社を掃除できます"), trLater("Extra１面をクリアする（コンティニュー可）"), 0, ""},
    {trLater("平和なスタッフロール"), trLater("敵の出現しないスタッフロールを再生します"),
     trLater("LunaticZenkiraステージをクリアする（コンティニュー可）"), 1, ""},
    {trLater("スタッフロールのプラクティス"),
     trLater("Practiceでスタッフロールの練習ができるようになります\n（グッドエンドを見た難易度のみ選択可能）"),
     trLater("『平和なスタッフロール』を生き延びる"), -1, ""},
    {trLater("エキストラのプラクティス"), trLater("PracticeでExtraの練習ができるようになります"),
     trLater("ExtraPeluneステージをクリアする（コンティニュー可）"), -1, ""},
    {trLater("Ranjou\"掃除機\""), trLater("Extraラスボスと対戦できます"), trLater("ExtraKurvelaステージをクリアする（コンティニュー可）"), 2,
     ""},
    {trLater("Ranjou\"洗濯機\""), trLater("オリジナルボスと対戦できます"), trLater("『Ranjou\"掃除機\"』で90%以上掃除する"), 3, ""},
    {trLater("洗濯機と掃除機"), trLater("死ぬがよい。"), trLater("『Ranjou\"洗濯機\"』で90%以上掃除する"), 4, ""},
};

constexpr platform::Color kLockedCursor = platform::makeColor(160, 160, 0);

constexpr int kListX = 50, kListTop = 80, kListPitch = 25;
constexpr int kConditionY = 375;
constexpr int kPanelTop = 400, kPanelPitch = 25;
constexpr int kLabelX = 50, kValueX = 150, kSecondLabelX = 350, kSecondValueX = 450;

// The special-stage records as stored (each only ever raised).
enum Record : int { CleanRate2 = 0, CleanRate3 = 1, Survival3 = 2, Fastest0 = 3, CleanRate4 = 4, Survival4 = 5 };

// The stored fastest time is 2147483647 minus the frames it took; 0 means none.
constexpr int kFastestBase = INT_MAX;

// The texts are fixed in the language current at this moment, which is why extrasEntry has to
// rebuild the table after a switch. The picture is a file path and is copied untranslated.
std::vector<ExtrasEntry> buildTable() {
    std::vector<ExtrasEntry> table;
    for (const EntrySource& source : kEntrySources)
        table.push_back({tr(source.name), tr(source.description), tr(source.condition), source.specialStage,
                         source.picture});
    return table;
}

std::string formatted(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Counts 60 frames to the second: 3661 frames give 61.017.
std::string seconds(double frames) {
    char text[64];
    std::snprintf(text, sizeof text, "%11.3f", frames / 60.0);
    return text + tr("秒");
}

// Where the first locked entry's condition may be read, the ones after it stay hidden.
std::string conditionText(int cursor, int unlockCount) {
    // With an unlock count of 5, entries 0 to 4 are open, entry 5 still shows its condition, and
    // entries from 6 on show question marks.
    if (cursor > unlockCount) return tr("？？？？？？？？？？");
    return extrasEntry(cursor).condition;
}

// Adds one panel line for each part between newlines and leaves y below the last one: a two-line
// text starting at 400 ends with y = 450. An empty text still takes one line.
void addDescription(std::vector<ScreenText>& panel, const ExtrasEntry& entry, int& y) {
    std::size_t start = 0;
    while (start <= entry.description.size()) {
        // Without a further newline, find returns npos and min cuts it to the text's size; start
        // then passes the size and the loop ends.
        const std::size_t end = std::min(entry.description.find('\n', start), entry.description.size());
        panel.push_back({kLabelX, y, entry.description.substr(start, end - start), kWhite});
        y += kPanelPitch;
        start = end + 1;
    }
}

void addLabelled(std::vector<ScreenText>& panel, int labelX, int valueX, int y, const char* label,
                 const std::string& value) {
    panel.push_back({labelX, y, tr(label), kWhite});
    panel.push_back({valueX, y, value, kWhite});
}

// The line of records under the best score: a time, a rate, or a rate and a survival.
void addRecordLine(std::vector<ScreenText>& panel, int stage, const SpecialStandings& standings, int y) {
    const auto& records = standings.records;
    const auto rate = [](int value) { return formatted("%11d%%", value); };
    switch (stage) {
        case 0: {
            // Stored as a difference so that a faster run gives a larger number and the record
            // only needs raising. 3600 frames are kept as 2147480047, and the subtraction below
            // brings back 3600, or 60.000 seconds.
            const int stored = records[Fastest0];
            // mended: only a positive record is a time; anything else (none, or damaged) shows the dashes.
            const std::string time = stored > 0 ? seconds(double(kFastestBase - stored)) : "-------.---" + tr("秒");
            addLabelled(panel, kLabelX, kValueX, y, trLater("最速タイム:"), time);
            break;
        }
        case 2: addLabelled(panel, kLabelX, kValueX, y, trLater("最高清掃率:"), rate(records[CleanRate2])); break;
        case 3:
        case 4: {
            // Stages 3 and 4 share one layout and differ only in their record slots. Survival is
            // stored as plain frames, so it goes to seconds without the subtraction used for the
            // fastest time.
            const bool third = stage == 3;
            addLabelled(panel, kLabelX, kValueX, y, trLater("最高清掃率:"), rate(records[third ? CleanRate3 : CleanRate4]));
            addLabelled(panel, kSecondLabelX, kSecondValueX, y, trLater("最長生存時間:"),
                        seconds(records[third ? Survival3 : Survival4]));
            break;
        }
        default: break;  // the peaceful staff roll keeps no record of its own
    }
}

}  // namespace

// The reference points into the cached table and is good only until a call after a language switch
// rebuilds it, so don't keep it across frames.
const ExtrasEntry& extrasEntry(int index) {
    // Built again when the options screen has switched the language.
    static std::vector<ExtrasEntry> table;
    static Language builtFor = Language::Japanese;
    if (table.empty() || builtFor != gameLanguage()) {
        table = buildTable();
        builtFor = gameLanguage();
    }
    // An index outside the table gives the nearest row: -1 gives the first, and one past the end
    // gives the last.
    return table[std::size_t(std::clamp(index, 0, kExtrasEntryCount - 1))];
}

bool isPictureViewer(const ExtrasEntry& entry) { return !entry.picture.empty(); }

bool startsSpecialStage(const ExtrasEntry& entry) {
    // The picture test is needed because viewer rows carry stage 0; the range test rejects the -1
    // of the announcements.
    return entry.specialStage >= 0 && entry.specialStage < kSpecialStageCount && !isPictureViewer(entry);
}

// A count of n opens entries 0 to n - 1. There is no lower bound, so a negative index would pass
// as unlocked.
bool isUnlocked(int index, int unlockCount) { return index < unlockCount; }

ScreenText extrasListLine(int index, int cursor, int unlockCount) {
    const bool selected = index == cursor;
    const int y = kListTop + kListPitch * index;
    // Returns before the entry is looked up, so a locked reward's name never reaches the screen.
    if (!isUnlocked(index, unlockCount)) return {kListX, y, tr("？？？？？？"), selected ? kLockedCursor : kGrey};
    const ExtrasEntry& entry = extrasEntry(index);
    // The practice options only announce themselves: they are greyed, not chosen.
    const platform::Color plain = entry.specialStage < 0 ? kGrey : kWhite;
    return {kListX, y, entry.name, lineColour(selected, plain)};
}

std::vector<ScreenText> extrasPanel(int cursor, int unlockCount, const SpecialStandings& standings) {
    std::vector<ScreenText> panel;
    // Added before the lock test because the condition line appears for open and locked entries
    // alike.
    panel.push_back({kListX, kConditionY, tr("出現条件：") + conditionText(cursor, unlockCount), kWhite});
    if (!isUnlocked(cursor, unlockCount)) {
        panel.push_back({kLabelX, kPanelTop, tr("？？？？？？？？？？"), kWhite});
        return panel;
    }
    const ExtrasEntry& entry = extrasEntry(cursor);
    int y = kPanelTop;
    addDescription(panel, entry, y);
    if (!startsSpecialStage(entry)) return panel;
    // A damaged best score never shows as a negative one.
    const int best = std::max(0, standings.bestScores[std::size_t(entry.specialStage)]);
    addLabelled(panel, kLabelX, kValueX, y, "HighScore:", formatted("%11dpts", best));
    // addDescription has moved y on: after a one-line description the best score stands at 425 and
    // the records at 450.
    addRecordLine(panel, entry.specialStage, standings, y + kPanelPitch);
    return panel;
}

}  // namespace frontend
