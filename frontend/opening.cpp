/*
 * Each frame is drawn afresh from one number, the mode's frame counter: the sweep position is
 * worked out from it, and that position decides which of the two bands is moving. The counter is
 * then advanced, or jumped to the fade, and both the white overlay and the change to the title go
 * by the new value, so the drawing has to come before the advance.
 */
#include "frontend/opening.h"

#include <algorithm>

#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/screens.h"
#include "platform/draw.h"

namespace {

// Buttons that skip to the fade: decide, cancel, pause and the extra skip bit.
constexpr std::uint32_t kSkipButtons = BtnDecide | BtnBomb | BtnPause | 0x4000;

constexpr int kCharacterWidth = 156;  // the lower band starts this far right of the character's left edge

void drawUpperSweep(const SharedImages& images, int x) {
    // The band is cut from the black screen, which is only 640 pixels wide.
    const int bandWidth = std::min(x, platform::kScreenWidth);
    if (bandWidth > 0) platform::drawRectGraph(0, 120, 0, 0, bandWidth, 120, images.blackScreen, false, false);
    platform::drawRectGraph(0, 240, 0, 0, platform::kScreenWidth, 120, images.blackScreen, false, false);
    platform::drawGraph(x, 100, images.openingCharacter, true);
}

void drawLowerSweep(const SharedImages& images, int x) {
    // Mirrors the sweep, so a falling x moves the character right: frame 58 gives x -209 and
    // characterX -991.
    const int characterX = -1200 - x;
    const int bandLeft = std::max(characterX + kCharacterWidth, 0);
    // At frame 129 the left edge comes to 644, past the screen, and no band is left to draw.
    if (bandLeft < platform::kScreenWidth)
        platform::drawRectGraph(bandLeft, 240, 0, 0, platform::kScreenWidth - bandLeft, 120, images.blackScreen,
                                false, false);
    platform::drawTurnGraph(characterX, 250, images.openingCharacter, true);
}

void drawOpening(int frame) {
    const SharedImages& images = game->images;
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, images.whiteScreen, false);
    platform::drawGraph(200, 120, images.makerLogo, true);
    const int x = frontend::openingSweepX(frame);
    if (x > -200) drawUpperSweep(images, x);
    else drawLowerSweep(images, x);
}

void drawFadeToWhite(int frame) {
    // The jump to 240 itself draws no fade; it runs over the counter values 241 to 270, the last
    // in the frame that changes the mode.
    if (frame <= frontend::kOpeningFadeStart || frame > frontend::kOpeningEnd) return;
    platform::setDrawBlendMode(platform::BlendMode::Alpha, frontend::fadeAlpha(frame - frontend::kOpeningFadeStart, 30));
    platform::drawGraph(0, 0, game->images.whiteScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

}  // namespace

bool OpeningHandler() {
    if (game->modeFrame == 0) requestSound(SeOpening);
    drawOpening(game->modeFrame);
    game->modeFrame = frontend::openingNextFrame(game->modeFrame, (input->pressed() & kSkipButtons) != 0);
    drawFadeToWhite(game->modeFrame);
    if (game->modeFrame >= frontend::kOpeningEnd) game->changeMode(GameMode::Title, true);
    return false;
}
