// DrawTextCentered: the formatted text drawn with the default font, centred
// across the window or across the play area.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/menu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "support/test_support.h"

namespace {

class DrawTextCenteredTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::clearScreen();
    }
    void TearDown() override { platform::clearScreen(); }

    // The screen after drawing the plain text with its left edge at x.
    static std::vector<std::uint32_t> drawnAt(int x, int y, const std::string& text, platform::Color colour) {
        platform::clearScreen();
        platform::drawString(x, y, text, colour, frontend::kDefaultFont);
        std::vector<std::uint32_t> pixels = platform::screen().pixels;
        platform::clearScreen();
        return pixels;
    }
};

TEST_F(DrawTextCenteredTest, CentresTheFormattedTextAcrossTheWindow) {
    const std::string text = "STAGE 03  00012345";
    const int width = platform::drawStringWidth(text, frontend::kDefaultFont);
    ASSERT_GT(width, 0);
    const auto expected = drawnAt((640 - width) / 2, 100, text, frontend::kYellow);
    DrawTextCentered(100, frontend::kYellow, false, "STAGE %02d  %08d", 3, 12345);
    EXPECT_TRUE(platform::screen().pixels == expected);
}

TEST_F(DrawTextCenteredTest, NarrowCentresAcrossThePlayArea) {
    const std::string text = "Game Over";
    const int width = platform::drawStringWidth(text, frontend::kDefaultFont);
    const auto expected = drawnAt((480 - width) / 2, 220, text, frontend::kWhite);
    DrawTextCentered(220, frontend::kWhite, true, "%s", text.c_str());
    EXPECT_TRUE(platform::screen().pixels == expected);
    const auto wide = drawnAt((640 - width) / 2, 220, text, frontend::kWhite);
    EXPECT_FALSE(expected == wide) << "the two areas must give different positions";
}

TEST_F(DrawTextCenteredTest, TextWiderThanTheAreaStartsLeftOfItsEdge) {
    // The start goes below zero; the text is clipped at the window edge, not moved.
    const std::string text(70, 'W');
    const int width = platform::drawStringWidth(text, frontend::kDefaultFont);
    ASSERT_GT(width, 480);
    const auto expected = drawnAt((480 - width) / 2, 10, text, frontend::kWhite);
    DrawTextCentered(10, frontend::kWhite, true, "%s", text.c_str());
    EXPECT_TRUE(platform::screen().pixels == expected);
}

}  // namespace
