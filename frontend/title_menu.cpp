/*
 * Turns the pressed buttons into one title command per frame and moves the cursor in the caller's
 * TitleState, leaving sounds and screen changes to the handler.
 */
#include "frontend/title_menu.h"

#include "app/input.h"
#include "frontend/menu.h"

namespace frontend {

namespace {

// The order must match TitleItem, whose values index this table.
constexpr const char* kLabels[kTitleItemCount] = {"START", "EXTRA",  "PRACTICE", "REPLAY", "SCORE",
                                                  "MUSIC", "OMAKE", "OPTION",   "EXIT"};

constexpr int item(TitleItem which) { return static_cast<int>(which); }

}  // namespace

const char* titleLabel(int index) { return (index >= 0 && index < kTitleItemCount) ? kLabels[index] : ""; }

TitleCommand readTitleButtons(TitleState& state, std::uint32_t pressed, bool extraUnlocked) {
    if (pressed & BtnDecide) return state.cursor == item(TitleItem::Exit) ? TitleCommand::Exit : TitleCommand::Choose;
    if (pressed & BtnBomb) {
        if (state.cursor == item(TitleItem::Exit)) return TitleCommand::Exit;
        state.cursor = item(TitleItem::Exit);
        return TitleCommand::CursorToExit;
    }
    if (!MenuCursorUpDown(state.cursor, pressed, kTitleItemCount, 0)) return TitleCommand::None;
    // A locked EXTRA is stepped over in the direction of travel.
    while (!extraUnlocked && state.cursor == item(TitleItem::Extra))
        MenuCursorUpDown(state.cursor, pressed, kTitleItemCount, 0);
    // Only a move restarts the idle count; the jump to EXIT leaves it as it is.
    state.idleFrames = 0;
    return TitleCommand::Moved;
}

}  // namespace frontend
