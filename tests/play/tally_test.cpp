// The clear bonus: its lines, their texts and the total.
#include <gtest/gtest.h>

#include "play/tally.h"

namespace {

struct TallyCase {
    const char* name;
    tally::Inputs in;
    int expectedTotal;
};

TEST(TallySheet, TotalAddsFourLinesThenAppliesLivesAndDifficulty) {
    // The first line is worth 10000 * (stage + 1), so stage 2 gives 30000. A clock of 60 takes one
    // 500 step off the 180 that a clock of 0 earns, and from 10859 on the time line is zero. The
    // sum is then multiplied by lives + 1 and by the factor in percent: the Easy row is 20100 * 2
    // * 50 / 100 = 20100.
    const TallyCase cases[] = {
        // stage, clock, since miss, banked, lives, banked worth, difficulty factor
        {"first stage, Normal, two spare lives, no time used", {0, 0, 0, 0, 2, 50, 100}, (10000 + 500 * 180) * 3},
        {"time left is truncated to whole seconds", {0, 60, 0, 0, 0, 50, 100}, 10000 + 500 * 179},
        {"the limit leaves no time bonus", {0, 10859, 0, 0, 0, 50, 100}, 10000},
        {"past the limit is no negative bonus", {0, 20000, 0, 0, 0, 50, 100}, 10000},
        {"items since the miss and banked items", {2, 10859, 7, 20, 0, 30, 100}, 30000 + 700 + 600},
        {"Easy halves", {1, 10859, 1, 0, 1, 80, 50}, (20000 + 100) * 2 / 2},
        {"Extra: banked items worth nothing, factor 4", {0, 10859, 0, 99, 0, 0, 400}, 40000},
        {"Lunatic doubles", {6, 10859, 0, 3, 4, 10, 200}, (70000 + 30) * 5 * 2},
    };
    for (const TallyCase& c : cases) {
        const tally::Sheet sheet = tally::buildSheet(c.in);
        EXPECT_EQ(sheet.total, c.expectedTotal) << c.name;
        EXPECT_EQ(sheet.lines[6].value, c.expectedTotal) << c.name;
    }
}

TEST(TallySheet, LineTextsAndKinds) {
    const tally::Sheet sheet = tally::buildSheet({0, 0, 12, 3, 3, 50, 150});
    // Unit and product are right-aligned in 7 and 11 columns, which makes 22 characters. The
    // multiplier and total lines below pad to the same 22, so the right edges line up.
    EXPECT_EQ(sheet.lines[0].text, " *  10000 =      10000");
    EXPECT_EQ(sheet.lines[1].text, " *    500 =      90000");
    EXPECT_EQ(sheet.lines[2].text, " *    100 =       1200");
    EXPECT_EQ(sheet.lines[3].text, " *     50 =        150");
    EXPECT_EQ(sheet.lines[4].text, std::string(16, ' ') + "* 4.00");
    EXPECT_EQ(sheet.lines[5].text, std::string(16, ' ') + "* 1.50");
    // Multiplier values are kept in hundredths: three lives give (3 + 1) * 100 = 400, shown as
    // 4.00.
    EXPECT_EQ(sheet.lines[4].value, 400);
    EXPECT_EQ(sheet.lines[5].value, 150);
    // 101350 * 4 = 405400, and 150 percent of that is 608100.
    EXPECT_EQ(sheet.total, (10000 + 90000 + 1200 + 150) * 4 * 150 / 100);
    EXPECT_EQ(sheet.total, 608100);
    EXPECT_EQ(sheet.lines[6].text, std::string(12, ' ') + "    608100");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet.lines[std::size_t(i)].kind, tally::LineKind::Added);
    EXPECT_EQ(sheet.lines[4].kind, tally::LineKind::Multiplier);
    EXPECT_EQ(sheet.lines[5].kind, tally::LineKind::Multiplier);
    EXPECT_EQ(sheet.lines[6].kind, tally::LineKind::Total);
}

TEST(TallySheet, NoSpareLivesMultiplyByOne) {
    const tally::Sheet sheet = tally::buildSheet({3, 10859, 0, 0, 0, 50, 100});
    EXPECT_EQ(sheet.lines[4].text, std::string(16, ' ') + "* 1.00");
    EXPECT_EQ(sheet.total, 40000);
}

TEST(TallySheet, CaptionsSitInTheirFontCells) {
    const tally::Sheet sheet = tally::buildSheet({0, 0, 0, 0, 0, 50, 100});
    // Pairs follow the order of the sheet's lines, not of the cells, so reordering lines means
    // reordering these too.
    const int expected[7][2] = {{100, 50}, {100, 75}, {0, 250}, {0, 275}, {0, 225}, {100, 100}, {100, 125}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sheet.lines[std::size_t(i)].labelX, expected[i][0]) << i;
        EXPECT_EQ(sheet.lines[std::size_t(i)].labelY, expected[i][1]) << i;
    }
}

}  // namespace
