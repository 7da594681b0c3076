// The side panel: scores, clock, lives, point items, gauges and the cleaning
// rate, drawn with the digit font. Play modes end every frame with
// drawHudAndCount, which first flushes the frame's sprites.
#include <climits>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/hit_marker.h"
#include "objects/player.h"
#include "persist/replay.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "world/anim.h"
#include "world/draw_queue.h"

namespace {

constexpr int kGlyphPitch = 18;   // cells of the digit row lie this far apart
constexpr int kGlyphHeight = 23;
// Less than a glyph's width, so neighbouring cells overlap. Numbers are right-aligned by padding
// with spaces: ten columns take 100 pixels, which puts the right edge of a line starting at 530 at
// 630.
constexpr int kCharAdvance = 10;  // every character moves the pen, drawn or not
// 180 seconds plus 59 frames: the extra frames keep 3:00 showing for the first 60 frames, and 0:00
// comes at age 10800.
constexpr int kClockFrames = 10859;
constexpr int kCaptionY[8] = {40, 80, 120, 160, 235, 259, 283, 323};

// Cell of the digit row and its width for a character; cell -1 draws nothing.
struct Glyph {
    int cell;
    int width;
};

Glyph glyphOf(char c) {
    if (c >= '0' && c <= '9') return {c - '0', 16};
    switch (c) {
        case ':': return {10, 16};
        case '%': return {11, 16};
        case '/': return {12, 16};
        case '*': return {13, 16};
        case '=': return {14, 16};
        case '.': return {15, 16};
        case '#': return {16, 20};
        default: return {-1, 0};
    }
}

const char* portraitName(int stage, bool specialMode) {
    if (specialMode) return stage <= 1 ? "tomeri" : "kasrin";
    constexpr const char* kNames[8] = {"kasrin", "frizel", "pelune", "zenkira", "moribel", "kurvela", "kasrin", "tomeri"};
    // An index outside the table gives an empty name; the portrait is then left out if its size
    // cannot be read.
    return stage >= 0 && stage < 8 ? kNames[stage] : "";
}

std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The staff roll counts up from zero; other play counts down and stops at 0.
int clockSeconds(int age, bool staffRoll) {
    if (staffRoll) return age / 60;
    const int left = (kClockFrames - age) / 60;
    return left < 0 ? 0 : left;
}

}  // namespace

void CGame::drawDigits(int x, int y, const std::string& text) {
    for (const char c : text) {
        const Glyph glyph = glyphOf(c);
        if (glyph.cell >= 0)
            platform::drawRectGraph(x, y, kGlyphPitch * glyph.cell, 0, glyph.width, kGlyphHeight, images.digitFont, true,
                                    false);
        x += kCharAdvance;
    }
}

// Uses the screen as a scratch area and copies its right 160 pixels into images.sidePanel, so
// whatever was on the screen is lost. The portrait depends on stage and specialMode, so the panel
// must be rebuilt when they change.
void CGame::buildSidePanel() {
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, images.blackScreen, false);
    platform::setTransColor(0, 255, 0);
    const int back = platform::loadImage("./img/rightback2.bmp");
    platform::drawGraph(480, 0, back, true);
    platform::freeImage(back);

    const int face = platform::loadImage(std::string("./img/face/") + portraitName(stage, specialMode) + "_s.png");
    int w = 0, h = 0;
    if (platform::getImageSize(face, &w, &h)) {
        platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
        // Centred on x 560, the middle of the panel, with its lower edge on the bottom of the
        // screen.
        platform::drawGraph(560 - w / 2, 480 - h, face, true);
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
    }
    platform::freeImage(face);

    // The digit picture is laid out in rows 25 pixels apart: the glyphs in row 0, the difficulty
    // names from row 1, these captions from row 6.
    for (int row = 0; row < 8; ++row)
        platform::drawRectGraph(487, kCaptionY[row], 0, 25 * (6 + row), 100, 20, images.digitFont, true, false);
    platform::drawRectGraph(490, 370, 224, 161, 141, 105, images.stateImage, true, false);

    // The panel is built more than once, so the previous picture is freed before its handle is
    // overwritten.
    if (images.sidePanel >= 0) platform::freeImage(images.sidePanel);
    images.sidePanel = platform::makeImage(160, 480);
    platform::copyScreenToImage(480, 0, 640, 480, images.sidePanel);
}

void CGame::drawHud(bool force) {
    const bool draw = drawThisFrame || demoPlay || force;
    // The warning marks wait until the panel and the gauge are drawn: a mark at
    // the bottom edge would otherwise be hidden under the gauge.
    drawQueue.flushBelow(draw, LayerAboveGauge);
    // An undrawn pass still flushes both parts of the queue, with drawing off, and leaves fpsShift
    // alone because no panel was drawn.
    if (!draw) {
        drawQueue.flushRest(false);
        return;
    }
    drawHitMarker();
    // Without a player the panel still draws, with an empty gauge and the clock at its starting
    // value.
    const int age = player ? player->m_age : 0;
    const int gauge = player ? player->m_gauge : 0;

    platform::drawGraph(480, 0, images.sidePanel, false);
    drawDigits(530, 60, format("%10d", hiScore));
    drawDigits(530, 100, format("%10d", score));

    const int seconds = clockSeconds(age, staffRollStage);
    char clock[32];
    std::snprintf(clock, sizeof clock, "     %2d:%02d", seconds / 60, seconds % 60);
    drawDigits(530, 140, clock);

    // Seven icons fit: the seventh lies at x 496, an eighth would start at 476, left of the
    // panel's edge at 480. From eight lives on, one icon and a number stand in.
    if (lives > 7) {
        // A second digit moves the icon and the sign beside it 10 pixels left, one character's
        // advance.
        const int w = lives < 10 ? 50 : 60;
        platform::drawGraph(636 - w, 185, images.lifeIcon, true);
        platform::drawRectGraph(656 - w, 185, 400, 0, 16, 20, images.digitFont, true, false);
        char count[32];
        std::snprintf(count, sizeof count, "%8s%2d", "", lives);
        drawDigits(530, 185, count);
    } else {
        for (int i = 0; i < lives; ++i) platform::drawGraph(616 - 20 * i, 185, images.lifeIcon, true);
    }

    drawDigits(530, 235, format("%10d", itemsSinceMiss));
    drawDigits(530, 259, format("%10d", itemsBanked));

    const std::string target = nextExtend == INT_MAX ? "  #  " : std::to_string(nextExtend);
    char extend[64];
    std::snprintf(extend, sizeof extend, "%10d/%s", pointItems, target.c_str());
    // Starts further left the longer the target is, so the line's right edge stays at 630: "100"
    // starts at 490 and takes 14 characters of 10 pixels.
    drawDigits(520 - kCharAdvance * int(target.size()), 303, extend);

    drawDigits(530, 343, format("%9d%%", gauge * 100 / 1000));
    platform::drawRectGraph(487, 5, 0, 25 * (difficulty + 1), 95, 20, images.digitFont, true, false);

    const int rate = cleaningRate();
    drawDigits(530, 415, format("%9d%%", rate));
    const int fill = rate * 85 / 100;
    // The bar grows upward from y 463, and source and target tops move together so the picture
    // does not slide. At 50 percent fill is 42, drawn from y 421.
    platform::drawRectGraph(490, 463 - fill, 224, 364 - fill, 141, fill, images.stateImage, true, false);

    fpsShift = 1;
    if (!livePlay && !demoPlay) drawDigits(370, 0, format("%10d", recordedSpeed));

    // The barrier gauge in the play field's bottom-right corner; it slides
    // down while the player stands there.
    const int full = gauge / 1000;
    // Each 1000 of gauge is one level, and the remainder moves the seam between two pictures from
    // 47 toward 113. A gauge of 2500 gives full 2 and filled 47 + 33 = 80: the next level's row
    // covers the left 80 pixels and the current level's row the other 60. From level 3 the seam
    // stays at 113.
    const int filled = full < 3 ? 47 + (gauge % 1000) * 66 / 1000 : 113;
    const int y = 446 + gaugeSlide;
    platform::drawRectGraph(340 + filled, y, 224 + filled, 32 * full, 140 - filled, 32, images.stateImage, true, false);
    platform::drawRectGraph(340, y, 224, 32 * (full + 1), filled, 32, images.stateImage, true, false);
    drawQueue.flushRest(true);
}

// The count goes up in undrawn passes too, so modeFrame follows game frames and not pictures. If
// the mode was changed with a reset earlier in the same frame, the new mode's first frame sees 1.
void CGame::drawHudAndCount(bool force) {
    drawHud(force);
    ++modeFrame;
}
