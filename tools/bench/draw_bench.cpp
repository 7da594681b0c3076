// Frame-sized drawing workloads of the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

namespace {

// A sprite with a soft round edge: opaque middle, partial and zero alpha outside.
platform::ImageHandle makeSprite(int size) {
    platform::Surface surface;
    surface.width = surface.height = size;
    // Distances are measured from pixel centres, hence the + 0.5 below, so the disc comes out
    // symmetric for even sizes.
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            // The rim is two pixels wide and fades linearly. With size 32 the radius is 16: a
            // pixel at distance 13 is opaque, one at 15 gets 255 * 1 / 2 = 127, and the corners
            // get 0.
            const int alpha = d < radius - 2 ? 255 : d < radius ? int(255 * (radius - d) / 2) : 0;
            surface.pixels.push_back(std::uint32_t(alpha) << 24 | std::uint32_t(x * 8 & 255) << 16 | std::uint32_t(y * 8 & 255) << 8 | 0x40u);
        }
    }
    return platform::makeImageFrom(surface);
}

platform::ImageHandle makeBackground() {
    platform::Surface surface;
    surface.width = 640;
    surface.height = 480;
    // The unsigned product wraps at 32 bits and the shift keeps its top 24 bits as colour, leaving
    // the alpha byte free for 0xFF. For i = 1 the product is 0x9E3779B1, so the pixel is
    // 0xFF9E3779.
    for (int i = 0; i < 640 * 480; ++i) surface.pixels.push_back(0xFF000000u | std::uint32_t(i * 2654435761u >> 8));
    return platform::makeImageFrom(surface);
}

void BM_FullScreenBackground(benchmark::State& state) {
    const auto background = makeBackground();
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    for (auto _ : state) {
        platform::drawGraph(0, 0, background, false);
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so each call frees the image it made.
    platform::freeImage(background);
}
BENCHMARK(BM_FullScreenBackground);

void BM_AlphaSprites400(benchmark::State& state) {
    const auto sprite = makeSprite(32);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 255);
    for (auto _ : state) {
        // Positions depend on i alone, so every iteration repeats the same work. Since 37 and 610
        // share no factor, no two of the 400 sprites get the same x.
        for (int i = 0; i < 400; ++i) platform::drawGraph((i * 37) % 610, (i * 53) % 450, sprite, true);
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    // The blend mode outlives this function, so it is put back for whichever benchmark runs next.
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::freeImage(sprite);
}
BENCHMARK(BM_AlphaSprites400);

void BM_RotatedSprites200(benchmark::State& state) {
    const auto sprite = makeSprite(24);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 255);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            platform::drawRotaGraph((i * 37) % 620 + 10, (i * 53) % 460 + 10, 1.0, i * 0.1, sprite, true, false);
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::freeImage(sprite);
}
BENCHMARK(BM_RotatedSprites200);

void BM_AdditiveSprites100(benchmark::State& state) {
    const auto sprite = makeSprite(48);
    platform::setDrawBlendMode(platform::BlendMode::Add, 192);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) platform::drawGraph((i * 37) % 590, (i * 53) % 430, sprite, true);
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::freeImage(sprite);
}
BENCHMARK(BM_AdditiveSprites100);

void BM_TriangleQuads100(benchmark::State& state) {
    const auto sprite = makeSprite(32);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 255);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // The skew runs from 0 to 6, so every seventh quad is a plain square. For i = 8 the
            // corners are (296, 4), (336, 5), (336, 44) and (295, 44).
            const double x = (i * 37) % 580, y = (i * 53) % 420, s = 40, skew = i % 7;
            const platform::Vertex v[6] = {{x, y, 0, 0},         {x + s, y + skew, 1, 0}, {x + s, y + s, 1, 1},
                                           {x, y, 0, 0},         {x + s, y + s, 1, 1},   {x - skew, y + s, 0, 1}};
            // Six vertices make two triangles, which share the diagonal from top left to bottom
            // right.
            platform::drawTriangles(v, 2, sprite, true);
        }
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::freeImage(sprite);
}
BENCHMARK(BM_TriangleQuads100);

// No blend mode is set here: the text is drawn with the current one, which the benchmarks above
// leave at None, 255.
void BM_HudLine(benchmark::State& state) {
    if (!platform::registerFontFile(std::string(KESMARU_SOURCE_DIR) + "/data/font/RinxFontM.TTF")) {
        state.SkipWithError("game font missing");
        return;
    }
    // The font is created before the loop so that its creation is not timed.
    const auto font = platform::createFont(16, 2);
    const std::string line = "Score 0001234560  HiScore 0009876540";
    for (auto _ : state) {
        platform::drawString(490, 40, line, platform::makeColor(255, 255, 255), font);
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    platform::deleteFont(font);
}
BENCHMARK(BM_HudLine);

}  // namespace


