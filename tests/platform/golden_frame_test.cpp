// Golden frames of the renderer: a few fixed scenes drawn through every
// drawing routine, every blend mode and parameter edge, the draw brightness,
// mirrors, clipping at the screen edges, stretching, rotation, the quad warp,
// triangles, boxes and text, each reduced to one hash of the whole screen.
//
// The hashes were taken from the straightforward per-pixel renderer before any
// of its loops were tuned; a faster renderer must give the very same pixels.
// Should a deliberate change of the picture ever be wanted, the failure
// message prints the new hash to put here, after looking at the screenshot it
// saves under the system temp folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "draw_fixture.h"
#include "platform/font.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

using platform::BlendMode;

std::uint64_t screenHash() {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint32_t pixel : platform::screen().pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(value));
    return text;
}

// An opaque full-screen picture with detail in every channel, so that a wrong
// destination read anywhere changes the hash.
platform::Surface backgroundSurface() {
    platform::Surface surface;
    surface.width = platform::kScreenWidth;
    surface.height = platform::kScreenHeight;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const std::uint32_t r = std::uint32_t(x * 255 / 640), g = std::uint32_t(y * 255 / 480);
            const std::uint32_t b = 96u + (std::uint32_t(x ^ y) & 63u);
            surface.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    }
    return surface;
}

// A round sprite as a PNG with soft edges gives it: opaque inside, every
// partial alpha on the rim (1 and 254 included), nothing outside.
platform::Surface softSprite(int w, int h) {
    platform::Surface surface;
    surface.width = w;
    surface.height = h;
    const double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry);
            std::uint32_t alpha = d < 0.7 ? 255u : d < 1.0 ? std::uint32_t((1.0 - d) / 0.3 * 255.0) : 0u;
            if (x == w / 2 && y == 1) alpha = 1;
            if (x == w / 2 && y == h - 2) alpha = 254;
            const std::uint32_t r = std::uint32_t(x * 255 / w), g = std::uint32_t(y * 255 / h);
            const std::uint32_t b = std::uint32_t((x + y) * 9) & 255u;
            surface.pixels.push_back(alpha << 24 | r << 16 | g << 8 | b);
        }
    }
    return surface;
}

// A colour-keyed sheet as the BMP sheets give it: alpha only 0 or 255, with
// opaque runs, holes and whole transparent rows.
platform::Surface keyedSprite(int w, int h) {
    platform::Surface surface;
    surface.width = w;
    surface.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool hole = (x / 3 + y / 2) % 4 == 0 || y == h / 2;
            const std::uint32_t rgb = (std::uint32_t(x * 17 + y * 3) << 16 & 0xFF0000u) |
                                      (std::uint32_t(255 - y * 9) << 8 & 0xFF00u) | (std::uint32_t(x * y) & 0xFFu);
            surface.pixels.push_back((hole ? 0u : 0xFF000000u) | rgb);
        }
    }
    return surface;
}

class GoldenFrame : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        background_ = keep(platform::makeImageFrom(backgroundSurface()));
        soft_ = keep(platform::makeImageFrom(softSprite(37, 30)));
        keyed_ = keep(platform::makeImageFrom(keyedSprite(29, 34)));
        wide_ = keep(platform::makeImageFrom(softSprite(96, 40)));
        platform::drawGraph(0, 0, background_, false);
    }

    void expectHash(std::uint64_t expected, const char* scene) {
        const std::uint64_t actual = screenHash();
        if (actual == expected) return;
        const auto shot = std::filesystem::temp_directory_path() / (std::string("golden_") + scene + ".bmp");
        platform::saveScreenBmp(0, 0, 640, 480, shot.string());
        ADD_FAILURE() << scene << ": the picture changed; hash " << hex(actual) << ", expected " << hex(expected)
                      << " (screen saved as " << shot.string() << ")";
    }

    platform::ImageHandle background_ = -1, soft_ = -1, keyed_ = -1, wide_ = -1;
};

constexpr BlendMode kModes[] = {BlendMode::None, BlendMode::Alpha, BlendMode::Add, BlendMode::Sub};
constexpr int kParams[] = {0, 1, 77, 128, 254, 255};
struct Bright {
    int r, g, b;
};
constexpr Bright kBrights[] = {{255, 255, 255}, {255, 128, 0}, {10, 200, 254}};

// Plain, mirrored and sub-rectangle blits, with and without transparency, in
// every blend mode, parameter edge and brightness; the grid runs off all four
// screen edges so clipping is part of the picture.
TEST_F(GoldenFrame, BlitsInEveryBlendModeAndBrightness) {
    int cell = 0;
    for (const Bright bright : kBrights) {
        platform::setDrawBright(bright.r, bright.g, bright.b);
        for (const BlendMode mode : kModes) {
            for (const int param : kParams) {
                platform::setDrawBlendMode(mode, param);
                const int x = (cell % 15) * 45 - 20, y = (cell / 15) * 52 - 22;
                const bool trans = cell % 3 != 1;
                switch (cell % 4) {
                case 0: platform::drawGraph(x, y, soft_, trans); break;
                case 1: platform::drawTurnGraph(x, y, keyed_, trans); break;
                case 2: platform::drawRectGraph(x, y, 5, 4, 30, 28, soft_, trans, cell % 8 == 2); break;
                default: platform::drawRectGraph(x, y, -6, 10, 40, 40, keyed_, trans, cell % 8 == 3); break;
                }
                platform::drawGraph(x + 20, y + 26, keyed_, true);
                ++cell;
            }
        }
    }
    expectHash(0x52a189def9418d31ull, "blits");
}

// Stretched blits: enlarged, shrunk, uneven ratios, reversed rectangles that
// mirror, sub-rectangles, partly off screen; then rotated and scaled sprites
// at awkward angles, mirrored, in each blend mode.
TEST_F(GoldenFrame, StretchedAndRotatedSprites) {
    struct Stretch {
        int x1, y1, x2, y2;
    };
    constexpr Stretch kStretches[] = {{10, 10, 121, 100},  {140, 10, 155, 22},   {170, 80, 130, 10},
                                      {200, 100, 290, 12}, {300, 5, 700, 60},    {-30, 110, 50, 230},
                                      {60, 120, 61, 200},  {80, 130, 260, 131},  {600, 400, 700, 520}};
    int i = 0;
    for (const Stretch s : kStretches) {
        platform::setDrawBlendMode(kModes[i % 4], 90 + 40 * (i % 5));
        if (i % 2 == 0) platform::drawExtendGraph(s.x1, s.y1, s.x2, s.y2, i % 3 ? soft_ : keyed_, i % 4 != 3);
        else platform::drawRectExtendGraph(s.x1, s.y1, s.x2, s.y2, 3, 2, 25, 22, keyed_, true);
        ++i;
    }
    constexpr double kAngles[] = {0.0, 0.3, 1.5707963267948966, 3.141592653589793, 2.5, -1.0, 0.7853981633974483};
    constexpr double kScales[] = {1.0, 0.5, 1.7, 3.0, 0.25};
    i = 0;
    for (const double angle : kAngles) {
        for (const double scale : kScales) {
            platform::setDrawBlendMode(kModes[i % 4], 255 - 37 * (i % 6));
            platform::setDrawBright(255, 255 - 30 * (i % 3), 255);
            const double cx = 30 + (i % 9) * 72 + 0.37 * (i % 5), cy = 250 + (i / 9) * 60 + 0.5 * (i % 2);
            if (i % 3 == 0) platform::drawRectRotaGraph(cx, cy, 2, 3, 30, 25, scale, angle, soft_, true, i % 2 == 1);
            else platform::drawRotaGraph(cx, cy, scale, angle, i % 2 ? keyed_ : wide_, i % 5 != 4, i % 4 == 1);
            ++i;
        }
    }
    platform::setDrawBright(255, 255, 255);
    platform::setDrawBlendMode(BlendMode::Alpha, 200);
    platform::drawRotaGraph(630, 470, 2.2, 0.9, wide_, true, false);  // clipped at the corner
    expectHash(0xb635ffcdaa75a972ull, "stretch_rotate");
}

// The free-quadrilateral warp (trapezoids, a bow-tie, a parallelogram, one
// reaching off screen) and textured triangles, as lasers and the quad draw use them.
TEST_F(GoldenFrame, QuadWarpAndTriangles) {
    struct QuadCase {
        double x[4], y[4];
    };
    const QuadCase kQuads[] = {
        {{20, 140, 120, 40}, {20, 30, 110, 100}},
        {{160, 300, 280, 180}, {15, 15, 120, 90}},
        {{320, 420, 330, 410}, {10, 120, 10.5, 118}},
        {{450, 600, 640, 490}, {40, 10.25, 100, 140.75}},
        {{-40, 90, 110, -10}, {150, 170, 260, 230}},
        {{130, 250.5, 240, 120}, {180, 180, 300, 300}},
    };
    int i = 0;
    for (const QuadCase& q : kQuads) {
        platform::setDrawBlendMode(kModes[i % 4], 160 + 19 * i);
        platform::drawModiGraph(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3],
                                i % 2 ? wide_ : keyed_, i != 3);
        ++i;
    }
    for (int k = 0; k < 8; ++k) {
        const double x = 300 + 40 * (k % 4), y = 250 + 100 * (k / 4), s = 45 + 3 * k, skew = k * 1.75;
        const platform::Vertex quad[6] = {{x, y, 0, 0},         {x + s, y + skew, 1, 0}, {x + s, y + s, 1, 1},
                                          {x + s, y + s, 1, 1}, {x - skew, y + s, 0, 1}, {x, y, 0, 0}};
        platform::setDrawBlendMode(kModes[k % 4], 255 - 20 * k);
        platform::setDrawBright(255 - 25 * k, 255, 200);
        platform::drawTriangles(quad, 2, k % 2 ? soft_ : wide_, k != 5);
    }
    platform::setDrawBright(255, 255, 255);
    const platform::Vertex fan[3] = {{600, 300, 0.1, 0.9}, {500, 470, 0.9, 0.2}, {660, 490, 0.5, 0.5}};
    platform::drawTriangles(fan, 1, keyed_, true);
    expectHash(0x0767e3ca2ef849a5ull, "warp_triangles");
}

// Filled and outlined boxes, and text in the game's font: Latin and Japanese,
// in colour, in each blend mode, dimmed by the brightness and cut at the edges.
TEST_F(GoldenFrame, BoxesAndText) {
    ASSERT_TRUE(platform::registerFontFile((testsupport::dataDir() / "font" / "RinxFontM.TTF").string()));
    const platform::FontHandle small = platform::createFont(16, 2), large = platform::createFont(28, 3);
    ASSERT_NE(small, platform::kInvalidHandle);
    ASSERT_NE(large, platform::kInvalidHandle);
    for (int k = 0; k < 12; ++k) {
        platform::setDrawBlendMode(kModes[k % 4], 64 + 16 * k);
        const int x = -10 + 55 * k, y = 5 + 13 * (k % 5);
        platform::drawBox(x, y, x + 70, y + 45, platform::makeColor(40 * k, 255 - 20 * k, 128), k % 3 != 0);
    }
    const std::string lines[] = {"Score 0001234560", platform::utf8ToSjis("少女祈祷中 掃除難易度"),
                                 "HiScore 9876543210 !?#%", platform::utf8ToSjis("ケスマル　ver1.10")};
    for (int k = 0; k < 16; ++k) {
        platform::setDrawBlendMode(kModes[k % 4], 255 - 11 * k);
        platform::setDrawBright(255, 255 - 12 * k, 255 - 5 * k);
        const platform::Color colour = platform::makeColor(255 - 13 * k, 60 + 12 * k, (k * 71) & 255);
        platform::drawString(-25 + (k % 3) * 230, 90 + 24 * k, lines[k % 4], colour, k % 2 ? large : small);
    }
    platform::setDrawBright(255, 255, 255);
    platform::deleteFont(small);
    platform::deleteFont(large);
    expectHash(0x212509540a16d5eaull, "boxes_text");
}

}  // namespace
