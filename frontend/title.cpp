// The title screen: the menu over the title picture, the idle timer that
// starts the demos, and replay files dropped onto the window.
#include <cstdio>

#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "frontend/unlocks.h"
#include "persist/replay.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/system.h"

namespace {

using frontend::TitleItem;

constexpr int kFadeInFrames = 30;
constexpr int kIdleFramesBeforeDemo = 2700;  // 45 seconds
constexpr int kDemoCount = 3;
constexpr int kTitleTrack = 0;

frontend::TitleState title;

void drawMenu(bool extraUnlocked) {
    const SharedImages& images = game->images;
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, images.titleImage, false);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawRectGraph(90, 205, 0, 0, 150, 265, images.blackScreen, false, false);
    // The blend mode stays set for later draws, so it goes back to None after the half-transparent
    // panel and before the labels.
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    for (int i = 0; i < frontend::kTitleItemCount; ++i) {
        // A locked EXTRA stays in the menu in grey, which keeps row numbers equal to the TitleItem
        // values.
        const bool locked = i == int(TitleItem::Extra) && !extraUnlocked;
        const platform::Color colour = frontend::lineColour(i == title.cursor, locked ? frontend::kGrey : frontend::kWhite);
        platform::drawString(120, 225 + 25 * i, frontend::titleLabel(i), colour, frontend::kDefaultFont);
    }
    platform::drawGraph(-20, 10, images.titleLogo, true);
    char version[96];
    std::snprintf(version, sizeof version, "version %.2f  (C) the Kesmaru developers", game->version);
    platform::drawString(328, 468, version, frontend::kBlack, game->fontSmall);
}

// Lays the white picture over the finished menu, with a strength taken from the frames left: 30 of
// 30 at modeFrame 0, 1 of 30 at 29, then nothing. The frame count alone ends the fade; fadeIn
// stays set until a menu choice clears it.
void drawFadeIn() {
    if (!title.fadeIn || game->modeFrame >= kFadeInFrames) return;
    platform::setDrawBlendMode(platform::BlendMode::Alpha,
                               frontend::fadeAlpha(kFadeInFrames - game->modeFrame, kFadeInFrames));
    platform::drawGraph(0, 0, game->images.whiteScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

// Every menu action starts from a live, recorded, ordinary run.
void resetPlayFlags() {
    game->livePlay = true;
    game->demoPlay = false;
    game->practice = false;
    game->specialMode = false;
    // The title shows at once after a chosen screen; starting a demo sets the flag again.
    title.fadeIn = false;
}

// Must run after resetPlayFlags, so that a case sets only the flag in which its run differs.
void openChosenScreen(TitleItem chosen, bool extraUnlocked) {
    switch (chosen) {
        case TitleItem::Start: game->changeMode(GameMode::DifficultySelect, true); break;
        case TitleItem::Extra:
            if (extraUnlocked) game->changeMode(GameMode::ExtraSelect, true);
            break;
        case TitleItem::Practice:
            game->practice = true;
            game->changeMode(GameMode::DifficultySelect, true);
            break;
        case TitleItem::Replay:
            // With livePlay off the replay list browses the replays instead of offering save
            // slots.
            game->livePlay = false;
            game->changeMode(GameMode::ReplayList, true);
            break;
        case TitleItem::Score: game->changeMode(GameMode::ScoreView, true); break;
        case TitleItem::Music: game->changeMode(GameMode::MusicRoom, true); break;
        case TitleItem::Omake: game->changeMode(GameMode::Extras, true); break;
        case TitleItem::Option: game->changeMode(GameMode::Options, true); break;
        // readTitleButtons reports EXIT as a command of its own, so the handler does not come here
        // with it.
        case TitleItem::Exit: break;
    }
}

void startNextDemo() {
    StartTitleDemo(title.demoNumber);
    // The demos go 0, 1, 2 and back to 0.
    title.demoNumber = (title.demoNumber + 1) % kDemoCount;
    title.fadeIn = true;
}

}  // namespace

bool TitleHandler() {
    const bool extraUnlocked = IsExtraUnlocked();
    // Frame 0 marks a new visit: the idle count starts over, while the cursor stays where it was.
    if (game->modeFrame == 0) {
        platform::setDropAccept(true);
        title.idleFrames = 0;
        PlayMusic(kTitleTrack, 0);
    }
    // Drawn before the buttons are read, so a cursor move shows on the next frame.
    drawMenu(extraUnlocked);
    drawFadeIn();

    switch (frontend::readTitleButtons(title, input->pressed(), extraUnlocked)) {
        case frontend::TitleCommand::Exit:
            // The shutdown follows at once and the true result ends the program, so the sound is
            // played now rather than requested.
            playSoundNow(SeCancel);
            game->shutdown();
            return true;
        case frontend::TitleCommand::Choose:
            requestSound(SeDecide);
            resetPlayFlags();
            openChosenScreen(static_cast<TitleItem>(title.cursor), extraUnlocked);
            break;
        case frontend::TitleCommand::CursorToExit: requestSound(SeCancel); break;
        case frontend::TitleCommand::Moved: requestSound(SeCursor); break;
        case frontend::TitleCommand::None:
            // Dropped files are handled only in a frame without a menu action.
            if (game->DropHandler()) return false;
            // The count is compared before it is raised, so it passes 2700 on the 2702nd idle
            // frame.
            if (title.idleFrames++ > kIdleFramesBeforeDemo) startNextDemo();
            break;
    }
    // A screen entered from here starts counting at its own frame 0.
    if (game->mode == int(GameMode::Title)) ++game->modeFrame;
    return false;
}
