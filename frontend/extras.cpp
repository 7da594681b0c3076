// The extras screen (OMAKE): the eleven rewards with their unlock conditions,
// the picture viewers, and the special stages with their records.
#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/extras_entries.h"
#include "frontend/menu.h"
#include "frontend/picture_viewer.h"
#include "frontend/screens.h"
#include "frontend/unlocks.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

namespace {

using frontend::ScreenText;

// The special stages' best scores live in the score file's special row.
constexpr int kSpecialRow = 5;

struct Screen {
    int cursor = 0;       // kept between visits
    int unlockCount = 1;  // counted when the screen is entered
    int picture = -1;     // the viewer's picture, kept until another replaces it or the screen is left
};
Screen screen;

frontend::SpecialStandings currentStandings() {
    frontend::SpecialStandings standings;
    for (int stage = 0; stage < frontend::kSpecialStageCount; ++stage)
        standings.bestScores[std::size_t(stage)] = PracticeBest(kSpecialRow, stage);
    for (int index = 0; index < int(standings.records.size()); ++index)
        standings.records[std::size_t(index)] = GetSpecialRecord(index);
    return standings;
}

void drawText(const ScreenText& line) {
    platform::drawString(line.x, line.y, line.text, line.colour, frontend::kDefaultFont);
}

// Grey lines (locked rewards, the practice announcements) vanish on the
// lighter parts of the backdrop; a dark panel like the title's keeps them legible.
void drawTextPanel() {
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawRectGraph(40, 74, 0, 0, 560, 406, game->images.blackScreen, false, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

void drawList() {
    game->drawMenuBackdrop();
    drawTextPanel();
    for (int index = 0; index < frontend::kExtrasEntryCount; ++index)
        drawText(frontend::extrasListLine(index, screen.cursor, screen.unlockCount));
    for (const ScreenText& line : frontend::extrasPanel(screen.cursor, screen.unlockCount, currentStandings()))
        drawText(line);
}

void freePicture() {
    if (screen.picture >= 0) platform::freeImage(screen.picture);
    screen.picture = -1;
}

void openViewer(const frontend::ExtrasEntry& entry) {
    playSoundNow(SeDecide);
    freePicture();
    screen.picture = platform::loadImage(entry.picture);
    game->setSubState(frontend::ViewerFadingToBlack, true);
}

void startSpecialStage(const frontend::ExtrasEntry& entry) {
    game->stage = entry.specialStage;
    game->specialMode = true;
    playSoundNow(SeDecide);
    // Recorded as the special difficulty and played at Extra's.
    StartRecording();
    game->startStage(entry.specialStage);
}

// Decide on an unlocked entry. The practice announcements do nothing at all.
void choose(const frontend::ExtrasEntry& entry) {
    game->specialMode = false;
    game->livePlay = true;
    game->practice = true;
    if (frontend::isPictureViewer(entry)) openViewer(entry);
    else if (frontend::startsSpecialStage(entry)) startSpecialStage(entry);
}

void runList() {
    const std::uint32_t pressed = input->pressed();
    if ((pressed & BtnDecide) && frontend::isUnlocked(screen.cursor, screen.unlockCount)) {
        choose(frontend::extrasEntry(screen.cursor));
    } else if (pressed & BtnBomb) {
        requestSound(SeCancel);
        freePicture();
        game->changeMode(GameMode::Title, true);
        return;
    } else if (MenuCursorUpDown(screen.cursor, pressed, frontend::kExtrasEntryCount, 0)) {
        requestSound(SeCursor);
    }
    // A special stage has begun: its own modes count their frames.
    if (game->mode == int(GameMode::Extras)) ++game->modeFrame;
}

void drawFullScreen(int image, int alpha, bool trans) {
    platform::setDrawBlendMode(platform::BlendMode::Alpha, alpha);
    platform::drawGraph(0, 0, image, trans);
}

void runViewer() {
    const int alpha = frontend::viewerFadeAlpha(game->subFrame);
    switch (game->subState) {
        case frontend::ViewerFadingToBlack: drawFullScreen(game->images.blackScreen, alpha, false); break;
        case frontend::ViewerShowing:
            drawFullScreen(game->images.blackScreen, 255, false);
            drawFullScreen(screen.picture, alpha, true);
            break;
        case frontend::ViewerFadingBack: drawFullScreen(screen.picture, 255 - alpha, true); break;
        default: break;
    }
    const int next = frontend::viewerNextStep(game->subState, game->subFrame, input->pressed());
    if (next != game->subState) game->setSubState(next, true);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    ++game->subFrame;
}

}  // namespace

bool ExtrasHandler() {
    if (game->modeFrame == 0) screen.unlockCount = ComputeUnlockCount();
    drawList();
    if (game->subState == frontend::ViewerClosed) {
        runList();
        if (game->mode != int(GameMode::Extras)) return false;
    }
    if (game->subState >= frontend::ViewerFadingToBlack && game->subState <= frontend::ViewerFadingBack) runViewer();
    return false;
}
