// The sheet's frame table as read from its CSV bytes and files.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "support/test_support.h"
#include "world/anim.h"

namespace {

// Views the string's bytes through a span without copying them. The length travels with the
// pointer, so empty text gives an empty span.
std::vector<AnimFrame> parse(const std::string& text) {
    return ParseAnimCsv(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

struct CsvCase {
    const char* label;
    std::string text;
    std::vector<std::pair<std::string, int>> rows;
};

// Shown by the test runner in place of the struct's raw bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.label; }

class CsvReader : public ::testing::TestWithParam<CsvCase> {};

// The row count is asserted before the loop because each index is used on both lists; a mismatch
// ends the case there.
TEST_P(CsvReader, ReadsTheExpectedRows) {
    const CsvCase& c = GetParam();
    const auto rows = parse(c.text);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.label;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::string(rows[i].name.data()), c.rows[i].first) << c.label << " row " << i;
        EXPECT_EQ(rows[i].duration, c.rows[i].second) << c.label << " row " << i;
    }
}

// "名前" in Shift-JIS.
const std::string kHeader = "\x96\xbc\x91\x4f,\x8e\x9e\x8a\xd4\r\n";

// CR LF must count as one line end: taken as two, it would leave an empty line after the header,
// and an empty line ends the table, as the missing BackWalk shows. A header line is passed over
// instead, so b is still read after it. The function at the end names the cases case0, case1 and
// so on, since test names may not hold the spaces and commas of the labels.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReader,
    ::testing::Values(
        CsvCase{"header, one row, empty line ends", kHeader + "FrontWalk,5\r\n\r\nBackWalk,3\r\n", {{"FrontWalk", 5}}},
        CsvCase{"header anywhere in a line is skipped", "a,1\nxx\x96\xbc\x91\x4fyy,2\nb,3\n", {{"a", 1}, {"b", 3}}},
        CsvCase{"line without comma ends", "a,1\nb\nc,2\n", {{"a", 1}}},
        CsvCase{"quotes at the start of name and duration", "\"red,\"12\n", {{"red", 12}}},
        CsvCase{"closing quote stays in the name", "\"red\",4\n\"blue\",\"7\"\n", {{"red\"", 4}, {"blue\"", 7}}},
        CsvCase{"leading digits only", "a,12abc\nb,x9\nc, 7\nd,-3\n", {{"a", 12}, {"b", 0}, {"c", 7}, {"d", -3}}},
        CsvCase{"text after the first comma", "a,5,9\n", {{"a", 5}}},
        CsvCase{"LF, CR and CR LF line ends", "a,1\rb,2\nc,3\r\nd,4", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},
        CsvCase{"empty input", "", {}},
        CsvCase{"huge duration saturates", "a,99999999999999\n", {{"a", 2147483647}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Rows r0 to r139 go in and r127 must come out last: the surplus is dropped and does not overwrite
// earlier rows.
TEST(CsvReaderLimits, KeepsAtMost128Rows) {
    std::string text;
    for (int i = 0; i < 140; ++i) text += "r" + std::to_string(i) + "," + std::to_string(i) + "\n";
    const auto rows = parse(text);
    ASSERT_EQ(rows.size(), 128u);
    EXPECT_STREQ(rows[127].name.data(), "r127");
}

TEST(CsvReaderLimits, NamesLongerThan31BytesAreCut) {
    const auto rows = parse(std::string(40, 'N') + ",3\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::string(rows[0].name.data()), std::string(31, 'N'));
    EXPECT_EQ(rows[0].duration, 3);
}

TEST(CsvReaderLimits, LineLongerThan255BytesContinuesAsTheNextLine) {
    // 255 bytes of name without a comma, then ",5": the cut line has no comma and ends the table.
    EXPECT_TRUE(parse(std::string(255, 'x') + ",5\n").empty());
    // A comma within the first 255 bytes: the rest of the line ("tail,6") becomes a row of its own.
    const auto rows = parse("a,1" + std::string(252, '0') + "tail,6\n");
    // "a,1" and 252 zeros make exactly 255 bytes, so the next line starts at "tail".
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].name.data(), "tail");
    EXPECT_EQ(rows[1].duration, 6);
}

class SheetFiles : public ::testing::Test {
protected:
    SheetFiles() : folder_("sheets") { game = &state_; }
    // Clears the global while state_ still exists, since a destructor's body runs before its
    // members are destroyed.
    ~SheetFiles() override { game = nullptr; }
    testsupport::ScratchFolder folder_;
    CGame state_;
    AnimSet sheet_;
};

TEST_F(SheetFiles, MissingCsvGivesOneStillRowNamedStar) {
    // With true the sheet loads during configure. loaded() holds even though there is no file to
    // read.
    sheet_.configure((folder_ / "none").string(), 16, 16, 0, 0, 0, true, 6);
    ASSERT_TRUE(sheet_.loaded());
    ASSERT_EQ(sheet_.frameCount(), 1);
    EXPECT_STREQ(sheet_.frame(0).name.data(), "*");
    EXPECT_EQ(sheet_.frame(0).duration, 0);
    EXPECT_EQ(sheet_.image(), -1);
}

TEST_F(SheetFiles, DeferredSheetLoadsOnFirstBind) {
    testsupport::writeFile(folder_ / "walk.csv", kHeader + "Walk,2\nWalk,2\n");
    AnimSet& slot = animSet(27);
    slot.configure((folder_ / "walk").string(), 16, 16, 0, 0, 0, false, 6);
    EXPECT_FALSE(slot.loaded());
    AnimPlayer anim;
    anim.bind(27, 1, 0);
    EXPECT_TRUE(slot.loaded());
    // Two rows prove that walk.csv was read: a missing file would give a single row.
    EXPECT_EQ(slot.frameCount(), 2);
}

}  // namespace
