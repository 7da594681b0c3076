// The shared menu cursor: wrapping at both ends with equality tests, Down
// (or Right) winning when both directions are pressed.
#include <gtest/gtest.h>

#include "app/input.h"
#include "frontend/menu.h"

namespace {

// One row feeds both the Up/Down and the Left/Right test. The valid lines are first to end - 1, so
// end itself is one past the last. expectedMoved tells whether a direction was heard, not whether
// the number changed: the one-line rows expect true with the cursor back on 4.
struct CursorCase {
    const char* name;
    int cursor;
    std::uint32_t pressed;
    int end;
    int first;
    int expectedCursor;
    bool expectedMoved;
};

// gtest finds this by argument-dependent lookup and prints the row's name for a failed parameter
// instead of its raw bytes.
void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.name; }

// Down from 8 with end 9 reaches 9, which equals end, so 0 is expected; Up from 0 gives end - 1,
// 8. A cursor of 10 goes to 11 because it never meets end.
const CursorCase kUpDownCases[] = {
    {"down moves one line", 3, BtnDown, 9, 0, 4, true},
    {"down on the last line wraps to first", 8, BtnDown, 9, 0, 0, true},
    {"up moves one line", 3, BtnUp, 9, 0, 2, true},
    {"up on the first line wraps to the last", 0, BtnUp, 9, 0, 8, true},
    {"down wins over up", 3, BtnDown | BtnUp, 9, 0, 4, true},
    {"nothing pressed", 5, 0, 9, 0, 5, false},
    {"other buttons do not move it", 5, BtnDecide | BtnBomb | BtnLeft | BtnRight, 9, 0, 5, false},
    {"range not starting at zero wraps to first", 6, BtnDown, 7, 4, 4, true},
    {"range not starting at zero wraps up to end - 1", 4, BtnUp, 7, 4, 6, true},
    {"one-line range stays put", 4, BtnDown, 5, 4, 4, true},
    {"one-line range up stays put", 4, BtnUp, 5, 4, 4, true},
    // Equality tests: a cursor outside the range is not pulled back in.
    {"cursor beyond end keeps climbing", 10, BtnDown, 9, 0, 11, true},
    {"cursor below first keeps falling", -2, BtnUp, 9, 0, -3, true},
};

class MenuCursorUpDownTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(MenuCursorUpDownTest, MovesAndWrapsAsTheTableSays) {
    const CursorCase& c = GetParam();
    // The call changes the cursor through its argument, so it gets a copy and the const row stays
    // as it is.
    int cursor = c.cursor;
    EXPECT_EQ(MenuCursorUpDown(cursor, c.pressed, c.end, c.first), c.expectedMoved);
    EXPECT_EQ(cursor, c.expectedCursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuCursorUpDownTest, ::testing::ValuesIn(kUpDownCases),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must differ within the suite. Two rows whose names differ
                             // only in punctuation would collide after the replacement.
                             std::string name = info.param.name;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Left/Right behave as Up/Down do: the same table with the buttons swapped.
TEST(MenuCursorLeftRight, FollowsTheUpDownTableWithRightAsDown) {
    for (const CursorCase& c : kUpDownCases) {
        // Only Up and Down are carried over, so the row with Decide, Bomb, Left and Right becomes
        // one with no button at all. Passing its Left and Right through would move the cursor and
        // break the expected 5.
        std::uint32_t pressed = 0;
        if (c.pressed & BtnDown) pressed |= BtnRight;
        if (c.pressed & BtnUp) pressed |= BtnLeft;
        int cursor = c.cursor;
        EXPECT_EQ(MenuCursorLeftRight(cursor, pressed, c.end, c.first), c.expectedMoved) << c.name;
        EXPECT_EQ(cursor, c.expectedCursor) << c.name;
    }
}

TEST(MenuCursorLeftRight, IgnoresUpAndDown) {
    int cursor = 2;
    EXPECT_FALSE(MenuCursorLeftRight(cursor, BtnUp | BtnDown, 5, 0));
    EXPECT_EQ(cursor, 2);
}

TEST(MenuCursorUpDown, IgnoresLeftAndRight) {
    int cursor = 2;
    EXPECT_FALSE(MenuCursorUpDown(cursor, BtnLeft | BtnRight, 5, 0));
    EXPECT_EQ(cursor, 2);
}

// The values fit frame * 256 / length, rounded down: 15 * 256 / 30 = 128 and 29 * 256 / 30 = 247.
// Only the last frame reaches 256 and has to be held at 255.
TEST(FadeAlpha, RunsFromZeroToFullAndStaysInTheBlendersRange) {
    EXPECT_EQ(frontend::fadeAlpha(0, 30), 0);
    EXPECT_EQ(frontend::fadeAlpha(15, 30), 128);
    EXPECT_EQ(frontend::fadeAlpha(29, 30), 247);
    EXPECT_EQ(frontend::fadeAlpha(30, 30), 255);  // 256 would overflow the blend parameter
}

}  // namespace
