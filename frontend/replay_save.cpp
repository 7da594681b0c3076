// The replay save prompt: the question, or the refusal text.
#include "frontend/replay_save.h"

#include <string>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "persist/replay.h"

namespace frontend {

// At most one command comes out of a frame: Decide is tested before Bomb, and Bomb before Left or
// Right. The cursor changes only when Moved is returned, and a refusal ignores it altogether.
SavePromptCommand readSavePromptButtons(int& cursor, std::uint32_t pressed, bool refused, int modeFrame) {
    if (refused) {
        return (modeFrame > kRefusalMinimumFrames && (pressed & BtnDecide)) ? SavePromptCommand::LeaveQuietly
                                                                            : SavePromptCommand::None;
    }
    if (pressed & BtnDecide) return cursor == SaveYes ? SavePromptCommand::ChooseSlot : SavePromptCommand::Decline;
    if (pressed & BtnBomb) return SavePromptCommand::Decline;
    if (pressed & (BtnLeft | BtnRight)) {
        // The cursor must be 0 or 1 for this to flip it. Left and Right act alike, and both
        // pressed together still flip it once.
        cursor = 1 - cursor;
        return SavePromptCommand::Moved;
    }
    return SavePromptCommand::None;
}

// A special-mode run goes to Extras even when practice is also set, because that flag is tested
// first.
GameMode screenAfterRun(bool specialMode, bool practice) {
    if (specialMode) return GameMode::Extras;
    if (practice) return GameMode::DifficultySelect;
    return GameMode::Title;
}

}  // namespace frontend

namespace {

int cursor = frontend::SaveYes;

void drawQuestion() {
    DrawTextCentered(180, frontend::kWhite, false, "%s", tr("リプレイを保存しますか？").c_str());
    // The spaces put the two answers side by side on one row.
    DrawTextCentered(240, frontend::lineColour(cursor == frontend::SaveYes), false, "%s",
                     tr("はい               ").c_str());
    DrawTextCentered(240, frontend::lineColour(cursor == frontend::SaveNo), false, "%s",
                     tr("             いいえ").c_str());
}

// Shared by Decline and LeaveQuietly. ChooseSlot does not come through here, so the temporary
// recording is not discarded on the way to the slot chooser.
void leave() {
    game->changeMode(frontend::screenAfterRun(game->specialMode, game->practice), true);
    DiscardTempReplay();
}

}  // namespace

bool ReplaySavePromptHandler() {
    // The cursor outlives a visit, so the first frame puts it back on yes.
    if (game->modeFrame == 0) cursor = frontend::SaveYes;
    game->drawMenuBackdrop();
    // One result per frame selects both the text drawn and the button rules, so the two cannot
    // disagree.
    const std::string refusal = ReplaySaveRefusal();
    if (!refusal.empty()) DrawTextCentered(210, frontend::kWhite, false, "%s", refusal.c_str());
    else drawQuestion();

    // The buttons are read after drawing, so a moved cursor shows on the next frame.
    switch (frontend::readSavePromptButtons(cursor, input->pressed(), !refusal.empty(), game->modeFrame)) {
        case frontend::SavePromptCommand::None: break;
        case frontend::SavePromptCommand::Moved: requestSound(SeCursor); break;
        case frontend::SavePromptCommand::ChooseSlot:
            requestSound(SeDecide);
            // livePlay is still set: the list opens as the slot chooser.
            game->changeMode(GameMode::ReplayList, true);
            return false;
        case frontend::SavePromptCommand::Decline:
            leave();
            requestSound(SeCancel);
            return false;
        case frontend::SavePromptCommand::LeaveQuietly: leave(); return false;
    }
    // Only None and Moved get this far; the cases that change mode return first and leave the
    // frame count alone.
    game->modeFrame += 1;
    return false;
}
