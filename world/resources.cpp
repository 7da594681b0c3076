/*
 * Builds the fonts and pictures shared by the whole game and stores their handles in the game
 * object, which must exist beforehand. LoadResources runs the steps in order: fonts, pictures
 * drawn on the screen and copied from it, pictures loaded from files, then the sprite sheets and
 * dialog faces. The same path serves the start and a screen switch; a switch first frees the old
 * pictures and also brings the stage's own resources back. The transparent colour is shared state
 * that carries over from one step to the next.
 */
#include "world/resources.h"

#include <cstdio>
#include <string>

#include "app/config.h"
#include "app/game.h"
#include "app/language.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/system.h"
#include "platform/video.h"
#include "world/resource_hooks.h"

namespace {

using platform::makeColor;

// The 16 dirt edge tiles: a dark square with black bars on the sides whose bits are set
// (bit 0 top, bit 1 right, bit 2 bottom, bit 3 left).
void makeEdgeTiles(SharedImages& images) {
    // Each tile is painted in the screen's top left corner and copied from there, so the screen's
    // contents are overwritten. The mask is also the array index: tile 5 (1 + 4) has bars at the
    // top and bottom, tile 9 (1 + 8) at the top and left.
    for (int m = 0; m < 16; ++m) {
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::drawBox(0, 0, 16, 16, makeColor(48, 48, 48), true);
        const platform::Color black = makeColor(0, 0, 0);
        if (m & 1) platform::drawBox(0, 0, 16, 3, black, true);
        if (m & 2) platform::drawBox(13, 0, 16, 16, black, true);
        if (m & 4) platform::drawBox(0, 13, 16, 16, black, true);
        if (m & 8) platform::drawBox(0, 0, 3, 16, black, true);
        images.edgeTiles[m] = platform::makeImage(16, 16);
        platform::copyScreenToImage(0, 0, 16, 16, images.edgeTiles[m]);
    }
}

// Needs blending switched off, as makeEdgeTiles leaves it, or the white would mix with what is on
// the screen. Clearing the screen supplies the black picture.
void makeScreens(SharedImages& images) {
    platform::drawBox(0, 0, 640, 480, makeColor(255, 255, 255), true);
    images.whiteScreen = platform::makeImage(640, 480);
    platform::copyScreenToImage(0, 0, 640, 480, images.whiteScreen);
    platform::clearScreen();
    images.blackScreen = platform::makeImage(640, 480);
    platform::copyScreenToImage(0, 0, 640, 480, images.blackScreen);
}

void createFonts() {
    game->fontSmall = platform::createFont(12, -1);
    game->fontLarge = platform::createFont(20, -1);
    game->fontMedium = platform::createFont(18, -1);
    // A negative handle means failure. It is only logged, and loading goes on.
    const bool failed = game->fontSmall < 0 || game->fontLarge < 0 || game->fontMedium < 0;
    platform::logLine(sjis(failed ? "フォントハンドルの作成に失敗しました\n" : "フォントハンドルを作成しました\n"));
}

// Each setTransColor call holds for the loads after it until the next one, so moving a load across
// such a call changes which colour turns transparent.
void loadSharedImages(SharedImages& images) {
    platform::setTransColor(0, 0, 0);
    for (int i = 0; i < 18; ++i) {
        char path[64];
        // File numbers start at 1: slot 0 takes "kyupin 001.png" and slot 17 takes "kyupin
        // 018.png".
        std::snprintf(path, sizeof path, "./img/Effects/kyupin %03d.png", i + 1);
        images.effectFrames[i] = platform::loadImage(path);
    }
    images.flashImage = platform::loadImage("./img/flash8.bmp");
    platform::setTransColor(0, 255, 0);
    images.digitFont = platform::loadImage("./img/font.bmp");
    platform::setTransColor(166, 202, 240);
    images.lifeIcon = platform::loadImage("./img/life.bmp");
    platform::setTransColor(255, 255, 0);
    std::vector<int> shadows;
    if (platform::loadDivImage("./img/etc.bmp", 6, 6, 40, 40, shadows)) {
        // The strip is cut into six 40 x 40 pieces; four are kept and the other two freed at once,
        // since no handle to them remains.
        for (int i = 0; i < 4; ++i) game->shadowImages[i] = shadows[i];
        for (int i = 4; i < 6; ++i) platform::freeImage(shadows[i]);
    } else {
        // These handles sit outside SharedImages, so the reset in LoadResources does not clear
        // them.
        game->shadowImages.fill(-1);
    }
    images.titleLogo = platform::loadImage("./img/title_logo.png");
    images.makerLogo = platform::loadImage("./img/circle_logo.bmp");
    images.openingCharacter = platform::loadImage("./img/circle_kasrin.bmp");
    images.markerImage = platform::loadImage("./img/yajirushi.bmp");
    images.hitImage = platform::loadImage("./img/hit3.png");
    images.hitMarkImage = platform::loadImage("./img/hitmark.png");
    images.doorImage = platform::loadImage("./img/stage/door.bmp");
    images.kurvelaBackdrop = platform::loadImage("./img/stage/kurvelaback_2.bmp");
    platform::setTransColor(255, 255, 255);
    images.bushImage = platform::loadImage("./img/stage/tsutsuji.bmp");
    platform::setTransColor(255, 0, 0);
    images.stateImage = platform::loadImage("./img/state.bmp");
    // Created without a file, so the transparent colour set just before plays no part in it.
    game->pauseBackdrop = platform::makeImage(640, 480);
    platform::setTransColor(236, 213, 0);
    images.titleImage = platform::loadImage("./img/title.png");
    for (int i = 0; i < 4; ++i)
        images.barrierImages[i] = platform::loadImage("./img/tomeri/barrier_" + std::to_string(i) + ".png");
    images.amuletBack = platform::loadImage("./img/tomeri/barrier_amulet_back.png");
    images.amuletFront = platform::loadImage("./img/tomeri/barrier_amulet_front.png");
    platform::setTransColor(255, 255, 255);
    images.laserImage = platform::loadImage("./img/laser.png");
    images.softCircle = platform::loadImage("./img/circle_alpha.png");
    images.magicCircleImage = platform::loadImage(sjis("./img/tama/魔方陣もどきのコピー.png"));
    images.aimImage = platform::loadImage(sjis("./img/ningyo/照準.png"));
}

}  // namespace

void ShowLoadingScreen() {
    // Black at 128 of 255 leaves the old picture at about half brightness. Blending goes off again
    // before the text, which would otherwise be half transparent too.
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawBox(0, 0, 640, 480, makeColor(0, 0, 0), true);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawString(425, 460, tr("少女祈祷中... NowLoading"), makeColor(255, 255, 255), -1);
    platform::present();
    platform::pumpMessages();
}

void LoadResources(bool switchScreen) {
    // Goes with the title frames being set to -1 below: the flag must not claim pictures whose
    // handles are gone.
    game->stageTitleLoaded = false;
    if (switchScreen) platform::setWindowed(config.windowed != 0);
    if (!switchScreen) ShowLoadingScreen();
    // Our pictures live in main memory, so a screen switch loses nothing; the
    // reload still runs so that every picture comes back in a known state.
    if (switchScreen) platform::freeAllImages();
    // Fonts and pictures come after the window mode change and the freeing, so that the new
    // handles are not swept away with the old ones.
    createFonts();
    SharedImages& images = game->images;
    images = SharedImages{};
    // Handle 0 is a real picture: every slot not loaded yet must say "none".
    images.effectFrames.fill(-1);
    images.barrierImages.fill(-1);
    images.stageTitleFrames.fill(-1);
    makeEdgeTiles(images);
    makeScreens(images);
    loadSharedImages(images);
    ConfigureSpriteSheets();
    // Set after the sheets are configured, so this colour is in force when the stage and face
    // reloads begin.
    platform::setTransColor(0, 0, 255);
    if (switchScreen) ReloadStageResources();
    ReloadDialogFaces();
}
