// The renderer's row kernels against the plain per-pixel arithmetic they
// replace (PixelOp): the division tricks over their whole range, every span
// kind on random rows, and whole sprites drawn by their alpha runs (plain,
// mirrored, upside down, clipped, cut from a sheet) in every blend mode,
// parameter edge and brightness.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "draw_fixture.h"
#include "platform/blend.h"

namespace {

using platform::BlendMode;

TEST(BlendKernel, DivisionBy255WithoutDividingIsExactOverItsRange) {
    for (std::uint32_t x = 0; x <= 255u * 255u; ++x) ASSERT_EQ(platform::blend::divideBy255(x), x / 255) << x;
}

TEST(BlendKernel, DivisionBy65025WithoutDividingIsExactOverItsRange) {
    for (std::uint32_t y = 0; y <= 255u * 65025u; ++y) ASSERT_EQ(platform::blend::divideBy65025(y), y / 65025) << y;
}

struct Setting {
    BlendMode mode;
    int param;
    int bright[3];
};

// Every mode with the parameters whose handling differs (0, 1, 254, 255 and
// two in between), at full and at reduced brightness.
std::vector<Setting> allSettings() {
    std::vector<Setting> settings;
    for (const BlendMode mode : {BlendMode::None, BlendMode::Alpha, BlendMode::Add, BlendMode::Sub})
        for (const int param : {0, 1, 77, 128, 254, 255})
            for (const auto& bright : {std::array<int, 3>{255, 255, 255}, std::array<int, 3>{200, 31, 254}})
                settings.push_back({mode, param, {bright[0], bright[1], bright[2]}});
    return settings;
}

std::string describe(const Setting& s, bool trans) {
    return "mode " + std::to_string(int(s.mode)) + " param " + std::to_string(s.param) + " bright " +
           std::to_string(s.bright[1]) + (trans ? " trans" : " opaque");
}

void apply(const Setting& s) {
    platform::setDrawBlendMode(s.mode, s.param);
    platform::setDrawBright(s.bright[0], s.bright[1], s.bright[2]);
}

// The reference: one PixelOp call per pixel, with the current settings.
void referenceBlend(std::uint32_t* dst, const std::uint32_t* src, int n, bool trans) {
    platform::blend::dispatch(trans, [&](auto op) {
        for (int i = 0; i < n; ++i) op(dst[i], src[i]);
    });
}

// Source pixels with runs of alpha 0, runs of 255 and partial values, as
// sprites have them; screen pixels anything opaque.
std::vector<std::uint32_t> spriteRow(std::mt19937& random, int n) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
    for (int i = 0; i < n;) {
        const int run = 1 + int(random() % 9), kind = int(random() % 3);
        for (int k = 0; k < run && i < n; ++k, ++i) {
            const std::uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : 1u + random() % 254u;
            row[std::size_t(i)] = alpha << 24 | (random() & 0x00FFFFFFu);
        }
    }
    return row;
}

class KernelTest : public drawtest::DrawTest {};

TEST_F(KernelTest, SpansMatchThePixelArithmeticInEverySetting) {
    std::mt19937 random(7);
    for (const Setting& setting : allSettings()) {
        for (const bool trans : {false, true}) {
            apply(setting);
            for (const int n : {1, 3, 8, 17, 64, 640}) {
                const std::vector<std::uint32_t> src = spriteRow(random, n);
                std::vector<std::uint32_t> expected(static_cast<std::size_t>(n)), actual;
                for (auto& pixel : expected) pixel = 0xFF000000u | (random() & 0x00FFFFFFu);
                actual = expected;
                referenceBlend(expected.data(), src.data(), n, trans);
                platform::blend::blendSpan(actual.data(), src.data(), n, platform::blend::spanBlend(trans));
                ASSERT_EQ(actual, expected) << describe(setting, trans) << " n " << n;
            }
        }
    }
}

// A sheet of 3 x 2 cells of 23 x 19 pixels with soft, keyed and empty parts.
platform::Surface sheetPixels(std::mt19937& random) {
    platform::Surface sheet;
    sheet.width = 69;
    sheet.height = 38;
    for (int y = 0; y < sheet.height; ++y) {
        const std::vector<std::uint32_t> row = spriteRow(random, sheet.width);
        sheet.pixels.insert(sheet.pixels.end(), row.begin(), row.end());
    }
    return sheet;
}

struct Placement {
    int x, y;           // top-left on screen
    int srcX, srcY, w, h;
    bool turn;
};

TEST_F(KernelTest, SpritesDrawnByTheirRunsMatchThePixelArithmetic) {
    std::mt19937 random(11);
    const platform::Surface sheet = sheetPixels(random);
    const platform::ImageHandle image = keep(platform::makeImageFrom(sheet));
    const Placement placements[] = {
        {100, 100, 0, 0, 69, 38, false},   {200, 150, 0, 0, 69, 38, true},  {-10, -7, 23, 19, 23, 19, false},
        {630, 470, 46, 0, 23, 19, true},   {300, 300, 23, 0, 23, 19, true}, {5, 400, 0, 19, 69, 19, false},
    };
    std::vector<std::uint32_t> screen(640u * 480u);
    for (auto& pixel : screen) pixel = 0xFF000000u | (random() & 0x00FFFFFFu);
    for (const Setting& setting : allSettings()) {
        for (const bool trans : {false, true}) {
            for (const Placement& p : placements) {
                platform::screen().pixels = screen;
                apply(setting);
                platform::drawRectGraph(p.x, p.y, p.srcX, p.srcY, p.w, p.h, image, trans, p.turn);
                // The reference, pixel by pixel, straight from the sheet.
                std::vector<std::uint32_t> expected = screen;
                for (int j = 0; j < p.h; ++j) {
                    for (int i = 0; i < p.w; ++i) {
                        const int x = p.x + i, y = p.y + j;
                        if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
                        const int column = p.srcX + (p.turn ? p.w - 1 - i : i);
                        referenceBlend(&expected[std::size_t(y) * 640 + std::size_t(x)],
                                       &sheet.pixels[std::size_t(p.srcY + j) * 69 + std::size_t(column)], 1, trans);
                    }
                }
                ASSERT_TRUE(platform::screen().pixels == expected)
                    << describe(setting, trans) << " at " << p.x << "," << p.y << (p.turn ? " turned" : "");
            }
        }
    }
}

// Drawn upside down (a reversed destination rectangle), a picture's runs are
// walked from its bottom row up.
TEST_F(KernelTest, APictureUpsideDownByItsRunsMatchesThePixelArithmetic) {
    std::mt19937 random(13);
    const platform::Surface sheet = sheetPixels(random);
    const platform::ImageHandle image = keep(platform::makeImageFrom(sheet));
    apply({BlendMode::Alpha, 200, {255, 255, 255}});
    drawtest::fillScreen(0xFF336699u);
    platform::drawExtendGraph(50, 80 + 38, 50 + 69, 80, image, true);
    for (int j = 0; j < 38; ++j) {
        for (int i = 0; i < 69; ++i) {
            std::uint32_t expected = 0xFF336699u;
            referenceBlend(&expected, &sheet.pixels[std::size_t(37 - j) * 69 + std::size_t(i)], 1, true);
            ASSERT_EQ(drawtest::at(50 + i, 80 + j), expected) << i << "," << j;
        }
    }
}

}  // namespace
