// The side panel: glyph positions of the digit font, lives, clock, gauges.
// The pictures are made here with every pixel telling its own source
// position, so a screen pixel shows which part of which picture landed there.
#include <gtest/gtest.h>

#include <climits>

#include "platform/draw.h"
#include "platform/image.h"
#include "world/world_fixture.h"

namespace {

// Colour of source pixel (x, y): never one of the colour keys used here.
platform::Color sourceColour(int x, int y) { return platform::makeColor(x & 255, x >> 8, (y & 127) + 1); }

// Gives each pixel the colour of its own position and returns the image's handle, which the caller
// frees. The first two components hold x, so column 288 reads as 32 and 1. The third is y modulo
// 128 plus 1: never 0, so no source pixel is the black expectBlank looks for, but rows 128 apart
// share a colour.
int encodedImage(int w, int h) {
    platform::Surface surface;
    surface.width = w;
    surface.height = h;
    surface.pixels.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) surface.row(y)[x] = sourceColour(x, y);
    return platform::makeImageFrom(surface);
}

constexpr platform::Color kIcon = platform::makeColor(10, 200, 30);

class SidePanel : public worldtest::WorldTest {
protected:
    // With blending off, source colours reach the screen unchanged, so the checks can compare
    // exactly. With 100 cleanable cells, the number of cleaned cells is also the percentage.
    SidePanel() {
        state_.images.digitFont = encodedImage(420, 345);
        state_.images.stateImage = encodedImage(400, 400);
        platform::Surface icon;
        icon.width = icon.height = 20;
        icon.pixels.assign(400, kIcon);
        state_.images.lifeIcon = platform::makeImageFrom(icon);
        state_.drawThisFrame = true;
        state_.cleanableCells = 100;
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::clearScreen();
    }
    ~SidePanel() override {
        for (int image : {state_.images.digitFont, state_.images.stateImage, state_.images.lifeIcon})
            platform::freeImage(image);
    }
    platform::Color at(int x, int y) const { return platform::screen().row(y)[x]; }
    // The glyph's top-left source pixel landed at (x, y).
    void expectGlyph(int x, int y, int sourceX, int sourceY = 0) const {
        EXPECT_EQ(at(x, y), sourceColour(sourceX, sourceY)) << "at " << x << "," << y;
    }
    void expectBlank(int x, int y) const { EXPECT_EQ(at(x, y), platform::makeColor(0, 0, 0)) << "at " << x << "," << y; }
};

TEST_F(SidePanel, DigitsAdvanceTenPixelsAndSpacesDrawNothing) {
    state_.drawDigits(100, 50, "  #  ");
    // Cells in the digit picture start 18 pixels apart, so '#' is at 16 * 18 = 288, while the pen
    // moves 10 per character, spaces included: two spaces put it at 120.
    expectGlyph(120, 50, 288);  // '#' is cell 16, drawn at x + 20
    expectGlyph(139, 72, 307, 22);  // 20 pixels wide, 23 high
    expectBlank(100, 50);
    state_.drawDigits(200, 100, "9:%");
    expectGlyph(200, 100, 162);
    expectGlyph(210, 100, 180);
    expectGlyph(220, 100, 198);
}

TEST_F(SidePanel, TwelveLivesShowIconSignAndNumber) {
    state_.lives = 12;
    state_.drawHud(true);
    EXPECT_EQ(at(576, 185), kIcon);
    expectGlyph(596, 185, 400);
    expectGlyph(610, 185, 18);  // '1'
    expectGlyph(620, 185, 36);  // '2'
    EXPECT_NE(at(556, 185), kIcon);
}

TEST_F(SidePanel, SevenLivesAreSevenIconsAndEightSwitchToTheNumber) {
    state_.lives = 7;
    state_.drawHud(true);
    // Icons run leftwards from 616 in steps of 20, the seventh at 496. An eighth would cover 476,
    // so the next check looks there.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(at(616 - 20 * i, 185), kIcon) << i;
    EXPECT_NE(at(476, 190), kIcon);
    platform::clearScreen();
    state_.lives = 8;
    state_.drawHud(true);
    EXPECT_EQ(at(586, 185), kIcon);
    expectGlyph(606, 185, 400);
    expectGlyph(620, 185, 144);  // '8'
    EXPECT_NE(at(616, 190), kIcon);
}

TEST_F(SidePanel, ClockCountsDownFromThreeMinutesAndStopsAtZero) {
    state_.drawHud(true);
    expectGlyph(590, 140, 54);   // '3'
    expectGlyph(600, 140, 180);  // ':'
    expectGlyph(610, 140, 0);
    platform::clearScreen();
    // At 60 frames a second three minutes are 10800 frames, so this age is far past the end and
    // must show 0, not a negative time.
    player->m_age = 20000;
    state_.drawHud(true);
    expectGlyph(590, 140, 0);
    platform::clearScreen();
    state_.staffRollStage = true;
    // The roll's clock counts up. Counting down, 7500 frames would leave 0:55, which also ends in
    // '5', so the minute digit is what tells the two apart.
    player->m_age = 125 * 60;  // 2:05 survived
    state_.drawHud(true);
    expectGlyph(590, 140, 36);
    expectGlyph(620, 140, 90);
}

TEST_F(SidePanel, NoFurtherExtendShowsTheHashMark) {
    state_.nextExtend = INT_MAX;
    state_.drawHud(true);
    expectGlyph(560, 303, 0);    // pointItems 0, right-aligned in ten places from x 470
    expectGlyph(570, 303, 216);  // '/'
    expectGlyph(600, 303, 288);  // '#'
    platform::clearScreen();
    state_.nextExtend = 50;
    state_.drawHud(true);
    expectGlyph(600, 303, 216);  // "%10d/50" from x 500
    expectGlyph(610, 303, 90);
}

TEST_F(SidePanel, BarrierGaugeFillsByThousands) {
    struct Case {
        int gauge, full, filled;
    };
    // The filled width is 47 pixels plus 66 per thousand of the remainder, rounded down: 1500
    // leaves 500, so 47 + 33 = 80, and 2999 leaves 999, so 47 + 65 = 112. At 3000 it stays at 47 +
    // 66 = 113 instead of starting again at 47.
    for (const Case c : {Case{2999, 2, 112}, Case{3000, 3, 113}, Case{0, 0, 47}, Case{1500, 1, 80}}) {
        platform::clearScreen();
        player->m_gauge = c.gauge;
        state_.drawHud(true);
        expectGlyph(340, 446, 224, 32 * (c.full + 1));         // filled part, its own row
        expectGlyph(340 + c.filled, 446, 224 + c.filled, 32 * c.full);  // empty part
    }
}

TEST_F(SidePanel, CleaningBarGrowsUpFromTheBottom) {
    state_.cleanedCells = 100;
    state_.drawHud(true);
    expectGlyph(490, 378, 224, 279);  // 85 pixels high at 100 %
    expectGlyph(490, 462, 224, 363);
}

TEST_F(SidePanel, UndrawnPassDiscardsTheQueueAndLeavesFpsShift) {
    state_.drawThisFrame = false;
    // Something is queued first to show that a pass without drawing still empties the queue;
    // otherwise the entry would wait for a later frame.
    drawQueue.pushImage(10, 10, 0, state_.images.lifeIcon, false, 0);
    state_.drawHud(false);
    EXPECT_EQ(drawQueue.count(), 0);
    EXPECT_EQ(state_.fpsShift, 0);
    expectBlank(586, 185);
    state_.drawHudAndCount(true);
    EXPECT_EQ(state_.fpsShift, 1);
    EXPECT_EQ(state_.modeFrame, 1);
}

}  // namespace
