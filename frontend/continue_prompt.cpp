// The continue question, drawn over the faded play screen that the game-over
// fade captured.
#include "frontend/continue_prompt.h"

#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/pause.h"
#include "objects/player.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/draw.h"

namespace frontend {

ContinueCommand readContinueButtons(int& cursor, std::uint32_t pressed, std::uint32_t rawPressed) {
    if ((rawPressed & BtnBomb) || ((pressed & BtnDecide) && cursor == AnswerNo)) return ContinueCommand::Decline;
    if (rawPressed & BtnDecide) return ContinueCommand::Continue;
    if (rawPressed & (BtnDown | BtnUp)) {
        cursor = 1 - cursor;
        return ContinueCommand::Moved;
    }
    return ContinueCommand::None;
}

void ApplyContinue() {
    // A run with a continue can no longer be saved: the recording stops here.
    SetReplayStopReason(ReplayStopReason::Continued);
    game->continuesUsed += 1;
    // The score's last digit shows the continues used; the best score shown stays.
    game->setScore(game->continuesUsed);
    game->lives = CurrentReplayTrailer().startingLives;
    game->pointItems = 0;
    game->updateNextExtend();
    player->m_gauge = 1000;  // one barrier
    game->changeMode(GameMode::StagePlay, true);
    // The music was fading out since the last life; the next sound step restores it.
    setMusicFade(+1);
}

}  // namespace frontend

namespace {

int continueCursor = frontend::AnswerNo;

void drawCentered(int y, bool selected, const std::string& sjisText) {
    DrawTextCentered(y, frontend::lineColour(selected), true, "%s", sjisText.c_str());
}

void drawQuestion() {
    char question[96];
    std::snprintf(question, sizeof question, tr("コンティニューしますか？ あと%2d回").c_str(), game->continuesLeft());
    drawCentered(200, false, question);
    drawCentered(240, continueCursor == frontend::AnswerYes, tr("はい"));
    drawCentered(260, continueCursor == frontend::AnswerNo, tr("いいえ"));
}

// The screen darkens after "いいえ"; the run ends once it is dark enough.
void runDecline() {
    platform::setDrawBlendMode(platform::BlendMode::Sub, 3 * game->subFrame);
    platform::drawGraph(0, 0, game->images.whiteScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    if (frontend::declineFinished(game->subFrame)) {
        FinishRun(false, true);
        return;
    }
    game->subFrame += 1;
    game->modeFrame += 1;
}

}  // namespace

bool ContinuePromptHandler() {
    if (game->modeFrame == 0) continueCursor = frontend::AnswerYes;
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, game->pauseBackdrop, false);
    if (game->subState > 0) {
        runDecline();
        return false;
    }
    drawQuestion();
    switch (frontend::readContinueButtons(continueCursor, input->pressed(), input->rawPressed())) {
        case frontend::ContinueCommand::Decline:
            game->lives = 0;
            game->setSubState(1, true);
            requestSound(SeCancel);
            break;
        case frontend::ContinueCommand::Continue:
            frontend::ApplyContinue();
            requestSound(SeDecide);
            return false;
        case frontend::ContinueCommand::Moved: requestSound(SeCursor); break;
        case frontend::ContinueCommand::None: break;
    }
    game->modeFrame += 1;
    return false;
}
