// Where a pass's drawing goes. A deferred pass must end up with exactly the
// pixels an immediate pass makes whenever the screen is read (a capture, a
// screenshot), even when the pictures it drew from change or go away
// meanwhile; a pass nobody looks at must leave every pixel alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/font.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

using drawtest::at;
using platform::BlendMode;
using platform::DrawTarget;

// Each test opens a pass, draws, and judges the result by reading pixels while the pass is open or
// after endFrame has closed it. The reading itself makes a deferred pass carry out its draws, so
// where a test reads matters as much as what it draws.
class DrawTargetTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Closes any pass still open, so that each test picks its own target with beginFrame.
        platform::endFrame();
        // The four pixels cover the alpha cases: opaque red, half-transparent green, fully
        // transparent blue and an opaque dark blue.
        sprite_ = keep(drawtest::imageOf(2, 2, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF102030u}));
        backdrop_ = keep(drawtest::solidImage(640, 480, 0xFF405060u));
    }
    // Tests may return with their pass still open, as most here do; it is ended before the base
    // fixture cleans up.
    void TearDown() override {
        platform::endFrame();
        DrawTest::TearDown();
    }

    // A little of everything, with blend and brightness changes between draws.
    void drawMixture(platform::ImageHandle sprite) {
        // An opaque picture over all 640x480 pixels, so nothing the screen held before can show
        // through and make two runs differ.
        platform::drawGraph(0, 0, backdrop_, false);
        platform::setDrawBlendMode(BlendMode::Alpha, 128);
        platform::drawExtendGraph(10, 10, 50, 40, sprite, true);
        platform::setDrawBright(200, 100, 50);
        platform::setDrawBlendMode(BlendMode::Add, 255);
        platform::drawRotaGraph(100, 100, 3.0, 0.5, sprite, true, true);
        platform::setDrawBlendMode(BlendMode::Sub, 90);
        platform::drawBox(60, 60, 140, 90, platform::makeColor(30, 60, 90), true);
        // Back to full brightness and no blending, for the last two draws and also so that a
        // second call starts from the settings the first one left.
        platform::setDrawBright(255, 255, 255);
        platform::setDrawBlendMode(BlendMode::None, 255);
        // Each vertex is a screen position followed by a position in the picture from 0 to 1. The
        // 1 passed below counts triangles, not vertices.
        const platform::Vertex triangle[3] = {{200, 10, 0, 0}, {260, 40, 1, 0}, {210, 90, 1, 1}};
        platform::drawTriangles(triangle, 1, sprite, true);
        platform::drawModiGraph(300, 10, 360, 20, 350, 80, 290, 70, sprite, false);
    }

    // The mixture drawn at once, for comparison.
    std::vector<std::uint32_t> drawnAtOnce(platform::ImageHandle sprite) {
        platform::beginFrame(DrawTarget::Screen);
        drawMixture(sprite);
        // A copy, taken before the pass ends, so later passes that draw on the same screen cannot
        // alter the expected pixels.
        std::vector<std::uint32_t> pixels = platform::screen().pixels;
        platform::endFrame();
        return pixels;
    }

    platform::ImageHandle sprite_ = -1, backdrop_ = -1;
};

TEST_F(DrawTargetTest, ADeferredPassReadsBackTheSamePixelsAsADrawnOne) {
    const std::vector<std::uint32_t> expected = drawnAtOnce(sprite_);
    drawtest::fillScreen(0xFFABCDEFu);  // whatever the last pass left
    platform::beginFrame(DrawTarget::Deferred);
    drawMixture(sprite_);
    // Settings no draw in the mixture used. Were the kept draws carried out with the settings
    // current at the read, the pixels would differ from the expected ones.
    platform::setDrawBlendMode(BlendMode::Alpha, 77);
    platform::setDrawBright(10, 20, 30);
    EXPECT_EQ(platform::screen().pixels, expected);
    // Reading carries the kept draws out with their own settings and leaves the current ones.
    EXPECT_EQ(platform::drawBlendMode(), BlendMode::Alpha);
    EXPECT_EQ(platform::drawBlendParam(), 77);
    platform::setDrawBlendMode(BlendMode::None, 255);
    // The brightness is still 10, 20, 30 here and goes up only afterwards. Red 255 becomes 10, or
    // 0x0A; a draw kept until the next read and given the later brightness would show 0xFFFF0000
    // instead.
    platform::drawGraph(0, 0, sprite_, false);  // after a read the pass draws at once
    platform::setDrawBright(255, 255, 255);
    EXPECT_EQ(at(0, 0), 0xFF0A0000u) << "red dimmed to 10/255 by the brightness of the moment";
}

TEST_F(DrawTargetTest, APictureFreedMidPassStillShowsInTheDeferredResult) {
    // Not handed to keep, because the test frees this picture itself. The expected pixels have to
    // be made first, while the handle is still good.
    const platform::ImageHandle doomed = drawtest::imageOf(2, 2, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF102030u});
    const std::vector<std::uint32_t> expected = drawnAtOnce(doomed);
    platform::beginFrame(DrawTarget::Deferred);
    drawMixture(doomed);
    platform::freeImage(doomed);
    // One more draw after the freeing, on a spot where the mixture has only backdrop, to show that
    // the pass goes on as usual.
    platform::drawBox(600, 400, 610, 410, platform::makeColor(1, 2, 3), true);
    std::vector<std::uint32_t> withBox = expected;
    // The right and bottom edges of a box are not drawn: 600 to 610 by 400 to 410 fills columns
    // 600 to 609 and rows 400 to 409, 100 pixels.
    for (int y = 400; y < 410; ++y)
        for (int x = 600; x < 610; ++x) withBox[std::size_t(y) * 640 + std::size_t(x)] = platform::makeColor(1, 2, 3);
    EXPECT_EQ(platform::screen().pixels, withBox);
}

TEST_F(DrawTargetTest, ACaptureInADeferredPassTakesTheFullPicture) {
    const platform::ImageHandle captured = keep(platform::makeImage(640, 480));
    const std::vector<std::uint32_t> expected = drawnAtOnce(sprite_);
    platform::beginFrame(DrawTarget::Deferred);
    drawMixture(sprite_);
    // Nothing has read the screen yet, so the copy itself must carry out the kept draws. The check
    // looks at the image and not the screen, which would set off the drawing too late to prove
    // anything.
    platform::copyScreenToImage(0, 0, 640, 480, captured);
    EXPECT_EQ(platform::imageSurface(captured)->pixels, expected);
}

TEST_F(DrawTargetTest, DeferredDrawingNotReadIsDroppedAtTheEndOfThePass) {
    drawtest::fillScreen(0xFF112233u);
    platform::beginFrame(DrawTarget::Deferred);
    drawMixture(sprite_);
    platform::endFrame();
    // Counted only after endFrame; a read inside the pass would have carried the mixture out and
    // covered the old colour.
    EXPECT_EQ(drawtest::countPixels(0xFF112233u), 640 * 480) << "the last shown picture stays";
    EXPECT_EQ(platform::drawTarget(), DrawTarget::Screen);
}

TEST_F(DrawTargetTest, ClearingInADeferredPassForgetsWhatCameBefore) {
    platform::beginFrame(DrawTarget::Deferred);
    platform::drawGraph(0, 0, backdrop_, false);
    platform::clearScreen();
    // From 5 to 6 is a single pixel, hence all but one of the screen's 307200 pixels are black. A
    // backdrop that outlived the clear would leave none.
    platform::drawBox(5, 5, 6, 6, platform::makeColor(255, 255, 255), true);
    EXPECT_EQ(at(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(drawtest::countPixels(0xFF000000u), 640 * 480 - 1);
}

TEST_F(DrawTargetTest, APassNobodyLooksAtLeavesEveryPixelAlone) {
    drawtest::fillScreen(0xFF445566u);
    // Filled with blue beforehand, so that a capture that did go through would show as the
    // screen's 0xFF445566 in the first pixel.
    const platform::ImageHandle captured = keep(drawtest::solidImage(640, 480, 0xFF0000FFu));
    platform::beginFrame(DrawTarget::Nowhere);
    drawMixture(sprite_);
    // Clearing counts as drawing too: in this pass it must not blacken the screen.
    platform::clearScreen();
    platform::copyScreenToImage(0, 0, 640, 480, captured);
    EXPECT_EQ(drawtest::countPixels(0xFF445566u), 640 * 480);
    EXPECT_EQ(platform::imageSurface(captured)->pixels[0], 0xFF0000FFu) << "nothing worth capturing";
}

TEST_F(DrawTargetTest, AScreenPassStartsFromABlackScreen) {
    drawtest::fillScreen(0xFF445566u);
    platform::beginFrame(DrawTarget::Screen);
    EXPECT_EQ(drawtest::countPixels(0xFF000000u), 640 * 480);
}

// A pass the frame skip leaves unshown draws over the last picture, drawn at
// once or kept for later alike: a capture in it sees the same either way.
TEST_F(DrawTargetTest, AnUnshownPassDrawsOverTheScreenAsItStands) {
    const platform::ImageHandle half = keep(drawtest::solidImage(4, 4, 0x80FFFFFFu));
    std::vector<std::uint32_t> results[2];
    const DrawTarget targets[2] = {DrawTarget::Screen, DrawTarget::Deferred};
    for (int k = 0; k < 2; ++k) {
        // Filled anew for each target; otherwise the second round would blend over the square the
        // first one drew.
        drawtest::fillScreen(0xFF204080u);
        platform::beginFrame(targets[k], platform::FrameStart::AsItStands);
        platform::setDrawBlendMode(BlendMode::Alpha, 255);
        platform::drawGraph(10, 10, half, true);
        // Read before endFrame, which would drop the deferred draw.
        results[k] = platform::screen().pixels;
        platform::endFrame();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0][0], 0xFF204080u) << "the old picture stays around the drawing";
    // Alpha 0x80 takes each channel halfway to 255, rounded down: 32 becomes 143, 64 becomes 159
    // and 128 becomes 191, or 8F, 9F and BF.
    EXPECT_EQ(results[0][10 * 640 + 10], 0xFF8F9FBFu) << "white at half over the old picture";
}

// Text kept for later survives its font and the glyph cache moving on.
TEST_F(DrawTargetTest, DeferredTextOutlivesItsFontAndTheGlyphCache) {
    ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
    const std::string text = platform::utf8ToSjis("掃除 Score 42");
    platform::FontHandle font = platform::createFont(20, 2);
    ASSERT_NE(font, platform::kInvalidHandle);
    platform::beginFrame(DrawTarget::Screen);
    platform::drawString(30, 40, text, platform::makeColor(250, 200, 100), font);
    const std::vector<std::uint32_t> expected = platform::screen().pixels;
    platform::endFrame();
    platform::deleteFont(font);

    // Made again with the same size and thickness arguments, so both passes draw the same glyphs.
    font = platform::createFont(20, 2);
    platform::beginFrame(DrawTarget::Deferred);
    platform::drawString(30, 40, text, platform::makeColor(250, 200, 100), font);
    // Deleted while its string is still waiting to be drawn, and other text follows in a different
    // font before the screen is read.
    platform::deleteFont(font);
    const platform::FontHandle other = platform::createFont(12, 1);
    for (int i = 0; i < 200; ++i) platform::drawString(0, 470, std::to_string(i), platform::makeColor(0, 0, 0), other);
    platform::deleteFont(other);
    std::vector<std::uint32_t> pixels = platform::screen().pixels;
    // Rows 460 to 479, where the digits went, are taken from the expected picture, leaving rows 0
    // to 459 with the text at y 40 to be compared.
    for (std::size_t i = std::size_t(460) * 640; i < pixels.size(); ++i) pixels[i] = expected[i];  // the black digits
    EXPECT_EQ(pixels, expected);
}

}  // namespace
