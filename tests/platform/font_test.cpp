/*
 * Draws text with the game's own font file and judges it by the pixels on the screen. The fixture
 * registers the face, makes one font from it and clears the screen to black, so whatever is not
 * black afterwards came from the text. The registered face is shared by the whole process, so a
 * test that takes it away puts it back.
 */
#include <gtest/gtest.h>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
        font_ = platform::createFont(24, 3);
        ASSERT_NE(font_, platform::kInvalidHandle);
        // Blend mode and screen outlast a test, so both are reset before drawing.
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::clearScreen();
    }
    void TearDown() override {
        platform::deleteFont(font_);
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
    }
    platform::FontHandle font_ = platform::kInvalidHandle;
};

// The right and bottom edges are left out, so 0, 0, 640, 480 is the whole screen.
int countNonBlack(int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) count += platform::screen().row(y)[x] != 0xFF000000u;
    return count;
}

TEST_F(FontTest, GameFontCoversTheJapaneseTheGameShows) {
    EXPECT_TRUE(platform::fontCoversText(platform::utf8ToSjis("少女祈祷中掃除難易度"), font_));
    EXPECT_TRUE(platform::fontCoversText("Score 0123456789", font_));
}

TEST_F(FontTest, DrawStringPutsTextPixelsOnlyWhereTheTextIs) {
    const std::string text = platform::utf8ToSjis("少女祈祷中");
    const int width = platform::drawStringWidth(text, font_);
    // Five characters must take more than 60 pixels, over half the font's size of 24 for each.
    EXPECT_GT(width, 5 * 12);
    platform::drawString(100, 200, text, platform::makeColor(255, 255, 255), font_);
    EXPECT_GT(countNonBlack(100, 200, 100 + width, 240), 5 * 20);
    // Equal counts mean that no pixel outside the text's box was lit.
    EXPECT_EQ(countNonBlack(0, 0, 640, 480), countNonBlack(100, 200, 100 + width, 240));
}

TEST_F(FontTest, TextTakesTheColourAndTheBlendMode) {
    const std::string text = "HUD";
    platform::drawString(10, 10, text, platform::makeColor(255, 0, 0), font_);
    const platform::Surface& frame = platform::screen();
    // Alpha is the same everywhere and only red is drawn, so the largest number is the brightest
    // pixel.
    const auto brightest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
    EXPECT_EQ(brightest, 0xFFFF0000u);  // full coverage shows the exact colour
    for (const std::uint32_t pixel : frame.pixels) ASSERT_EQ(pixel & 0x0000FFFFu, 0u);

    // Drawn twice additively at half strength: the same cached coverage, doubled.
    platform::clearScreen();
    platform::setDrawBlendMode(platform::BlendMode::Add, 128);
    platform::drawString(10, 10, text, platform::makeColor(0, 200, 0), font_);
    // A copy, since frame refers to the live screen and the second draw changes it.
    const std::vector<std::uint32_t> once = frame.pixels;
    platform::drawString(10, 10, text, platform::makeColor(0, 200, 0), font_);
    for (std::size_t i = 0; i < once.size(); ++i) {
        const std::uint32_t g1 = (once[i] >> 8) & 255, g2 = (frame.pixels[i] >> 8) & 255;
        // At half strength full coverage adds about 100 of the 200 green, and the second draw
        // brings it to about 200. Edge pixels must double just as exactly.
        ASSERT_EQ(g2, std::min(255u, 2 * g1)) << i;
    }
}

TEST_F(FontTest, UnregisteredFaceMakesNoFonts) {
    platform::unregisterFontFile();
    EXPECT_EQ(platform::createFont(16, 1), platform::kInvalidHandle);
    // Registering has to work again after the face was dropped, and a file that is missing must be
    // refused.
    ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
    EXPECT_FALSE(platform::registerFontFile((testsupport::dataDir() / "font" / "nothing.ttf").string()));
}

}  // namespace
