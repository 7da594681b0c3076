// The clear tally: the bonus lines appear one by one over the darkened
// stage, the total moves into the score in 30 steps, and decide goes on to
// the next stage, the ending, or (in practice) the end of the run.
#include <algorithm>

#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "objects/player.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "play/tally.h"
#include "world/dialog.h"
#include "world/stage_loader.h"
#include "world/stage_map.h"

namespace {

enum TransferStep : int { TransferStart = 0, Transferring = 1 };

constexpr int kLineRowY = 130;
constexpr int kTotalRowY = 340;
constexpr int kTransferDelay = 60;  // the total waits a second before it moves

// Lives across frames: the sheet is built on the tally's first frame, while remaining and step are
// filled only when the transfer starts.
struct TallyState {
    tally::Sheet sheet;
    int remaining = 0;
    int step = 0;
} tallyState;

tally::Inputs currentInputs() {
    tally::Inputs in;
    in.stage = game->stage;
    in.stageClock = player->m_age;
    in.itemsSinceMiss = game->itemsSinceMiss;
    in.itemsBanked = game->itemsBanked;
    in.lives = game->lives;
    in.bankedItemWorth = game->byDifficulty(80, 50, 30, 10, 0);
    in.difficultyFactor = game->byDifficulty(50, 100, 150, 200, 400);
    return in;
}

// Takes the source position in the digit font first and the screen position last, the reverse of
// drawRectGraph's order.
void drawCaption(int labelX, int labelY, int width, int x, int y) {
    platform::drawRectGraph(x, y, labelX, labelY, width, 25, game->images.digitFont, true, false);
}

// The run ends after this stage (stage index 6 is reached only without continues).
bool lastStage() { return game->stage >= 6 || (game->stage == 5 && game->continuesUsed > 0); }

// The record and the progress are written while game->stage still names the cleared stage; the
// increment has to come after them and before LoadStage.
void goOn() {
    WriteStageRecord(game->stageScoreGained);
    if (game->livePlay) RaiseProgress(game->difficulty, game->stage + 1);
    if (game->practice) {
        FinishRun(false, true);
        return;
    }
    if (lastStage() && game->livePlay) {
        StopMusic();
        StartDialog(game->stage, false, game->difficulty >= 4, true);
        game->changeMode(GameMode::EndingDialog, true);
        return;
    }
    game->stage += 1;
    if (game->stage >= 6) MarkFinalStage(game->difficulty);
    LoadStage();
}

// Moves the total into the score; true once the tally is done.
bool transfer() {
    // The first call only sets up the transfer and moves no points.
    if (game->subState == TransferStart) {
        game->setSubState(Transferring, true);
        tallyState.remaining = tallyState.sheet.total;
        tallyState.step = tallyState.sheet.total / 30;
        game->subFrame += 1;
        return false;
    }
    if (game->subFrame > kTransferDelay) {
        // The cap hands over the division's remainder: a total of 1000 gives steps of 33, so 30 of
        // them move 990 and one more moves the last 10. Once remaining is 0 the step is 0 too, so
        // later calls add nothing and keep returning true.
        tallyState.step = std::min(tallyState.step, tallyState.remaining);
        tallyState.remaining -= tallyState.step;
        game->addScore(tallyState.step);
    }
    if (tallyState.remaining > 0) {
        game->subFrame += 1;
        return false;
    }
    return true;
}

void drawLines(int phase) {
    const auto& lines = tallyState.sheet.lines;
    if (phase >= 2) {
        drawCaption(lines[6].labelX, lines[6].labelY, 100, 67, kTotalRowY);
        game->drawDigits(187, kTotalRowY, lines[6].text);
    }
    if (phase >= 1) {
        platform::drawRectGraph(60, 323, 0, 0, 360, 6, game->images.blackScreen, false, false);
        platform::drawRectGraph(62, 325, 0, 0, 356, 2, game->images.whiteScreen, false, false);
    }
    const int shown = phase >= 0 ? 5 : phase + 5;
    for (int j = shown; j >= 0; --j) {
        const int y = kLineRowY + 30 * j;
        drawCaption(lines[std::size_t(j)].labelX, lines[std::size_t(j)].labelY, 100, 67, y);
        game->drawDigits(187, y, lines[std::size_t(j)].text);
    }
    // "Stage n clear"
    drawCaption(100, 175, 55, 67, 100);
    drawCaption(118 + 18 * game->stage, 150, 16, 122, 100);
    drawCaption(100, 200, 70, 142, 100);
}

}  // namespace

bool StageClearTallyHandler() {
    // The sheet is fixed here, before the transfer changes the score, and every later frame draws
    // from it.
    if (game->modeFrame == 0) {
        tallyState.sheet = tally::buildSheet(currentInputs());
        setMusicFade(-0.01);
    }
    stageMap->drawStageBackground();
    scene::drawEnemies();
    player->Draw();
    game->drawHudAndCount(true);
    scene::darkenPlayArea(64);

    const int f = game->modeFrame;
    // One phase lasts 15 frames: f = 30 gives -5 (first line), 105 gives 0 (sixth line), 120 gives
    // 1 (the rule), 135 gives 2 (the total) and 150 gives 3, where it stays while the transfer
    // runs.
    const int phase = std::min(f / 15 - 7, 3);
    // Phases change only on multiples of 15, so each new line sounds once, and phase 3 is silent.
    if (f % 15 == 0) {
        if (phase == 2) requestSound(SeTallyTotal);
        if (phase >= -5 && phase <= 1) requestSound(SeTallyLine);
    }
    if (phase == 3 && transfer()) {
        if (!game->practice)
            drawCaption(100, 25 * (9 + int(lastStage())), 180, 247, 370);
        // Decide is read only after transfer() reports the end, so a press cannot cut the count
        // short and lose points.
        if (input->pressed() & BtnDecide) {
            goOn();
            // Leaves at once, because goOn may have moved to another stage and drawLines would
            // show its number.
            return false;
        }
        game->subFrame += 1;
    }
    drawLines(phase);
    // Runs every frame so that the high score climbs along with the score during the transfer.
    game->hiScore = std::max(game->hiScore, game->score);
    return false;
}
