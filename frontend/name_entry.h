// Typing a name on a character grid with the directional buttons: for a new
// high score (the line being named is shown at the top) and for a replay
// being saved (over the darkened replay list). The last name typed is
// remembered in config.ini and offered again.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace frontend {

constexpr int kGridRows = 7;         // character rows; row 7 holds "BS" and "END"
constexpr int kGridColumns = 13;
constexpr int kKeyRow = 7;
constexpr int kBackspaceColumn = 8;  // "BS" covers columns 0-8
constexpr int kEndColumn = 11;       // "END" covers columns 9-12
constexpr int kMaxNameLength = 15;
constexpr int kRepeatFrames = 10;    // a held direction repeats after more than this many frames

// The grid's rows, exactly as they are drawn.
extern const std::array<const char*, kGridRows> kNameGrid;

// What the cursor is on: a character, or one of the two keys.
constexpr signed char kEndKey = 0;
constexpr signed char kBackspaceKey = -1;

// Kept across frames and visits: the cursor stays where it was unless a
// remembered name puts it on "END".
struct NameEntryState {
    std::array<char, 16> name{};  // NUL-terminated, at most 15 characters
    int row = 0;
    int column = 0;
    int lastMoveFrame = 0;
};

// The first frame of a visit: takes the remembered name (cut to 15 characters).
void beginNameEntry(NameEntryState& state, const std::array<char, 16>& rememberedName);

int nameLength(const NameEntryState& state);
// Where the next character goes: the end of the name, at most 14 (a full name
// is edited at its last character).
int insertPosition(const NameEntryState& state);

// The buttons that move the cursor this frame: held ones once more than 10
// frames have passed since the last move (auto-repeat), else new presses.
std::uint32_t movementButtons(const NameEntryState& state, int modeFrame, std::uint32_t held, std::uint32_t pressed);
// Moves the cursor; true when it moved (the last move frame becomes modeFrame).
bool moveNameCursor(NameEntryState& state, std::uint32_t buttons, int modeFrame);

// The character under the cursor, kEndKey or kBackspaceKey.
signed char selectedCharacter(const NameEntryState& state);

// The name as drawn: with the character under the cursor shown at the insert position.
std::string namePreview(const NameEntryState& state);

enum class NameEntryAction {
    None,
    Typed,      // a character was written
    Deleted,    // the last character was removed (or there was none)
    Finished,   // END with a name
    Refused,    // END with an empty name
};
// Decide, Cancel and Pause of one frame.
NameEntryAction readNameEntryAction(NameEntryState& state, std::uint32_t pressed, int modeFrame);

}  // namespace frontend

bool ReplayNameEntryHandler();  // ReplayNameEntry
bool ScoreNameEntryHandler();   // ScoreNameEntry
