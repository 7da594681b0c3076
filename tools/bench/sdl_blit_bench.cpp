// Our blitter against the software blitter of the SDL library, on the same
// sprite workloads: the same pixels, the same positions, the same blending,
// into a 640 x 480 ARGB8888 target in main memory on both sides (RLE
// acceleration did not make SDL's alpha blends faster here, so they run
// without). The table at the end of the run gives SDL's time over ours for
// each workload (bench_main.cpp).
//
// One more row is not a duel of blends: colour-keyed sheet cells, which we
// draw by their alpha (0 or 255) as the game does, against SDL's fastest way
// to draw them, a colour key with RLE that copies without blending at all.
//
// SDL rounds its blends its own way, so the pictures agree only to a unit or
// two per channel; the work done per pixel is the same.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"

namespace {

enum class Blend { Alpha, AlphaHalf, Add, Scaled, Keyed, KeyedCopy };

struct Workload {
    const char* name;
    int size;   // sprite width and height
    int count;  // sprites per iteration
    Blend blend;
};

const Workload kWorkloads[] = {
    {"bullets_16px_x1024_alpha", 16, 1024, Blend::Alpha},
    {"sprites_32px_x400_alpha", 32, 400, Blend::Alpha},
    {"sprites_32px_x400_alpha_half", 32, 400, Blend::AlphaHalf},
    {"sprites_48px_x100_additive", 48, 100, Blend::Add},
    {"sprites_32px_to_48px_x200_scaled_alpha", 32, 200, Blend::Scaled},
    {"sheet_cells_32px_x400_keyed_alpha", 32, 400, Blend::Keyed},
    {"sheet_cells_32px_x400_keyed_vs_sdl_rle_copy", 32, 400, Blend::KeyedCopy},
};

constexpr std::uint32_t kKey = 0xFFFF00FFu;  // the colour key SDL's surfaces use for keyed sprites

// A round sprite with a soft rim (alpha sprites), or the same shape with only
// alpha 0 and 255 (sheet cells, colour-keyed).
platform::Surface spritePixels(int size, bool keyed) {
    platform::Surface surface;
    surface.width = surface.height = size;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            int alpha = d < radius - 2 ? 255 : d < radius ? int(255 * (radius - d) / 2) : 0;
            if (keyed) alpha = alpha >= 128 ? 255 : 0;
            const std::uint32_t rgb = std::uint32_t(x * 8 & 255) << 16 | std::uint32_t(y * 8 & 255) << 8 | 0x40u;
            surface.pixels.push_back(std::uint32_t(alpha) << 24 | rgb);
        }
    }
    return surface;
}

int spriteX(int i, int size) { return (i * 37) % (640 - size); }
int spriteY(int i, int size) { return (i * 53) % (480 - size); }

void setOurBlend(Blend blend) {
    switch (blend) {
    case Blend::Alpha:
    case Blend::Scaled: platform::setDrawBlendMode(platform::BlendMode::Alpha, 255); break;
    case Blend::AlphaHalf: platform::setDrawBlendMode(platform::BlendMode::Alpha, 128); break;
    case Blend::Add: platform::setDrawBlendMode(platform::BlendMode::Add, 255); break;
    case Blend::Keyed:
    case Blend::KeyedCopy: platform::setDrawBlendMode(platform::BlendMode::None, 255); break;
    }
}

void oursBlits(benchmark::State& state, const Workload& work) {
    const bool keyed = work.blend == Blend::Keyed || work.blend == Blend::KeyedCopy;
    const platform::ImageHandle sprite = platform::makeImageFrom(spritePixels(work.size, keyed));
    platform::beginFrame(platform::DrawTarget::Screen);
    setOurBlend(work.blend);
    const int drawn = work.blend == Blend::Scaled ? work.size * 3 / 2 : work.size;
    for (auto _ : state) {
        for (int i = 0; i < work.count; ++i) {
            const int x = spriteX(i, drawn), y = spriteY(i, drawn);
            if (work.blend == Blend::Scaled) platform::drawExtendGraph(x, y, x + drawn, y + drawn, sprite, true);
            else platform::drawGraph(x, y, sprite, true);
        }
        benchmark::DoNotOptimize(platform::screen().pixels.data());
    }
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::freeImage(sprite);
}

SDL_Surface* sdlSprite(const Workload& work) {
    const bool copyKeyed = work.blend == Blend::KeyedCopy;
    platform::Surface pixels = spritePixels(work.size, work.blend == Blend::Keyed || copyKeyed);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, work.size, work.size, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < work.size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sprite->pixels) + y * sprite->pitch);
        for (int x = 0; x < work.size; ++x) {
            const std::uint32_t p = pixels.row(y)[x];
            row[x] = copyKeyed ? ((p >> 24) ? (p | 0xFF000000u) : kKey) : p;
        }
    }
    switch (work.blend) {
    case Blend::Alpha:
    case Blend::Scaled:
    case Blend::Keyed: SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND); break;
    case Blend::AlphaHalf:
        SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(sprite, 128);
        break;
    case Blend::Add: SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_ADD); break;
    case Blend::KeyedCopy:
        SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_NONE);
        SDL_SetColorKey(sprite, SDL_TRUE, kKey);
        SDL_SetSurfaceRLE(sprite, 1);
        break;
    }
    return sprite;
}

void sdlBlits(benchmark::State& state, const Workload& work) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, 0xFF000000u);
    SDL_Surface* sprite = sdlSprite(work);
    const int drawn = work.blend == Blend::Scaled ? work.size * 3 / 2 : work.size;
    for (auto _ : state) {
        for (int i = 0; i < work.count; ++i) {
            SDL_Rect to{spriteX(i, drawn), spriteY(i, drawn), drawn, drawn};
            if (work.blend == Blend::Scaled) SDL_BlitScaled(sprite, nullptr, target, &to);
            else SDL_BlitSurface(sprite, nullptr, target, &to);
        }
        benchmark::DoNotOptimize(target->pixels);
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
}

// Registered as "Blit/ours/<workload>" and "Blit/sdl/<workload>"; the ratio
// table pairs them by workload.
const bool registered = [] {
    for (const Workload& work : kWorkloads) {
        benchmark::RegisterBenchmark((std::string("Blit/ours/") + work.name).c_str(), oursBlits, work)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Blit/sdl/") + work.name).c_str(), sdlBlits, work)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
