// The name entry's rules: the character grid, cursor movement with wrap and
// auto-repeat, typing up to 15 characters, deleting and finishing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "app/input.h"
#include "frontend/name_entry.h"

namespace {

using frontend::NameEntryAction;
using frontend::NameEntryState;

// Exercises the name entry rules as plain functions on a NameEntryState, with the button masks and
// the frame number passed in, so no input object or screen is needed. One function picks the
// direction buttons that count this frame, another moves the cursor with them, and a third turns
// the remaining buttons into typing, deleting, finishing or refusing. They share the name, the
// cursor cell and the frame of the last move, which times the repeat of a held direction. The
// helper below copies up to 16 characters, so a long text can fill the array and leave no
// terminator.
std::array<char, 16> nameOf(const char* text) {
    std::array<char, 16> name{};
    std::memcpy(name.data(), text, std::min<std::size_t>(std::strlen(text), name.size()));
    return name;
}

std::string typed(const NameEntryState& state) { return std::string(state.name.data(), frontend::nameLength(state)); }

// Fills the fields directly and not through beginNameEntry, which would move the cursor to END for
// any name that is not empty.
NameEntryState at(int row, int column, const char* name = "") {
    NameEntryState state;
    state.name = nameOf(name);
    state.row = row;
    state.column = column;
    return state;
}

// --- The grid ---

TEST(NameGrid, SevenRowsOfThirteenDistinctPrintableCharacters) {
    std::set<char> seen;
    for (const char* row : frontend::kNameGrid) {
        // An ASSERT, because the loop below reads 13 characters and must not run past a shorter
        // row.
        ASSERT_EQ(std::strlen(row), 13u) << row;
        for (int i = 0; i < 13; ++i) {
            EXPECT_GE(row[i], ' ');
            EXPECT_LE(row[i], '~');
            // insert reports false for a character already in the set, so a repeat anywhere in the
            // grid fails, not just one within a row.
            EXPECT_TRUE(seen.insert(row[i]).second) << "twice: " << row[i];
        }
    }
    EXPECT_EQ(std::string(frontend::kNameGrid[6]), ";:[]{}<>()_\\ ");
    EXPECT_EQ(std::string(frontend::kNameGrid[4]), "0123456789@,.");
}

TEST(NameGrid, SelectedCharacterOfCellsAndKeys) {
    struct Case {
        int row, column;
        signed char expected;
    };
    // The key row has two wide keys: column 8 is still backspace and column 9 is already END. In
    // the rows above, the column counts characters, so row 3 starts with 'N', thirteen after the
    // 'A' of row 2.
    const Case cases[] = {
        {0, 0, 'a'},  {1, 12, 'z'}, {3, 0, 'N'},   {5, 6, '\''},
        {6, 11, '\\'}, {6, 12, ' '}, {7, 0, frontend::kBackspaceKey},
        {7, 8, frontend::kBackspaceKey}, {7, 9, frontend::kEndKey}, {7, 12, frontend::kEndKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::selectedCharacter(at(c.row, c.column)), c.expected) << c.row << "," << c.column;
}

// --- Starting a visit ---

TEST(NameEntryStart, ARememberedNamePutsTheCursorOnEnd) {
    NameEntryState state = at(2, 4);
    // A value other than zero makes the reset checked below visible.
    state.lastMoveFrame = 99;
    frontend::beginNameEntry(state, nameOf("Tomeri"));
    EXPECT_EQ(typed(state), "Tomeri");
    EXPECT_EQ(state.row, frontend::kKeyRow);
    EXPECT_EQ(state.column, frontend::kEndColumn);
    EXPECT_EQ(state.lastMoveFrame, 0);
    // Decide at once keeps the old name.
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 0), NameEntryAction::Finished);
    EXPECT_EQ(typed(state), "Tomeri");
}

TEST(NameEntryStart, WithoutANameTheCursorStaysWhereItWas) {
    NameEntryState state = at(2, 4);
    frontend::beginNameEntry(state, nameOf(""));
    EXPECT_EQ(state.row, 2);
    EXPECT_EQ(state.column, 4);
}

TEST(NameEntryStart, AnUnterminatedSettingIsCutToFifteenCharacters) {
    NameEntryState state;
    std::array<char, 16> full;
    // All 16 bytes are set, so there is no terminator to find. The name is cut to 15 characters,
    // and the insert position becomes 14, the last character, because a full name has no free
    // place.
    full.fill('x');
    frontend::beginNameEntry(state, full);
    EXPECT_EQ(typed(state), std::string(15, 'x'));
    EXPECT_EQ(frontend::insertPosition(state), 14);
}

// --- Moving ---

TEST(NameEntryCursor, WrapsOnEveryEdge) {
    struct Case {
        int row, column;
        std::uint32_t buttons;
        int rowAfter, columnAfter;
    };
    // In the key row, Left and Right jump between the two keys and do not step by column: from
    // column 3, Right goes to the END column, not to column 4. Up and Down keep the column, even
    // one inside a wide key.
    const Case cases[] = {
        {3, 12, BtnRight, 3, 0},   // right from column 12: column 0 of the same row
        {3, 0, BtnLeft, 3, 12},
        {7, 11, BtnDown, 0, 11},   // down from the key row: row 0, column kept
        {0, 5, BtnUp, 7, 5},       // up from row 0: the key row ("BS" under column 5)
        {6, 3, BtnDown, 7, 3},
        {7, 3, BtnRight, 7, frontend::kEndColumn},        // from "BS" to "END"
        {7, 11, BtnLeft, 7, frontend::kBackspaceColumn},  // from "END" to "BS"
        {7, 9, BtnRight, 7, frontend::kBackspaceColumn},  // column 9 is already "END"
        {7, 8, BtnLeft, 7, frontend::kEndColumn},
    };
    for (const Case& c : cases) {
        NameEntryState state = at(c.row, c.column);
        EXPECT_TRUE(frontend::moveNameCursor(state, c.buttons, 5));
        EXPECT_EQ(state.row, c.rowAfter) << c.row << "," << c.column << " buttons " << c.buttons;
        EXPECT_EQ(state.column, c.columnAfter) << c.row << "," << c.column << " buttons " << c.buttons;
        // The move stores the frame it was given, and the repeat delay is counted from there.
        EXPECT_EQ(state.lastMoveFrame, 5);
    }
}

TEST(NameEntryCursor, NoButtonsNoMove) {
    NameEntryState state = at(2, 2);
    state.lastMoveFrame = 1;
    EXPECT_FALSE(frontend::moveNameCursor(state, BtnDecide, 30));
    // Frame 30 is not stored when nothing moves, otherwise an unrelated button would put off the
    // next repeat.
    EXPECT_EQ(state.lastMoveFrame, 1);
}

TEST(NameEntryCursor, HeldRightMovesOnThePressThenEveryElevenFrames) {
    NameEntryState state = at(0, 0);
    state.lastMoveFrame = 0;
    std::vector<int> moves;
    std::uint32_t previous = 0;
    for (int frame = 0; frame < 50; ++frame) {
        const std::uint32_t held = frame >= 5 ? std::uint32_t(BtnRight) : 0u;
        // Only a newly held button counts as pressed, so the mask is set at frame 5 and is zero
        // while the hold goes on.
        const std::uint32_t pressed = held & ~previous;
        previous = held;
        // The move at frame 5 stores 5, so the next one waits until the difference is 11, at frame
        // 16. Five moves fit before frame 50, which takes the cursor from column 0 to 5.
        if (frontend::moveNameCursor(state, frontend::movementButtons(state, frame, held, pressed), frame))
            moves.push_back(frame);
    }
    EXPECT_EQ(moves, (std::vector<int>{5, 16, 27, 38, 49}));
    EXPECT_EQ(state.column, 5);
}

TEST(NameEntryCursor, AHeldButtonLongAfterTheLastMoveMovesAtOnce) {
    NameEntryState state = at(0, 0);
    // Nothing is newly pressed, so the frame distance alone decides: 10 frames are too few and 11
    // are enough.
    EXPECT_EQ(frontend::movementButtons(state, 10, BtnDown, 0), 0u);
    EXPECT_EQ(frontend::movementButtons(state, 11, BtnDown, 0), std::uint32_t(BtnDown));
}

// --- Typing, deleting, finishing ---

TEST(NameEntryTyping, DecideWritesTheCharacterUnderTheCursor) {
    NameEntryState state = at(2, 0, "ab");
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 3), NameEntryAction::Typed);
    EXPECT_EQ(typed(state), "abA");
    EXPECT_EQ(state.row, 2);  // the cursor stays while the name is not full
}

TEST(NameEntryTyping, TheFifteenthCharacterMovesTheCursorToEndAndANextOneReplacesIt) {
    // Two more characters fill the name: the first makes 14 and leaves the cursor alone, the
    // second makes 15 and sends it to END.
    NameEntryState state = at(0, 0, "bcdefghijklmn");  // 13 characters
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 0), NameEntryAction::Typed);
    EXPECT_EQ(typed(state), "bcdefghijklmna");
    EXPECT_EQ(state.row, 0);
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 0), NameEntryAction::Typed);
    EXPECT_EQ(typed(state), "bcdefghijklmnaa");
    EXPECT_EQ(state.row, frontend::kKeyRow);
    EXPECT_EQ(state.column, frontend::kEndColumn);

    // The cursor is taken off END by hand, since Decide there would finish. Typing into the full
    // name overwrites the fifteenth character and the length stays 15.
    state.row = 3;  // 'Z'
    state.column = 12;
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 0), NameEntryAction::Typed);
    EXPECT_EQ(typed(state), "bcdefghijklmnaZ");
    EXPECT_EQ(frontend::nameLength(state), 15);
}

TEST(NameEntryTyping, CancelAndBackspaceDeleteTheLastCharacter) {
    NameEntryState state = at(0, 0, "abc");
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnBomb, 7), NameEntryAction::Deleted);
    EXPECT_EQ(typed(state), "ab");
    // Deleting also stamps the frame, so a direction held since before frame 7 does not repeat
    // until frame 18.
    EXPECT_EQ(state.lastMoveFrame, 7);
    // Decide on the backspace key has to give the same result as the cancel button did above.
    state.row = frontend::kKeyRow;
    state.column = frontend::kBackspaceColumn;
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 8), NameEntryAction::Deleted);
    EXPECT_EQ(typed(state), "a");
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnBomb, 9), NameEntryAction::Deleted);
    EXPECT_EQ(typed(state), "");
    // An empty name stays empty (only the cancel sound).
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnBomb, 10), NameEntryAction::Deleted);
    EXPECT_EQ(typed(state), "");
}

TEST(NameEntryTyping, EndOrPauseFinishesANameAndRefusesAnEmptyOne) {
    NameEntryState state = at(frontend::kKeyRow, frontend::kEndColumn, "");
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide, 0), NameEntryAction::Refused);
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnPause, 0), NameEntryAction::Refused);
    // Pause finishes from any cell: the cursor is on a letter here, and that letter is not added
    // to the name.
    NameEntryState named = at(1, 1, "x");
    EXPECT_EQ(frontend::readNameEntryAction(named, BtnPause, 0), NameEntryAction::Finished);
    EXPECT_EQ(typed(named), "x");
    EXPECT_EQ(frontend::readNameEntryAction(named, 0, 0), NameEntryAction::None);
}

TEST(NameEntryTyping, DecideWinsOverCancelInTheSameFrame) {
    // The cell holds 'b'. Had the cancel also acted, one of the two letters would be gone.
    NameEntryState state = at(0, 1, "q");
    EXPECT_EQ(frontend::readNameEntryAction(state, BtnDecide | BtnBomb, 0), NameEntryAction::Typed);
    EXPECT_EQ(typed(state), "qb");
}

// --- What is shown ---

TEST(NameEntryPreview, ShowsTheCharacterUnderTheCursorAtTheInsertPosition) {
    EXPECT_EQ(frontend::namePreview(at(0, 2, "ab")), "abc");
    EXPECT_EQ(frontend::namePreview(at(6, 12, "ab")), "ab ");
    EXPECT_EQ(frontend::namePreview(at(frontend::kKeyRow, frontend::kEndColumn, "ab")), "ab");
    // Column 0 of the key row is backspace. Neither key has a character to show, so the preview is
    // the name alone.
    EXPECT_EQ(frontend::namePreview(at(frontend::kKeyRow, 0, "ab")), "ab");
    // A full name shows the candidate in place of its last character.
    EXPECT_EQ(frontend::namePreview(at(2, 0, "abcdefghijklmno")), "abcdefghijklmnA");
}

}  // namespace
