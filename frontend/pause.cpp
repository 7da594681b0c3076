// The pause menu: drawn over the picture stage play captured when the pause
// button was pressed; nothing in the world moves meanwhile.
#include "frontend/pause.h"

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/draw.h"

namespace frontend {

namespace {

// Either button backs out: it resumes from the menu and answers "いいえ" to a question, wherever the
// cursor stands.
constexpr std::uint32_t kBackButtons = BtnBomb | BtnPause;

// The confirmation and the replay quit question share the yes/no cursor.
// Each answer puts the cursor back on "いいえ" for the next question.
enum class Answer { Open, No, Yes };
// The back buttons are tested before the "はい" branch, so a frame with both Bomb and Decide newly
// down counts as No. Open leaves the question standing for the next frame.
Answer readYesNo(int& yesNo, std::uint32_t pressed, std::uint32_t rawPressed) {
    if ((rawPressed & kBackButtons) || ((pressed & BtnDecide) && yesNo == AnswerNo)) {
        yesNo = AnswerNo;
        return Answer::No;
    }
    if (rawPressed & BtnDecide) {
        yesNo = AnswerNo;
        return Answer::Yes;
    }
    // With two lines Up and Down do the same thing: 1 - 0 is 1 and 1 - 1 is 0. Both in one frame
    // still make a single swap.
    if (rawPressed & (BtnDown | BtnUp)) yesNo = 1 - yesNo;
    return Answer::Open;
}

// While confirmPending is set, pauseScreen routes the buttons here and not to readMenu, so
// state.cursor still names the item that asked the question.
PauseCommand readConfirmation(PauseState& state, std::uint32_t pressed, std::uint32_t rawPressed) {
    switch (readYesNo(state.yesNo, pressed, rawPressed)) {
        case Answer::Open: return PauseCommand::None;
        case Answer::No:
            state.confirmPending = false;  // back to the menu, its cursor where it was
            return PauseCommand::None;
        case Answer::Yes: break;
    }
    // Copied before the cursor goes back to PauseResume; read afterwards, a chosen restart would
    // come out as QuitToTitle.
    const int choice = state.cursor;
    state.confirmPending = false;
    state.cursor = PauseResume;
    // PauseResume cannot be the choice here, because readMenu resumes on it without asking.
    // Whatever is not PauseRestart is therefore PauseToTitle.
    return choice == PauseRestart ? PauseCommand::Restart : PauseCommand::QuitToTitle;
}

// The first test takes Decide on "再開", so a Decide that gets past it belongs to one of the two
// items that end the run. Those give no command yet; readConfirmation returns it once the answer
// is yes.
PauseCommand readMenu(PauseState& state, std::uint32_t rawPressed) {
    if ((rawPressed & kBackButtons) || ((rawPressed & BtnDecide) && state.cursor == PauseResume)) {
        state.cursor = PauseResume;
        return PauseCommand::Resume;
    }
    if (rawPressed & BtnDecide) {
        state.confirmPending = true;
        state.yesNo = AnswerNo;  // the question starts on "いいえ"
        return PauseCommand::None;
    }
    MenuCursorUpDown(state.cursor, rawPressed, kPauseItemCount, 0);
    return PauseCommand::None;
}

// The question is the whole screen during playback, so No goes straight back to the replay and
// there is no menu to return to. The shared cursor needs no reset here because readYesNo has done
// it.
PauseCommand readReplayQuit(PauseState& state, std::uint32_t pressed, std::uint32_t rawPressed) {
    switch (readYesNo(state.yesNo, pressed, rawPressed)) {
        case Answer::Open: return PauseCommand::None;
        case Answer::No: return PauseCommand::Resume;
        case Answer::Yes: return PauseCommand::LeaveReplay;
    }
    return PauseCommand::None;
}

}  // namespace

// A pending confirmation outranks livePlay. It is set only in readMenu, which runs only for live
// play.
PauseScreen pauseScreen(const PauseState& state, bool livePlay) {
    if (state.confirmPending) return PauseScreen::Confirmation;
    return livePlay ? PauseScreen::Menu : PauseScreen::ReplayQuit;
}

// The screen is worked out from the state as it was before this frame's buttons, so they act on
// the same screen PauseHandler has just drawn.
PauseCommand readPauseButtons(PauseState& state, std::uint32_t pressed, std::uint32_t rawPressed, bool livePlay) {
    switch (pauseScreen(state, livePlay)) {
        case PauseScreen::Confirmation: return readConfirmation(state, pressed, rawPressed);
        case PauseScreen::Menu: return readMenu(state, rawPressed);
        case PauseScreen::ReplayQuit: return readReplayQuit(state, pressed, rawPressed);
    }
    return PauseCommand::None;
}

}  // namespace frontend

namespace {

using frontend::PauseCommand;
using frontend::PauseScreen;

constexpr int kTitleY = 200;
// In the order of PauseItem, because drawScreen compares the index with the cursor.
constexpr const char* kItemTexts[frontend::kPauseItemCount] = {trLater("再開"), trLater("初めから"), trLater("タイトルへ戻る")};

frontend::PauseState pause;

// The translated text is passed as an argument of "%s", so a percent sign in it is not taken for a
// format.
void drawCentered(int y, bool selected, const char* utf8) {
    DrawTextCentered(y, frontend::lineColour(selected), true, "%s", tr(utf8).c_str());
}

// "はい" above "いいえ".
void drawYesNo(const char* question) {
    drawCentered(kTitleY, false, question);
    drawCentered(240, pause.yesNo == frontend::AnswerYes, trLater("はい"));
    drawCentered(260, pause.yesNo == frontend::AnswerNo, trLater("いいえ"));
}

// The captured picture goes down first, since the texts are drawn over it. The menu lines stand at
// y 240, 260 and 280.
void drawScreen(PauseScreen screen) {
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, game->pauseBackdrop, false);
    switch (screen) {
        case PauseScreen::Confirmation: drawYesNo(trLater("よろしいですか？")); break;
        case PauseScreen::ReplayQuit: drawYesNo(trLater("終了しますか？")); break;
        case PauseScreen::Menu:
            drawCentered(kTitleY, false, trLater("ポーズ中"));
            for (int i = 0; i < frontend::kPauseItemCount; ++i) drawCentered(240 + 20 * i, i == pause.cursor, kItemTexts[i]);
            break;
    }
}

// The run ends without a score entry or a save; a restart records a new one.
void endRun(PauseCommand command) {
    FinishRun(false, false);
    if (command == PauseCommand::Restart) {
        OpenReplay("", 0);
        // With a fatal error raised, no stage is started on top of it.
        if (game->fatalErrorRaised) return;
        // Practice repeats its own stage, a whole run goes back to the first: in stage 3, practice
        // starts 3 again and a whole run starts 0.
        game->startStage(game->practice ? game->stage : 0);
        return;
    }
    StopMusic();
    game->changeMode(GameMode::Title, true);
}

}  // namespace

// Drawing comes before the buttons are read, so a moved cursor or a newly opened question is seen
// one frame later.
bool PauseHandler() {
    drawScreen(frontend::pauseScreen(pause, game->livePlay));
    // The pause itself makes no sound.
    const PauseCommand command = frontend::readPauseButtons(pause, input->pressed(), input->rawPressed(), game->livePlay);
    switch (command) {
        case PauseCommand::None: break;
        case PauseCommand::Resume: game->changeMode(GameMode::StagePlay, true); break;
        case PauseCommand::Restart:
        case PauseCommand::QuitToTitle: endRun(command); break;
        case PauseCommand::LeaveReplay: game->changeMode(GameMode::ReplayList, true); break;
    }
    return false;
}
