// Where pixels land: mirroring, sub-rectangles, stretching, rotation, warps,
// triangles and clipping at the screen edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw_fixture.h"

namespace {

using drawtest::at;
using platform::BlendMode;

// Draws images whose pixels all differ, then reads the screen back to see which source pixel
// landed where. numbered() repeats the formula of numberedImage(), so expectations can be written
// as source coordinates. Counting the pixels still black catches anything drawn outside the
// expected area, because the images never contain kBlack. Single-colour images serve the tests
// that ask about coverage alone.
constexpr std::uint32_t kBlack = 0xFF000000;

// A w x h image whose pixel (x, y) is 0xFF000000 | (y << 8) | (x + 1): every
// pixel distinct and none equal to the black screen.
platform::ImageHandle numberedImage(int w, int h) {
    platform::Surface surface;
    surface.width = w;
    surface.height = h;
    // Rows are appended from the top down, the order in which Surface stores them. The + 1 keeps
    // pixel (0, 0) from being black, and w must stay below 256 so that x + 1 fits in the blue
    // byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) surface.pixels.push_back(0xFF000000u | std::uint32_t(y << 8) | std::uint32_t(x + 1));
    return platform::makeImageFrom(surface);
}

// Must stay in step with the formula in numberedImage(), or the expectations no longer describe
// the image.
std::uint32_t numbered(int x, int y) { return 0xFF000000u | std::uint32_t(y << 8) | std::uint32_t(x + 1); }

class GeometryTest : public drawtest::DrawTest {};

TEST_F(GeometryTest, DrawTurnGraphMirrorsLeftRight) {
    const auto image = keep(numberedImage(3, 2));
    platform::drawTurnGraph(10, 20, image, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(at(10 + x, 20 + y), numbered(2 - x, y)) << x << "," << y;
    // The columns just right and left of the image: mirroring must not shift it by a pixel.
    EXPECT_EQ(at(13, 20), kBlack);
    EXPECT_EQ(at(9, 20), kBlack);
}

TEST_F(GeometryTest, DrawRectGraphPicksTheSubRectangle) {
    const auto image = keep(numberedImage(4, 4));
    platform::drawRectGraph(20, 30, 1, 2, 2, 1, image, false, false);
    EXPECT_EQ(at(20, 30), numbered(1, 2));
    EXPECT_EQ(at(21, 30), numbered(2, 2));
    EXPECT_EQ(at(22, 30), kBlack);
    EXPECT_EQ(at(20, 31), kBlack);
    // Mirroring happens within the cut-out, not across the whole image: columns 1 and 2 swap
    // places, and columns 0 and 3 stay out of it.
    platform::drawRectGraph(40, 30, 1, 2, 2, 1, image, false, true);
    EXPECT_EQ(at(40, 30), numbered(2, 2));
    EXPECT_EQ(at(41, 30), numbered(1, 2));
}

TEST_F(GeometryTest, DrawRectGraphCutsARectangleReachingOutsideTheImage) {
    const auto image = keep(numberedImage(4, 4));
    // The 2 x 2 rectangle starts at the last pixel of a 4 x 4 image, so just (3, 3) exists. The
    // other three positions must stay black rather than repeat or read beyond the edge.
    platform::drawRectGraph(20, 30, 3, 3, 2, 2, image, false, false);
    EXPECT_EQ(at(20, 30), numbered(3, 3));
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 1);
}

TEST_F(GeometryTest, DrawExtendGraphDoublesEachPixel) {
    const auto image = keep(numberedImage(2, 2));
    platform::drawExtendGraph(10, 10, 14, 14, image, false);
    // Destination pixel i samples floor((i + 0.5) * 2 / 4), which gives 0, 0, 1, 1, the same as i
    // / 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(10 + x, 10 + y), numbered(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 16);
}

TEST_F(GeometryTest, DrawExtendGraphWithReversedCornersMirrors) {
    const auto image = keep(numberedImage(2, 1));
    // Reversing the corners flips the picture but not the area: x 10 to 13 is covered either way,
    // and 14 stays exclusive.
    platform::drawExtendGraph(14, 10, 10, 11, image, false);  // x2 < x1
    EXPECT_EQ(at(10, 10), numbered(1, 0));
    EXPECT_EQ(at(13, 10), numbered(0, 0));
}

TEST_F(GeometryTest, DrawRectExtendGraphShrinksBySampling) {
    const auto image = keep(numberedImage(4, 4));
    platform::drawRectExtendGraph(50, 50, 52, 52, 0, 0, 4, 4, image, false);
    // Destination pixel i of 2 samples source floor((i + 0.5) * 4 / 2) = 1, 3.
    EXPECT_EQ(at(50, 50), numbered(1, 1));
    EXPECT_EQ(at(51, 50), numbered(3, 1));
    EXPECT_EQ(at(51, 51), numbered(3, 3));
}

TEST_F(GeometryTest, DrawRotaGraphQuarterTurnIsClockwiseOnScreen) {
    // A B / C D turned a quarter clockwise becomes C A / D B.
    const auto image = keep(drawtest::imageOf(2, 2, {0xFF0000AA, 0xFF0000BB, 0xFF0000CC, 0xFF0000DD}));
    // The centre (10, 10) is a corner shared by four pixels, so a 2 x 2 image covers 9 and 10 in
    // both directions. As y grows downwards, a positive angle turns clockwise.
    platform::drawRotaGraph(10.0, 10.0, 1.0, std::numbers::pi / 2, image, false, false);
    EXPECT_EQ(at(9, 9), 0xFF0000CCu);
    EXPECT_EQ(at(10, 9), 0xFF0000AAu);
    EXPECT_EQ(at(9, 10), 0xFF0000DDu);
    EXPECT_EQ(at(10, 10), 0xFF0000BBu);
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 4);
}

TEST_F(GeometryTest, DrawRotaGraphQuarterTurnOfThreeByThree) {
    const auto image = keep(numberedImage(3, 3));
    // An odd size needs a centre at .5 to line up with the pixel grid: 10.5 - 1.5 = 9 and 10.5 +
    // 1.5 = 12, so columns and rows 9 to 11 are covered.
    platform::drawRotaGraph(10.5, 10.5, 1.0, std::numbers::pi / 2, image, false, false);
    // Clockwise: destination row r, column c shows source (x = r, y = 2 - c).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(at(9 + c, 9 + r), numbered(r, 2 - c)) << c << "," << r;
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 9);
}

TEST_F(GeometryTest, DrawRotaGraphAtAnIntegerCentreKeepsAnOddImageWhole) {
    const auto image = keep(numberedImage(3, 3));
    // Around 20 a 3-pixel image spans 18.5 to 21.5, so pixel centres lie exactly on both outer
    // edges. Quarter turns add tiny sine and cosine errors there, which could lose or double a
    // row; the count of 9 rules that out.
    for (const double angle : {0.0, std::numbers::pi / 2, std::numbers::pi, -std::numbers::pi / 2}) {
        platform::clearScreen();
        platform::drawRotaGraph(20.0, 20.0, 1.0, angle, image, false, false);
        EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 9) << angle;
    }
    // The loop left the picture turned by its last angle, so it is drawn again unrotated before
    // single pixels are checked.
    platform::clearScreen();
    platform::drawRotaGraph(20.0, 20.0, 1.0, 0.0, image, false, false);
    EXPECT_EQ(at(18, 18), numbered(0, 0));  // pixel centres on source edges: top-left owns them
    EXPECT_EQ(at(20, 20), numbered(2, 2));
}

TEST_F(GeometryTest, DrawRotaGraphScalesAndMirrors) {
    const auto image = keep(numberedImage(2, 2));
    // Scaling works outwards from the centre: 2 pixels at scale 2 reach 2 to each side of 10,
    // covering 8 to 11.
    platform::drawRotaGraph(10.0, 10.0, 2.0, 0.0, image, false, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(8 + x, 8 + y), numbered(x / 2, y / 2));
    platform::clearScreen();
    platform::drawRotaGraph(10.0, 10.0, 1.0, 0.0, image, false, true);
    EXPECT_EQ(at(9, 9), numbered(1, 0));
    EXPECT_EQ(at(10, 9), numbered(0, 0));
}

TEST_F(GeometryTest, DrawRectRotaGraphUsesOnlyTheSubRectangle) {
    const auto image = keep(numberedImage(4, 4));
    // The centre of the cut-out, not of the whole image, is placed at (30, 30), so its 2 x 2
    // pixels cover 29 and 30.
    platform::drawRectRotaGraph(30.0, 30.0, 2, 1, 2, 2, 1.0, 0.0, image, false, false);
    EXPECT_EQ(at(29, 29), numbered(2, 1));
    EXPECT_EQ(at(30, 30), numbered(3, 2));
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 4);
}

TEST_F(GeometryTest, DrawModiGraphOnTheImageRectangleEqualsDrawGraph) {
    const auto image = keep(numberedImage(5, 3));
    platform::drawGraph(100, 100, image, false);
    // A copy, since clearScreen wipes the screen before the second drawing is compared with the
    // first.
    const std::vector<std::uint32_t> expected = platform::screen().pixels;
    platform::clearScreen();
    platform::drawModiGraph(100, 100, 105, 100, 105, 103, 100, 103, image, false);
    EXPECT_EQ(platform::screen().pixels, expected);
}

TEST_F(GeometryTest, DrawModiGraphWithSwappedSidesMirrors) {
    const auto image = keep(numberedImage(4, 2));
    // Corners are given in the image's order: top left, top right, bottom right, bottom left. Here
    // the left ones lie at x 104 and the right ones at 100, so screen column 100 shows source
    // column 3.
    platform::drawModiGraph(104, 100, 100, 100, 100, 102, 104, 102, image, false);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(100 + x, 100), numbered(3 - x, 0));
}

TEST_F(GeometryTest, DrawModiGraphTrapezoidStaysInsideItsQuad) {
    const auto image = keep(drawtest::solidImage(8, 8, 0xFF00FF00));
    // The top side runs from x 110 to 120 and the bottom from 100 to 130. At the middle of row 101
    // the sides have moved to about 109.25 and 120.75, so x 101 and 128 are still outside; by row
    // 119 the left side is at 100.25 and x 101 is inside.
    platform::drawModiGraph(110, 100, 120, 100, 130, 120, 100, 120, image, false);
    EXPECT_EQ(at(115, 101), 0xFF00FF00u);
    EXPECT_EQ(at(101, 101), kBlack);  // left of the slanted side
    EXPECT_EQ(at(128, 101), kBlack);
    EXPECT_EQ(at(101, 119), 0xFF00FF00u);
    EXPECT_EQ(at(115, 120), kBlack);
}

TEST_F(GeometryTest, TrianglesCoveringASquareDrawEachPixelOnce) {
    const auto image = keep(drawtest::solidImage(4, 4, 0xFF101010));
    // Add turns the number of times a pixel is drawn into its colour: 0x10 for once, 0x20 for
    // twice.
    platform::setDrawBlendMode(BlendMode::Add, 255);
    struct Square {
        double x, y, size, angle;
    };
    // The diagonal of the first square passes exactly through pixel centres such as (40.5, 40.5),
    // where both triangles could claim a pixel. The others use fractional corners and rotated
    // edges.
    const Square squares[] = {{40, 40, 16, 0}, {100.25, 40.5, 13.3, 0}, {200, 100, 30, 0.4}, {300, 100, 20, std::numbers::pi / 4}};
    for (const Square& s : squares) {
        platform::clearScreen();
        double cx[4], cy[4];
        // Corners go round the square: k = 1 and 2 have the full x offset, k = 2 and 3 the full y
        // offset, and the pair is then rotated about corner 0.
        for (int k = 0; k < 4; ++k) {
            const double ox = (k == 1 || k == 2) ? s.size : 0, oy = k >= 2 ? s.size : 0;
            cx[k] = s.x + ox * std::cos(s.angle) - oy * std::sin(s.angle);
            cy[k] = s.y + ox * std::sin(s.angle) + oy * std::cos(s.angle);
        }
        // Both triangles contain corners 0 and 2, so that diagonal is their shared edge.
        const platform::Vertex v[6] = {{cx[0], cy[0], 0, 0}, {cx[1], cy[1], 1, 0}, {cx[2], cy[2], 1, 1},
                                       {cx[0], cy[0], 0, 0}, {cx[2], cy[2], 1, 1}, {cx[3], cy[3], 0, 1}};
        platform::drawTriangles(v, 2, image, false);
        const int once = drawtest::countPixels(0xFF101010);
        EXPECT_EQ(drawtest::countPixels(0xFF202020), 0) << "a pixel on the diagonal was drawn twice";
        // Once-drawn and black pixels must fill the screen between them, which also rules out
        // pixels drawn three times or more.
        EXPECT_EQ(once + drawtest::countPixels(kBlack), 640 * 480);
        // The tolerance is two pixels per unit of outline: for size 16 the count may differ from
        // 256 by up to 128. It guards against missing triangles, not against single edge pixels.
        EXPECT_NEAR(once, s.size * s.size, 2 * 4 * s.size) << "area roughly the square's";
    }
}

TEST_F(GeometryTest, TwoTrianglesMapTheImageLikeDrawGraph) {
    const auto image = keep(numberedImage(4, 3));
    platform::drawGraph(60, 70, image, false);
    const std::vector<std::uint32_t> expected = platform::screen().pixels;
    platform::clearScreen();
    // Texture coordinates run from 0 to 1 across the whole image, so 1 means its right or bottom
    // edge whatever its size.
    const platform::Vertex v[6] = {{60, 70, 0, 0}, {64, 70, 1, 0}, {64, 73, 1, 1},
                                   {60, 70, 0, 0}, {64, 73, 1, 1}, {60, 73, 0, 1}};
    platform::drawTriangles(v, 2, image, false);
    EXPECT_EQ(platform::screen().pixels, expected);
}

TEST_F(GeometryTest, EverythingClipsAtAllFourEdges) {
    const auto image = keep(numberedImage(4, 4));
    struct Corner {
        int x, y;            // where the 4x4 image is drawn
        int screenX, screenY;  // a visible screen pixel
        int srcX, srcY;      // the image pixel expected there
    };
    // Each position leaves a 2 x 2 part visible. With the image at (638, -2), screen pixel (639,
    // 0) shows source column 639 - 638 = 1 and row 0 + 2 = 2.
    const Corner corners[] = {{-2, -2, 0, 0, 2, 2}, {638, -2, 639, 0, 1, 2}, {-2, 478, 0, 479, 2, 1}, {638, 478, 639, 479, 1, 1}};
    for (const Corner& c : corners) {
        platform::clearScreen();
        platform::drawGraph(c.x, c.y, image, false);
        EXPECT_EQ(at(c.screenX, c.screenY), numbered(c.srcX, c.srcY)) << c.x << "," << c.y;
        EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480 - 4);
    }
    platform::clearScreen();
    // Wholly outside, huge or degenerate: nothing drawn, nothing touched out of bounds.
    platform::drawGraph(-4, 0, image, false);
    platform::drawGraph(640, 0, image, false);
    platform::drawGraph(0, 480, image, false);
    platform::drawExtendGraph(-5000, -5000, 5000, -1, image, false);
    platform::drawRotaGraph(-50.0, 240.0, 3.0, 1.0, image, false, false);
    // Scale 0 shrinks the image to a point; a routine that maps back by dividing by the scale must
    // stop before that.
    platform::drawRotaGraph(320.0, 240.0, 0.0, 1.0, image, false, false);
    platform::drawTriangles(nullptr, 3, image, false);
    // The right edge 0 is exclusive, so the box ends at x = -1, just off the screen.
    platform::drawBox(-10, -10, 0, 480, platform::makeColor(255, 255, 255), true);
    // The position is on the screen, so it is the invalid handle alone that must prevent drawing.
    platform::drawGraph(10, 10, platform::kInvalidHandle, false);
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480);
    // Straddling every edge at once: must stay inside the buffer (checked under ASan).
    platform::drawExtendGraph(-100, -100, 740, 580, image, false);
    platform::drawRotaGraph(320.0, 240.0, 300.0, 0.7, image, true, true);
    platform::drawModiGraph(-50, -60, 700, -20, 690, 530, -40, 500, image, false);
    const platform::Vertex v[3] = {{-100, -100, 0, 0}, {900, 0, 1, 0}, {0, 900, 0, 1}};
    platform::drawTriangles(v, 1, image, false);
    // The outline lies wholly off the screen, at -5 and at 644 and 484, so it leaves no mark.
    platform::drawBox(-5, -5, 645, 485, platform::makeColor(1, 2, 3), false);
    platform::drawBox(-5, -5, 645, 485, platform::makeColor(1, 2, 3), true);
    // The filled box covers whatever the earlier calls drew, so this count checks the box alone;
    // those calls are there for their memory accesses.
    EXPECT_EQ(drawtest::countPixels(0xFF010203), 640 * 480);
}

TEST_F(GeometryTest, CopyScreenToImageTakesTheRectangle) {
    const auto source = keep(numberedImage(3, 3));
    const auto copy = keep(platform::makeImage(4, 4));
    platform::drawGraph(100, 200, source, false);
    // The right and bottom edges are exclusive: a 2 x 2 area is copied to the top left of the
    // target. It starts one pixel into the source image, hence numbered(1, 1) at (0, 0).
    platform::copyScreenToImage(101, 201, 103, 203, copy);
    const platform::Surface* surface = platform::imageSurface(copy);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->row(0)[0], numbered(1, 1));
    EXPECT_EQ(surface->row(0)[1], numbered(2, 1));
    EXPECT_EQ(surface->row(1)[1], numbered(2, 2));
    // Untouched is 0, while a black screen pixel would arrive as 0xFF000000, so copying too much
    // is noticed even where the screen is black.
    EXPECT_EQ(surface->row(2)[2], 0u);  // outside the rectangle: untouched
    EXPECT_EQ(surface->row(0)[2], 0u);
}

TEST_F(GeometryTest, ClearScreenMakesEveryPixelOpaqueBlack) {
    // SetUp has already cleared the screen, so it is filled with another colour first; otherwise
    // the test would pass even if the next call did nothing.
    drawtest::fillScreen(0xFF123456);
    platform::clearScreen();
    EXPECT_EQ(drawtest::countPixels(kBlack), 640 * 480);
}

}  // namespace
