// The title menu's choices and how its buttons move through them, apart from
// drawing and from what the chosen item starts.
#pragma once
#include <cstdint>

namespace frontend {

enum class TitleItem : int { Start, Extra, Practice, Replay, Score, Music, Omake, Option, Exit };
constexpr int kTitleItemCount = 9;

// Kept for the whole run of the program.
struct TitleState {
    int cursor = 0;        // TitleItem under the cursor; kept across visits
    int idleFrames = 0;    // frames without a menu action since entering or the last move
    int demoNumber = 0;    // 0-2: which demo plays next
    bool fadeIn = true;    // fade in from white (the first title and after a demo)
};

enum class TitleCommand {
    None,         // nothing pressed that the menu reacts to
    Choose,       // Decide on the item under the cursor
    Exit,         // end the program (Decide or Cancel on EXIT)
    CursorToExit, // Cancel elsewhere: the cursor jumps to EXIT
    Moved,        // Up or Down moved the cursor
};

// One frame of the menu's buttons: moves the cursor (skipping a locked EXTRA,
// resetting the idle count) and says what the handler must do.
TitleCommand readTitleButtons(TitleState& state, std::uint32_t pressed, bool extraUnlocked);

// The labels, in menu order.
const char* titleLabel(int item);

}  // namespace frontend
