// The stage file: header, map, start position and object records, and the
// damaged files the reader must survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frontend_game_folder.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/place_text.h"
#include "support/test_support.h"
#include "world/stage_loader.h"
#include "world/world_fixture.h"

namespace {

// A well-formed stage file: version 2, texts, an all-dirty map, start (250, 400).
std::vector<std::uint8_t> stageBytes(const std::vector<std::vector<std::uint8_t>>& records = {}, int version = 2) {
    // The file opens with the version, then the title and the background name, each behind a byte
    // giving its length. The 3 and the 8 must change together with the texts they count.
    std::vector<std::uint8_t> bytes = {std::uint8_t(version), 3, 'a', 'b', 'c', 8};
    for (char c : std::string("back.bmp")) bytes.push_back(std::uint8_t(c));
    bytes.push_back(0);
    // The map is 30 rows of 30 cells, row after row. The last cell of each row (i = 29, 59, 89 and
    // so on) is a wall, which leaves 29 dirty cells in a row.
    for (int i = 0; i < 900; ++i) bytes.push_back(i % 30 == 29 ? CellWall : CellDirty);
    // The start position is stored in tens of pixels: 25 and 40 are read back as 250 and 400.
    bytes.push_back(25);
    bytes.push_back(40);
    for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// A record is four bytes, type, x, y and text length, followed by the text. Positions are in tens
// like the start, so x = 10 is read as 100. The length has a single byte, so a text over 255 bytes
// would no longer match its own count.
std::vector<std::uint8_t> record(int type, int x, int y, const std::string& text = "") {
    std::vector<std::uint8_t> bytes = {std::uint8_t(type), std::uint8_t(x), std::uint8_t(y), std::uint8_t(text.size())};
    for (char c : text) bytes.push_back(std::uint8_t(c));
    return bytes;
}

TEST(StageFile, ReadsHeaderMapAndStart) {
    const ParsedStage stage = ParseStageFile(stageBytes());
    ASSERT_EQ(stage.status, StageReadStatus::Ok);
    EXPECT_EQ(stage.title, "abc");
    EXPECT_EQ(stage.backgroundName, "back.bmp");
    EXPECT_EQ(stage.startX, 250);
    EXPECT_EQ(stage.startY, 400);
    EXPECT_TRUE(stage.records.empty());
    // Row 0 is forced to walls; rows 1..29 have 29 floor cells each.
    for (int c = 0; c < 30; ++c) EXPECT_EQ(stage.cells[c], CellWall);
    EXPECT_EQ(stage.floorCells, 29 * 29);
}

TEST(StageFile, VersionOtherThanTwoIsRefused) {
    EXPECT_EQ(ParseStageFile(stageBytes({}, 1)).status, StageReadStatus::WrongVersion);
    EXPECT_EQ(ParseStageFile(stageBytes({}, 3)).status, StageReadStatus::WrongVersion);
    EXPECT_EQ(ParseStageFile({}).status, StageReadStatus::Truncated) << "an empty file is cut short";
}

TEST(StageFile, RecordsUpToTypeAboveSeven) {
    // Type 8 ends the list, so the well-formed type 0 record behind it is not read and two records
    // remain. Ending this way is not damage, hence recordCut stays false.
    const auto bytes = stageBytes({record(0, 10, 20, "x"), record(5, 24, 12), record(8, 1, 1), record(0, 3, 3)});
    const ParsedStage stage = ParseStageFile(bytes);
    ASSERT_EQ(stage.records.size(), 2u);
    EXPECT_EQ(stage.records[0].x, 100);
    EXPECT_EQ(stage.records[0].y, 200);
    EXPECT_EQ(stage.records[0].text, "x");
    EXPECT_EQ(stage.records[1].type, 5);
    EXPECT_FALSE(stage.recordCut);
}

TEST(StageFile, EveryCutInsideTheHeaderIsTruncated) {
    const auto whole = stageBytes();
    // With no records the whole file is 917 bytes, so the sizes run from the version byte alone up
    // to 916, where just the second start byte is missing. Size 1 already holds a valid version,
    // which is why it counts as truncated and not as a wrong version.
    for (std::size_t size = 1; size < whole.size(); ++size) {
        const ParsedStage stage = ParseStageFile(std::span(whole.data(), size));
        EXPECT_EQ(stage.status, StageReadStatus::Truncated) << size;
        EXPECT_TRUE(stage.records.empty());
    }
}

TEST(StageFile, CutInsideARecordKeepsTheCompleteOnes) {
    const auto whole = stageBytes({record(0, 10, 20), record(2, 24, 12, "hello")});
    const std::size_t firstEnd = stageBytes({record(0, 10, 20)}).size();
    // The loop begins one byte past the first record, because a file ending exactly at firstEnd
    // has no record cut. The second record takes 4 + 5 = 9 bytes, so the sizes 922 to 929 each
    // break it somewhere, in its four leading bytes or in "hello".
    for (std::size_t size = firstEnd + 1; size < whole.size(); ++size) {
        const ParsedStage stage = ParseStageFile(std::span(whole.data(), size));
        ASSERT_EQ(stage.status, StageReadStatus::Ok);
        EXPECT_EQ(stage.records.size(), 1u) << size;
        EXPECT_TRUE(stage.recordCut);
    }
}

TEST(StageFile, TextLengthPastTheEndIsACutNotARead) {
    auto bytes = stageBytes();
    bytes[1] = 255;  // the title claims more bytes than the file holds
    // The span makes the file 20 bytes long, 18 of them after the length byte. The vector behind
    // it goes on to 917, so the title length has to be checked against the span and not against
    // the memory that happens to follow.
    EXPECT_EQ(ParseStageFile(std::span(bytes.data(), 20)).status, StageReadStatus::Truncated);
}

TEST(StageFile, PathsForNormalAndSpecialStages) {
    EXPECT_EQ(StageFilePath(0, false), "./stage/00.dat");
    EXPECT_EQ(StageFilePath(7, false), "./stage/07.dat");
    EXPECT_EQ(StageFilePath(0, true), "./ver1_10/stage/00.dat");
}

// Runs ReadStageFile on real files in a scratch folder. Besides its two output arguments the
// reader fills shared state: the stage map, the player's position, StageBossKind and the enemy
// table. Each test therefore checks those globals after calling read, and a test that counts
// enemies clears the object tables before every read.
class StageReader : public worldtest::WorldTest {
protected:
    StageReader() : folder_("stagefile") {}
    // Gives back the reader's result, the number of floor cells or a negative code for a fault.
    // Every call writes the same file again, so one test can read several stages in turn.
    int read(const std::vector<std::uint8_t>& bytes) {
        const auto path = folder_ / "stage.dat";
        testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
        return ReadStageFile(path.string(), background_, hasKasrin_);
    }
    testsupport::ScratchFolder folder_;
    std::string background_;
    // Starts as true so that a false after reading proves the reader wrote it.
    bool hasKasrin_ = true;
};

TEST_F(StageReader, MissingWrongVersionAndCutShortHaveTheirOwnResults) {
    EXPECT_EQ(ReadStageFile((folder_ / "none.dat").string(), background_, hasKasrin_), -1);
    EXPECT_EQ(read(stageBytes({}, 1)), -2);
    const auto whole = stageBytes();
    // The bytes before the map number 15, so 500 bytes hold 485 of its 900 cells.
    EXPECT_EQ(read(std::vector<std::uint8_t>(whole.begin(), whole.begin() + 500)), -3);  // cut in the map
    EXPECT_EQ(read({}), -3);
}

TEST_F(StageReader, FillsTheMapAndThePlayerStart) {
    EXPECT_EQ(read(stageBytes()), 29 * 29);
    EXPECT_EQ(background_, "back.bmp");
    EXPECT_EQ(stageMap->cell(5, 0), CellWall);
    EXPECT_EQ(stageMap->cell(5, 1), CellDirty);
    EXPECT_EQ(player->m_x, 250);
    EXPECT_EQ(player->m_y, 400);
    EXPECT_FALSE(hasKasrin_);
}

TEST_F(StageReader, LastBossRecordSetsTheBossKind) {
    read(stageBytes({record(0, 1, 1), record(5, 1, 1), record(0, 1, 1)}));
    EXPECT_EQ(StageBossKind, 5);
    // A stage without a boss record must bring the kind back to -1, or the 5 of the previous read
    // would remain.
    read(stageBytes({record(0, 1, 1), record(0, 2, 2)}));
    EXPECT_EQ(StageBossKind, -1);
    read(stageBytes({record(2, 1, 1), record(8, 1, 1), record(6, 1, 1)}));
    EXPECT_EQ(StageBossKind, 2);  // type 8 ended the list
}

TEST_F(StageReader, KasrinRecordsAreNoted) {
    read(stageBytes({record(3, 1, 1)}));
    EXPECT_TRUE(hasKasrin_);
    read(stageBytes({record(7, 1, 1)}));
    EXPECT_TRUE(hasKasrin_);
    // Type 4 comes after two reads that left the flag true, so this also shows that each read sets
    // it afresh.
    read(stageBytes({record(4, 1, 1)}));
    EXPECT_FALSE(hasKasrin_);
}

// Counts every filled slot of the enemy table, whatever stands in it, so a boss adds one to the
// result.
int fuzzballsPlaced() {
    int count = 0;
    for (const auto& enemy : enemyTable) count += enemy ? 1 : 0;
    return count;
}

// A fuzzball's text names the difficulties it appears at; the boss is placed on every one.
TEST_F(StageReader, FuzzballsAppearAtTheDifficultiesTheirTextNames) {
    const struct {
        int difficulty;
        int placed;  // of the records below, the boss included
    } cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 6}, {4, 6}};
    // At difficulty 0 the empty text, the blanks, "0-0" and the boss make 4. At 1, "0-0" drops out
    // while "1" and "1-2" come in, making 5. At 2, "2" joins them for 6, and at 3 "3" replaces
    // "1-2", so the count stays at 6.
    for (const auto& c : cases) {
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        read(stageBytes({record(0, 1, 1), record(0, 2, 2, "  "), record(0, 3, 3, "1"), record(0, 4, 4, "2"),
                         record(0, 5, 5, "3"), record(0, 6, 6, "0-0"), record(0, 7, 7, "1-2"), record(6, 24, 20)}));
        EXPECT_EQ(fuzzballsPlaced(), c.placed) << "difficulty " << c.difficulty;
        EXPECT_EQ(StageBossKind, 6) << "difficulty " << c.difficulty;
    }
}

// A fuzzball left out at one difficulty leaves its slot to the records after it.
TEST_F(StageReader, AFuzzballLeftOutTakesNoEnemySlot) {
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 7; ++i) records.push_back(record(0, 1 + i, 1 + i, "0-0"));
    for (int i = 0; i < 7; ++i) records.push_back(record(0, 10 + i, 10 + i, "1"));
    records.push_back(record(6, 24, 20));
    // Of the 15 records, difficulty 0 places the first seven fuzzballs and difficulty 1 the other
    // seven; with the boss that is 8 both times. The boss stands last, so it would be the one to
    // suffer if the fuzzballs left out used up slots.
    for (int difficulty : {0, 1}) {
        ClearObjectTables();
        state_.difficulty = difficulty;
        read(stageBytes(records));
        EXPECT_EQ(fuzzballsPlaced(), 8) << "difficulty " << difficulty;
        EXPECT_EQ(StageBossKind, 6) << "difficulty " << difficulty;
    }
}

// A single number is the lowest difficulty, with no upper limit: "3" is placed at 4. A second
// number straight after the dash is the highest, included in the range. Text that does not begin
// with a number, leading blanks aside, places the fuzzball everywhere, so the 0 in "x-0" has no
// effect. A missing or unreadable second number, even one behind a blank as in "0- 1", leaves the
// range open, and "3-1" is an empty range. A leading minus belongs to the number: "-1-0" runs from
// -1 to 0.
TEST(FuzzballText, NamesTheLowestDifficultyAndMaybeTheHighest) {
    const struct {
        const char* text;
        int difficulty;
        bool placed;
    } cases[] = {{"", 0, true},     {"x", 0, true},     {"0", 0, true},     {"2", 1, false},    {"2", 2, true},
                 {" 3", 2, false},  {"3", 4, true},     {"-1", 0, true},    {"4", 3, false},    {"0-0", 0, true},
                 {"0-0", 1, false}, {"1-2", 0, false},  {"1-2", 1, true},   {"1-2", 2, true},   {"1-2", 3, false},
                 {" 1-1", 1, true}, {"2-", 4, true},    {"0-x", 3, true},   {"0- 1", 3, true},  {"3-1", 3, false},
                 {"-1-0", 0, true}, {"-1-0", 1, false}, {"0-4", 4, true},   {"0-3", 4, false},  {"x-0", 2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(FuzzballPlacedAt(c.text, c.difficulty), c.placed) << '"' << c.text << "\" at " << c.difficulty;
}

}  // namespace

// The game names what is wrong with a stage it cannot play: missing, of
// another version, or cut short.
TEST(StageFileMessages, EachFaultHasItsOwnMessage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty with missing set: no file
        bool missing;
        const char* message;
    };
    const auto whole = stageBytes();
    const Case cases[] = {
        {"missing", {}, true, "マップファイル ./stage/00.dat が見つかりません"},
        {"version 3", stageBytes({}, 3), false, "マップファイル ./stage/00.dat のバージョンが違います"},
        {"cut in the map", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 500), false,
         "マップファイル ./stage/00.dat が壊れています"},
        {"empty", {}, false, "マップファイル ./stage/00.dat が壊れています"},
    };
    for (const Case& c : cases) {
        frontend_test::GameFolder folder({"img", "wav", "font"});
        // A missing scenario file is a fatal error of its own, so an empty one is supplied to
        // leave the stage file as the only fault.
        folder.writeFile("stage/text.txt", "");
        if (!c.missing) folder.writeFile("stage/00.dat", std::string(c.bytes.begin(), c.bytes.end()));
        frontend_test::InputScript script;
        script.skipToTitle().press(frontend_test::kZ).press(frontend_test::kZ).hold(0, 20);  // START, the difficulty
        const frontend_test::Report report = folder.run(script, script.passes());
        // The exit code is the same for every fault, so the message is what tells the cases apart.
        EXPECT_EQ(report.exitCode, 1) << c.what;
        EXPECT_NE(report.err.find(c.message), std::string::npos) << c.what << ": " << report.err;
    }
}
