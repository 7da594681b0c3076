// The difficulty screen of START, PRACTICE and EXTRA: the difficulties with
// the last choice remembered, the practice stage list with its best scores,
// and the start of a recorded run.
#include <cstdio>
#include <string>

#include "app/config.h"
#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/difficulty_rules.h"
#include "frontend/menu.h"
#include "frontend/screens.h"
#include "frontend/unlocks.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/font.h"

namespace {

struct DifficultyText {
    const char* name;         // Japanese name (UTF-8 source, drawn as Shift-JIS)
    const char* description;
};

// The row number is the difficulty number, so the fifth row has to stay at kExtraEntry (4). The
// texts are stored untranslated and pass through tr each time drawEntry draws them.
constexpr DifficultyText kDifficultyTexts[5] = {
    {trLater("簡単"), trLater("アクションゲームが苦手な人向け")},
    {trLater("普通"), trLater("それなりにゲームをする人向け")},
    {trLater("困難"), trLater("腕に覚えのある人向け")},
    {trLater("狂気"), trLater("成分調整放棄")},
    {trLater("普通"), trLater("私は普通だぜ？")},
};

// Values of game->subState on this screen; they decide whether the stage list is drawn and which
// cursor the buttons move.
enum StageList : int { ListClosed = 0, ListOpen = 1 };

// Pause confirms here as well as Decide.
constexpr std::uint32_t kConfirmButtons = BtnDecide | BtnPause;

// Outlives the single frame that each handler call covers. selectableStages is worked out only
// when the list opens; it stays right because the difficulty cursor cannot move until the list is
// closed.
struct Screen {
    int difficultyCursor = 0;
    int stageCursor = 0;
    int selectableStages = 1;
};
Screen screen;

// What this frame offers: the first entry and how many.
struct Offer {
    bool extraCourse;  // ExtraSelect: Extra alone
    int first;
    int count;
    int unlockCount;
};

Offer currentOffer() {
    Offer offer{};
    offer.extraCourse = game->mode == int(GameMode::ExtraSelect);
    offer.unlockCount = ComputeUnlockCount();
    offer.first = offer.extraCourse ? frontend::kExtraEntry : 0;
    offer.count = offer.extraCourse ? 1 : frontend::offeredDifficultyCount(game->practice, offer.unlockCount);
    return offer;
}

void drawEntry(int entry, int y) {
    const platform::Color colour = frontend::lineColour(entry == screen.difficultyCursor, frontend::kGrey);
    platform::drawString(200, y + 90, tr(kDifficultyTexts[entry].name), colour, game->fontLarge);
    platform::drawString(260, y + 100, game->difficultyNames[entry], colour, frontend::kDefaultFont);
    platform::drawString(280, y + 120, tr(kDifficultyTexts[entry].description), colour, game->fontSmall);
}

void drawEntries(const Offer& offer) {
    if (offer.extraCourse) {
        drawEntry(frontend::kExtraEntry, 120);
        return;
    }
    // The entries share 320 pixels: four stand 80 apart, five stand 64 apart, so the fifth gets y
    // = 256.
    for (int i = 0; i < offer.count; ++i) drawEntry(i, (320 / offer.count) * i);
}

void drawStageList(int lineCount) {
    for (int line = 0; line < lineCount; ++line) {
        char text[64];
        const int best = PracticeBest(screen.difficultyCursor, line);
        if (line == frontend::kStaffRollLine) std::snprintf(text, sizeof text, "STAFFROLL %08d", best);
        else std::snprintf(text, sizeof text, "STAGE %02d  %08d", line + 1, best);
        const platform::Color otherwise = line < screen.selectableStages ? frontend::kGrey : frontend::kDarkGrey;
        platform::drawString(450, 320 + 20 * line, text, frontend::lineColour(line == screen.stageCursor, otherwise),
                             frontend::kDefaultFont);
    }
    // Not just drawing: this hands the chosen line to startRun, which starts game->stage. The list
    // must therefore be drawn before the buttons are handled.
    game->stage = screen.stageCursor;
}

void openStageList(int lineCount) {
    game->setSubState(ListOpen, true);
    screen.stageCursor = 0;
    // With a capped progress of 2 and seven lines, three lines can be chosen and the other four
    // are drawn dark grey.
    screen.selectableStages = frontend::selectableStageLines(QueryProgress(screen.difficultyCursor, true), lineCount);
    requestSound(SeDecide);
}

void startRun(const Offer& offer) {
    playSoundNow(SeDecide);
    game->difficulty = screen.difficultyCursor;
    // The Extra course has no choice to remember, so the stored difficulty stays as it was.
    if (!offer.extraCourse) {
        config.lastDifficulty = static_cast<std::int8_t>(screen.difficultyCursor);
        SaveConfig();
    }
    game->livePlay = true;
    StartRecording();
    game->startStage(game->stage);
}

// Returns false when the screen was left for the title.
bool handleButtons(const Offer& offer, int lineCount) {
    const std::uint32_t pressed = input->pressed();
    const bool listOpen = game->subState == ListOpen;
    // Confirm is tested first, so it wins over cancel or a cursor move pressed in the same frame.
    // In practice the first press opens the list and the second starts the run; elsewhere one
    // press is enough.
    if (pressed & kConfirmButtons) {
        if (game->practice && !listOpen) openStageList(lineCount);
        else startRun(offer);
        return true;
    }
    if (listOpen) {
        if (MenuCursorUpDown(screen.stageCursor, pressed, screen.selectableStages, 0)) requestSound(SeCursor);
        if (pressed & BtnBomb) {
            game->setSubState(ListClosed, true);
            requestSound(SeCancel);
        }
        return true;
    }
    if (pressed & BtnBomb) {
        requestSound(SeCancel);
        // Remembered now; it reaches config.ini with the next write.
        if (!offer.extraCourse) config.lastDifficulty = static_cast<std::int8_t>(screen.difficultyCursor);
        game->changeMode(GameMode::Title, true);
        return false;
    }
    // The limits are an end and a first entry: 4 and 0 for four difficulties, 5 and 4 for Extra
    // alone.
    if (MenuCursorUpDown(screen.difficultyCursor, pressed, offer.first + offer.count, offer.first))
        requestSound(SeCursor);
    return true;
}

}  // namespace

bool DifficultySelectHandler() {
    const Offer offer = currentOffer();
    if (game->modeFrame == 0) {
        // Practice can store 4 (Extra). If START then offers only four entries, 4 is out of range
        // and the cursor falls back to (4 - 1) / 2 = 1.
        screen.difficultyCursor = frontend::initialDifficultyCursor(config.lastDifficulty, offer.count);
        screen.stageCursor = 0;
    }
    // Must follow the line above, which picks 0 when only one entry is offered.
    if (offer.extraCourse) screen.difficultyCursor = frontend::kExtraEntry;

    game->drawMenuBackdrop();
    // Stage 0 is what a run starts with unless drawStageList replaces it later in this frame.
    game->stage = 0;
    drawEntries(offer);
    const int lineCount = frontend::practiceLineCount(offer.unlockCount);
    if (game->subState == ListOpen) drawStageList(lineCount);

    const int modeBefore = game->mode;
    // handleButtons has to run before the modes are compared, because it may change the mode. The
    // frame is counted only if this screen is still the current one.
    if (handleButtons(offer, lineCount) && game->mode == modeBefore) ++game->modeFrame;
    return false;
}
