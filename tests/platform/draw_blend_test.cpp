// The exact pixel arithmetic of every blend mode, brightness and "trans".
#include <gtest/gtest.h>

#include "draw_fixture.h"

namespace {

using drawtest::at;
using platform::BlendMode;

// Draws single pixels, small images and boxes onto a known background and compares the result with
// exact colours. A table of cases drives two tests: the first runs each row through drawGraph, the
// second reuses some rows for the stretching, rotating, warping and triangle routines. Blend mode
// and brightness are global renderer state, so they are set before the draw they should affect;
// the fixture supplies the defaults.
class BlendTest : public drawtest::DrawTest {};

// Pixels are written 0xAARRGGBB. dst is what the screen holds before the draw, src the image
// pixel, and expected the screen afterwards, whose alpha stays 0xFF in every row.
struct BlendCase {
    const char* name;
    BlendMode mode;
    int param;
    int bright[3];
    bool trans;
    std::uint32_t dst, src, expected;
};

// Expected values worked out by hand from the formulas in draw.h.
const BlendCase kBlendCases[] = {
    // lerp(d, c, 128) = (c * 128 + d * 127) / 255 per channel: (32, 64, 96) over 160.
    {"none, half alpha honoured", BlendMode::None, 255, {255, 255, 255}, true, 0xFFA0A0A0, 0x80204060, 0xFF5F6F7F},
    {"none, alpha ignored without trans", BlendMode::None, 255, {255, 255, 255}, false, 0xFFA0A0A0, 0x80204060,
     0xFF204060},
    {"none, keyed pixel skipped", BlendMode::None, 255, {255, 255, 255}, true, 0xFFA0A0A0, 0x00204060, 0xFFA0A0A0},
    {"none, keyed pixel drawn without trans", BlendMode::None, 255, {255, 255, 255}, false, 0xFFA0A0A0, 0x00204060,
     0xFF204060},
    {"none ignores the parameter", BlendMode::None, 10, {255, 255, 255}, true, 0xFFA0A0A0, 0xFF204060, 0xFF204060},
    // Alpha 128 on an opaque pixel: a = 255 * 128 / 255 = 128, the same lerp as above.
    {"alpha 128, opaque pixel", BlendMode::Alpha, 128, {255, 255, 255}, true, 0xFFA0A0A0, 0xFF204060, 0xFF5F6F7F},
    // a = 128 * 128 / 255 = 64: (32*64 + 160*191) / 255 = 127, 135, 143.
    {"alpha 128, half pixel", BlendMode::Alpha, 128, {255, 255, 255}, true, 0xFFA0A0A0, 0x80204060, 0xFF7F878F},
    {"alpha 128 without trans", BlendMode::Alpha, 128, {255, 255, 255}, false, 0xFFA0A0A0, 0x00204060, 0xFF5F6F7F},
    {"alpha 0 draws nothing", BlendMode::Alpha, 0, {255, 255, 255}, true, 0xFFA0A0A0, 0xFF204060, 0xFFA0A0A0},
    {"alpha 255 replaces", BlendMode::Alpha, 255, {255, 255, 255}, true, 0xFFA0A0A0, 0xFF204060, 0xFF204060},
    // Add saturates per channel: 224 + 32 -> 255.
    {"add 255 saturates", BlendMode::Add, 255, {255, 255, 255}, true, 0xFFE01010, 0xFF204060, 0xFFFF5070},
    // c * 255 * 128 / 65025 = 16, 32, 48.
    {"add 128", BlendMode::Add, 128, {255, 255, 255}, true, 0xFF101010, 0xFF204060, 0xFF203040},
    // c * 128 * 255 / 65025 for a half-alpha pixel: same 16, 32, 48.
    {"add 255, half pixel", BlendMode::Add, 255, {255, 255, 255}, true, 0xFF101010, 0x80204060, 0xFF203040},
    {"add, alpha ignored without trans", BlendMode::Add, 255, {255, 255, 255}, false, 0xFF101010, 0x00204060,
     0xFF305070},
    {"sub 255 clamps at zero", BlendMode::Sub, 255, {255, 255, 255}, true, 0xFF305020, 0xFF204060, 0xFF101000},
    {"sub 128", BlendMode::Sub, 128, {255, 255, 255}, true, 0xFF808080, 0xFF204060, 0xFF706050},
    {"sub, keyed pixel skipped", BlendMode::Sub, 255, {255, 255, 255}, true, 0xFF808080, 0x00204060, 0xFF808080},
    // Brightness first: 32 * 128 / 255 = 16, 64 * 255 / 255 = 64, 96 * 0 = 0.
    {"none with brightness", BlendMode::None, 255, {128, 255, 0}, true, 0xFF000000, 0xFF204060, 0xFF104000},
    // 255 * 128 / 255 = 128 in green, then added to black.
    {"add with brightness", BlendMode::Add, 255, {255, 128, 255}, true, 0xFF000000, 0xFF80FF40, 0xFF808040},
    // Brightness 0 then Alpha 255: black replaces the screen.
    {"alpha with brightness zero", BlendMode::Alpha, 255, {0, 0, 0}, true, 0xFFA0A0A0, 0xFF204060, 0xFF000000},
};

// Divisions in the formulas round down, so the comparison is exact with no tolerance. For the
// first row red is (32 * 128 + 160 * 127) / 255 = 24416 / 255 = 95, which is 0x5F.
TEST_F(BlendTest, EachModeFollowsItsFormulaOnOnePixel) {
    for (const BlendCase& c : kBlendCases) {
        const auto image = keep(drawtest::imageOf(1, 1, {c.src}));
        // Written straight into the screen, without a draw, so the background does not depend on
        // the blending under test. It also wipes the previous case's result, which is why the loop
        // needs no clearScreen.
        at(5, 7) = c.dst;
        platform::setDrawBlendMode(c.mode, c.param);
        platform::setDrawBright(c.bright[0], c.bright[1], c.bright[2]);
        platform::drawGraph(5, 7, image, c.trans);
        EXPECT_EQ(at(5, 7), c.expected) << c.name << std::hex << " got 0x" << at(5, 7);
        // No case writes to (6, 7), so it must still be the black from SetUp; a 1 x 1 image that
        // spilled to the right would show here.
        EXPECT_EQ(at(6, 7), 0xFF000000u) << c.name << ": a neighbour changed";
    }
}

TEST_F(BlendTest, EveryDrawingRoutineUsesTheSameArithmetic) {
    // One case per mode, through the stretched, rotated, warped, triangle and box paths.
    const auto image = keep(drawtest::solidImage(2, 2, 0x80204060));
    for (const BlendCase& c : kBlendCases) {
        // Three rows pass this filter: half alpha under None, under Alpha 128 and under Add 255.
        // The image above is built once with that source pixel, so rows with another source cannot
        // be used.
        if (c.src != 0x80204060 || !c.trans) continue;
        // The image has one colour, so it does not matter which source pixel a routine samples: a
        // covered pixel must give c.expected. The screen is refilled for each path, or the second
        // one would blend onto the first one's result.
        auto check = [&](const char* path, auto draw) {
            drawtest::fillScreen(c.dst);
            platform::setDrawBlendMode(c.mode, c.param);
            platform::setDrawBright(c.bright[0], c.bright[1], c.bright[2]);
            draw();
            EXPECT_EQ(at(11, 11), c.expected) << c.name << " via " << path;
        };
        check("extend", [&] { platform::drawExtendGraph(10, 10, 14, 14, image, true); });
        check("rota", [&] { platform::drawRotaGraph(12.0, 12.0, 2.0, 0.3, image, true, false); });
        check("modi", [&] { platform::drawModiGraph(10, 10, 14, 10, 14, 14, 10, 14, image, true); });
        check("triangles", [&] {
            // Pixel (11, 11) has its centre at (11.5, 11.5). The sum 23 is below the 24 of the
            // slanted side x + y = 24, so the point checked lies inside the triangle.
            const platform::Vertex v[3] = {{10, 10, 0, 0}, {14, 10, 1, 0}, {10, 14, 0, 1}};
            platform::drawTriangles(v, 1, image, true);
        });
    }
}

TEST_F(BlendTest, BoxesBlendTheirColourAsAnOpaquePixel) {
    drawtest::fillScreen(0xFFA0A0A0);
    platform::setDrawBlendMode(BlendMode::Alpha, 128);
    // The right and bottom edges are exclusive: corners (3, 3) and (5, 4) cover x 3 and 4 on row 3
    // alone. The colour carries no alpha of its own, so the result equals the table's row for
    // alpha 128 on an opaque pixel.
    platform::drawBox(3, 3, 5, 4, platform::makeColor(0x20, 0x40, 0x60), true);
    EXPECT_EQ(at(3, 3), 0xFF5F6F7Fu);
    EXPECT_EQ(at(4, 3), 0xFF5F6F7Fu);
    EXPECT_EQ(at(5, 3), 0xFFA0A0A0u);
    EXPECT_EQ(at(3, 4), 0xFFA0A0A0u);
}

TEST_F(BlendTest, OutlineBoxBlendsEachBorderPixelOnce) {
    // Add makes double drawing visible: 16 over black gives 0x10 once and 0x20 twice. The corners
    // are where this could happen, since each belongs to two sides.
    platform::setDrawBlendMode(BlendMode::Add, 255);
    platform::drawBox(10, 10, 15, 14, platform::makeColor(16, 16, 16), false);
    // The scan reaches one pixel beyond the box, which covers x 10 to 14 and y 10 to 13, so that
    // both the hollow inside and the surroundings are checked.
    for (int y = 9; y <= 14; ++y) {
        for (int x = 9; x <= 15; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 10 && y < 14;
            const bool border = inside && (x == 10 || x == 14 || y == 10 || y == 13);
            EXPECT_EQ(at(x, y), border ? 0xFF101010u : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(BlendTest, SmallImageMixesOpaqueHalfAndKeyedPixels) {
    // One row mixes the three alpha classes, so a routine that handles runs of pixels must switch
    // between copying, blending and skipping. The last pixel has blue 255 under alpha 0; none of
    // it may reach the screen.
    const auto image = keep(drawtest::imageOf(3, 1, {0xFFFF0000, 0x8000FF00, 0x000000FF}));
    drawtest::fillScreen(0xFF808080);
    platform::drawGraph(0, 0, image, true);
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    // green 255 * 128 + 128 * 127 = 48896 / 255 = 191; the others 128 * 127 / 255 = 63.
    EXPECT_EQ(at(1, 0), 0xFF3FBF3Fu);
    EXPECT_EQ(at(2, 0), 0xFF808080u);
}

}  // namespace
