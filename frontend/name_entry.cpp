// The name entry of a new high score and of a replay being saved: one
// handler for both; they differ in the background, the preview line and what
// END does with the name.
#include "frontend/name_entry.h"

#include <algorithm>
#include <cstring>

#include "app/config.h"
#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/replay_save.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace frontend {

// Edits a name in a fixed buffer by moving a cursor over a character grid, and hands it on once
// finished. The first half works on a NameEntryState passed in and neither draws nor plays sounds;
// the second keeps one such state for both modes, draws it and saves the result. An ordinary frame
// moves the cursor, draws, then reads the action buttons, so Decide acts on the cell just drawn.
// Finishing stores the name in the config, then changes mode at once or, after a failed save,
// leaves a notice to be dismissed with Decide.
const std::array<const char*, kGridRows> kNameGrid = {
    "abcdefghijklm", "nopqrstuvwxyz", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ",
    "0123456789@,.", "!?#$%&'+-*/~|", ";:[]{}<>()_\\ ",
};

namespace {

void putCursorOnEnd(NameEntryState& state) {
    state.row = kKeyRow;
    state.column = kEndColumn;
}

void typeCharacter(NameEntryState& state, char character) {
    // With 15 characters already typed this is 14, so the last one is replaced and the terminator
    // lands at index 15, the final slot of the array.
    const int position = insertPosition(state);
    state.name[position] = character;
    state.name[position + 1] = '\0';
    if (position >= kMaxNameLength - 1) putCursorOnEnd(state);  // the name is full
}

void deleteLastCharacter(NameEntryState& state, int modeFrame) {
    const int length = nameLength(state);
    if (length > 0) state.name[length - 1] = '\0';
    // Counts as a move, so a direction still held waits out the repeat delay again.
    state.lastMoveFrame = modeFrame;
}

}  // namespace

void beginNameEntry(NameEntryState& state, const std::array<char, 16>& rememberedName) {
    state.name = rememberedName;
    state.name[kMaxNameLength] = '\0';
    // Frames count from 0 on each visit; a stamp kept from a longer visit would make the
    // difference negative and hold back auto-repeat.
    state.lastMoveFrame = 0;
    if (nameLength(state) > 0) putCursorOnEnd(state);
}

int nameLength(const NameEntryState& state) { return int(strnlen(state.name.data(), kMaxNameLength)); }

int insertPosition(const NameEntryState& state) { return std::min(nameLength(state), kMaxNameLength - 1); }

std::uint32_t movementButtons(const NameEntryState& state, int modeFrame, std::uint32_t held, std::uint32_t pressed) {
    // After a move at frame 20, frame 30 gives 10 and still needs a new press, while frame 31
    // gives 11 and accepts held buttons. That move renews the stamp, so a held direction steps
    // once every 11 frames.
    return modeFrame - state.lastMoveFrame > kRepeatFrames ? held : pressed;
}

// The vertical move comes first, and the row it lands on decides how sideways is read: Down with
// Right from row 6, column 3 reaches the key row and goes straight on to END.
bool moveNameCursor(NameEntryState& state, std::uint32_t buttons, int modeFrame) {
    bool moved = MenuCursorUpDown(state.row, buttons, kKeyRow + 1, 0);
    if (state.row == kKeyRow) {
        // The key row has two keys: sideways switches between them.
        if (buttons & (BtnLeft | BtnRight)) {
            // The column carried down from the grid may be any of 0-12, hence the comparison: 3
            // counts as "BS" and goes to 11, 11 goes to 8. Moving back up keeps the column.
            state.column = state.column > kBackspaceColumn ? kBackspaceColumn : kEndColumn;
            moved = true;
        }
    } else if (MenuCursorLeftRight(state.column, buttons, kGridColumns, 0)) {
        moved = true;
    }
    if (moved) state.lastMoveFrame = modeFrame;
    return moved;
}

signed char selectedCharacter(const NameEntryState& state) {
    if (state.row == kKeyRow) return state.column > kBackspaceColumn ? kEndKey : kBackspaceKey;
    // Grid characters are printable ASCII, so they stay positive and cannot collide with the key
    // values 0 and -1; callers tell them apart by that.
    return static_cast<signed char>(kNameGrid[state.row][state.column]);
}

std::string namePreview(const NameEntryState& state) {
    const signed char selected = selectedCharacter(state);
    if (selected < ' ') return std::string(state.name.data(), nameLength(state));
    // A full name gives up its last character here, so the preview never exceeds 15.
    std::string preview(state.name.data(), insertPosition(state));
    preview += static_cast<char>(selected);
    return preview;
}

NameEntryAction readNameEntryAction(NameEntryState& state, std::uint32_t pressed, int modeFrame) {
    const signed char selected = selectedCharacter(state);
    bool remove = false;
    bool finish = false;
    // One action a frame, Decide before Bomb before Pause. Bomb deletes and Pause finishes
    // wherever the cursor is.
    if (pressed & BtnDecide) {
        if (selected > 0) {
            typeCharacter(state, static_cast<char>(selected));
            return NameEntryAction::Typed;
        }
        remove = selected == kBackspaceKey;
        finish = selected == kEndKey;
    } else if (pressed & BtnBomb) {
        remove = true;
    } else if (pressed & BtnPause) {
        finish = true;
    }
    if (remove) {
        deleteLastCharacter(state, modeFrame);
        return NameEntryAction::Deleted;
    }
    if (finish) return nameLength(state) > 0 ? NameEntryAction::Finished : NameEntryAction::Refused;
    return NameEntryAction::None;
}

}  // namespace frontend

namespace {

using frontend::NameEntryAction;

// Shared by both handlers: the name is reloaded from the config on frame 0, but the cursor
// position carries over between them.
frontend::NameEntryState entry;

constexpr int kGridX = 100, kGridY = 200, kCellWidth = 20, kRowHeight = 30;

void drawText(int x, int y, const std::string& text, bool yellow) {
    platform::drawString(x, y, text, yellow ? frontend::kYellow : frontend::kWhite, frontend::kDefaultFont);
}

void drawGrid() {
    for (int row = 0; row < frontend::kGridRows; ++row) {
        for (int column = 0; column < frontend::kGridColumns; ++column) {
            const int x = kGridX + kCellWidth * column;
            const int y = kGridY + kRowHeight * row;
            const bool selected = row == entry.row && column == entry.column;
            drawText(x, y, std::string(1, frontend::kNameGrid[row][column]), selected);
            if (selected) drawText(x, y + 2, "_", true);
        }
    }
    const signed char selected = frontend::selectedCharacter(entry);
    const bool onEnd = selected == frontend::kEndKey;
    const bool onBackspace = selected == frontend::kBackspaceKey;
    // The keys sit on the grid's own spacing: x is 100 + 20 * 11 = 320 for "END" and 100 + 20 * 8
    // = 260 for "BS", y is 200 + 30 * 7 = 410.
    drawText(320, 410, "END", onEnd);
    drawText(260, 410, "BS", onBackspace);
    if (onEnd) drawText(320, 410, "___", true);
    if (onBackspace) drawText(260, 410, "__", true);
}

void drawName() {
    drawText(100, 100, frontend::namePreview(entry), false);
    drawText(100, 104, std::string(frontend::kMaxNameLength, '_'), false);
    std::string caret(frontend::kMaxNameLength, ' ');
    // The insert position is at most 14, so it stays inside this 15-character string.
    caret[frontend::insertPosition(entry)] = '_';
    drawText(100, 102, caret, true);
}

// Leaves out the character under the cursor, which namePreview adds for display only.
std::string typedName() { return std::string(entry.name.data(), frontend::nameLength(entry)); }

// A save that failed is told here, on the screen that asked for it; Decide
// then goes on to where the run leads. What is in memory stays: the score
// tables are written by the next save that works, the old replay in the
// slot is left whole.
struct SaveNotice {
    std::string text;  // Shift-JIS; empty: nothing to tell
    GameMode next = GameMode::Title;
    int frames = 0;
};
SaveNotice notice;
constexpr int kNoticeMinimumFrames = 30;

// failedText must not be empty, since an empty text means there is no notice.
void tellOrGoOn(const std::string& failedText, bool failed, GameMode next) {
    if (!failed) {
        game->changeMode(next, true);
        return;
    }
    notice = SaveNotice{failedText, next, 0};
}

void runNotice() {
    DrawTextCentered(440, frontend::kYellow, false, "%s", notice.text.c_str());
    // Decide counts from the 31st notice frame on, so an early press cannot dismiss the message
    // unread.
    if (++notice.frames > kNoticeMinimumFrames && (input->pressed() & BtnDecide)) {
        requestSound(SeDecide);
        game->changeMode(notice.next, true);
        // Cleared last, because the mode change above still reads notice.next.
        notice = SaveNotice{};
    }
}

void finish(GameMode mode) {
    config.playerName = entry.name;
    SaveConfig();
    requestSound(SeDecide);
    if (mode == GameMode::ReplayNameEntry) {
        const bool saved = SaveReplayAs(ReplaySaveTarget());
        tellOrGoOn(frontend::replayNotSavedText(), !saved,
                   frontend::screenAfterRun(game->specialMode, game->practice));
    } else {
        SetPendingName(typedName(), true);
        // Asked only after the name has been committed, so the answer covers this entry's save.
        tellOrGoOn(frontend::scoreNotSavedText(), ScoreFileUnsaved(), GameMode::ReplaySavePrompt);
    }
}

// Background and the line above the name. False after a fatal error.
bool drawBackdropAndPreview(GameMode mode) {
    if (mode == GameMode::ReplayNameEntry) {
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::drawGraph(0, 0, game->pauseBackdrop, false);
        return true;
    }
    // The high-score line carries the name as it is typed; it is written only by END.
    SetPendingName(typedName(), false);
    // Checked after the name is set and before the score line is drawn; the caller then drops the
    // rest of the frame.
    if (game->fatalErrorRaised) return false;
    DrawPendingScoreLine(120, 60);
    return true;
}

bool runNameEntry(GameMode mode) {
    if (game->modeFrame == 0) {
        frontend::beginNameEntry(entry, config.playerName);
        notice = SaveNotice{};
    }
    game->drawMenuBackdrop();
    if (!notice.text.empty()) {
        // The name is taken (and the score's entry closed): the screen stands still under the notice.
        if (mode == GameMode::ReplayNameEntry) drawBackdropAndPreview(mode);
        drawGrid();
        drawName();
        runNotice();
        return false;
    }
    const std::uint32_t buttons =
        frontend::movementButtons(entry, game->modeFrame, input->held(), input->pressed());
    if (frontend::moveNameCursor(entry, buttons, game->modeFrame)) requestSound(SeCursor);
    if (!drawBackdropAndPreview(mode)) return false;
    drawGrid();
    drawName();

    switch (frontend::readNameEntryAction(entry, input->pressed(), game->modeFrame)) {
        case NameEntryAction::Typed: requestSound(SeDecide); break;
        case NameEntryAction::Deleted:
        case NameEntryAction::Refused: requestSound(SeCancel); break;
        case NameEntryAction::Finished: finish(mode); return false;
        case NameEntryAction::None: break;
    }
    // The auto-repeat delay is measured in this count.
    game->modeFrame += 1;
    return false;
}

}  // namespace

bool ReplayNameEntryHandler() { return runNameEntry(GameMode::ReplayNameEntry); }
bool ScoreNameEntryHandler() { return runNameEntry(GameMode::ScoreNameEntry); }
