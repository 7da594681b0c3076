// The side panel's captions in the shipped digit font: the panel shows each
// caption row as 100 x 20 pixels, so every word must lie wholly inside that
// (descenders included), and the two captions that share their line with
// the value digits must end before the digits begin.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

class HudCaptions : public ::testing::Test {
protected:
    HudCaptions() {
        platform::setTransColor(0, 255, 0);  // the font's key, as the game loads it
        font_ = platform::loadImage(platform::utf8ToSjis((testsupport::dataDir() / "img/font.bmp").string()));
        platform::clearTransColor();
    }
    ~HudCaptions() override { platform::freeImage(font_); }

    // Visible (not keyed) pixels of the font in the rectangle [x0, x1) x [y0, y1)
    // (the picture may end inside the last caption's row).
    int visible(int x0, int y0, int x1, int y1) const {
        const platform::Surface* surface = platform::imageSurface(font_);
        int n = 0;
        for (int y = y0; y < y1 && y < surface->height; ++y)
            for (int x = x0; x < x1; ++x) n += (surface->row(y)[x] >> 24) != 0;
        return n;
    }
    int font_ = -1;
};

constexpr int kRowHeight = 25, kShownHeight = 20, kCaptionWidth = 100;
constexpr int kFirstCaptionRow = 6, kLastCaptionRow = 13;

TEST_F(HudCaptions, EveryCaptionLiesInsideTheTwentyPixelsThePanelShows) {
    ASSERT_NE(platform::imageSurface(font_), nullptr);
    for (int row = kFirstCaptionRow; row <= kLastCaptionRow; ++row) {
        const int top = kRowHeight * row;
        EXPECT_GT(visible(0, top, kCaptionWidth, top + kShownHeight), 30) << "row " << row << " holds a word";
        EXPECT_EQ(visible(0, top + kShownHeight, kCaptionWidth, top + kRowHeight), 0)
            << "row " << row << " is cut off at the bottom of the panel's 20 pixels";
    }
}

TEST_F(HudCaptions, TheCaptionsBesideTheirDigitsEndBeforeTheDigits) {
    // Caption x 487, digits from x 530: 43 pixels.
    for (int row : {10, 11}) {
        const int top = kRowHeight * row;
        EXPECT_EQ(visible(43, top, kCaptionWidth, top + kRowHeight), 0) << "row " << row;
    }
}

}  // namespace
