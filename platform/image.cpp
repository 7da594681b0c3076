// The image table. Handles are never reused: a handle freed in the middle of
// a frame can never start pointing at another picture.
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/draw_internal.h"
#include "platform/file.h"

namespace platform {
namespace {

struct ColorKey {
    bool active = false;
    std::uint32_t rgb = 0;
};
ColorKey colorKey;

// Slot 0 stays empty so that a zero-initialised handle field draws nothing.
std::vector<std::unique_ptr<Surface>> images(1);

ImageHandle store(Surface surface) {
    images.push_back(std::make_unique<Surface>(std::move(surface)));
    return ImageHandle(images.size() - 1);
}

// Decodes any file SDL_image knows into our ARGB layout, with the colour key
// turned into alpha 0 and opaque alpha for pictures that carry none.
std::optional<Surface> decode(const std::string& sjisPath) {
    SDL_Surface* loaded = IMG_Load(diskPath(sjisPath).c_str());
    if (!loaded) return std::nullopt;
    const bool hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;

    Surface surface;
    surface.width = argb->w;
    surface.height = argb->h;
    surface.pixels.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                    std::size_t(y) * std::size_t(argb->pitch));
        std::uint32_t* target = surface.row(y);
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t pixel = hasAlpha ? source[x] : (source[x] | 0xFF000000u);
            if (colorKey.active && (pixel & 0x00FFFFFFu) == colorKey.rgb) pixel &= 0x00FFFFFFu;
            target[x] = pixel;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return surface;
}

Surface cut(const Surface& source, int left, int top, int w, int h) {
    Surface tile;
    tile.width = w;
    tile.height = h;
    tile.pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = source.row(top + y) + left;
        std::copy(from, from + w, tile.row(y));
    }
    return tile;
}

}  // namespace

void setTransColor(int r, int g, int b) {
    colorKey.active = true;
    colorKey.rgb = makeColor(r, g, b) & 0x00FFFFFFu;
}

void clearTransColor() { colorKey.active = false; }

ImageHandle loadImage(const std::string& sjisPath) {
    auto surface = decode(sjisPath);
    if (!surface) return kInvalidHandle;
    return store(std::move(*surface));
}

bool loadDivImage(const std::string& sjisPath, int count, int columns, int w, int h, std::vector<ImageHandle>& out) {
    if (count <= 0 || columns <= 0 || w <= 0 || h <= 0) return false;
    auto surface = decode(sjisPath);
    if (!surface) return false;
    const int rows = (count + columns - 1) / columns;
    // Every tile must lie inside the picture, as a damaged sheet would otherwise
    // show garbage silently.
    if (std::min(count, columns) * w > surface->width || rows * h > surface->height) return false;
    out.clear();
    for (int i = 0; i < count; ++i) out.push_back(store(cut(*surface, (i % columns) * w, (i / columns) * h, w, h)));
    return true;
}

ImageHandle makeImage(int w, int h) {
    if (w <= 0 || h <= 0) return kInvalidHandle;
    Surface surface;
    surface.width = w;
    surface.height = h;
    surface.pixels.assign(std::size_t(w) * std::size_t(h), 0u);
    return store(std::move(surface));
}

ImageHandle makeImageFrom(const Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != std::size_t(surface.width) * std::size_t(surface.height))
        return kInvalidHandle;
    return store(surface);
}

bool getImageSize(ImageHandle image, int* w, int* h) {
    const Surface* surface = imageSurface(image);
    if (!surface) return false;
    if (w) *w = surface->width;
    if (h) *h = surface->height;
    return true;
}

// Draws kept for later may still read the picture: they are carried out first.
void freeImage(ImageHandle image) {
    internal::beforeImageChange(imageSurface(image));
    internal::forgetAlphaRuns(image);
    if (image > 0 && std::size_t(image) < images.size()) images[std::size_t(image)].reset();
}

void freeAllImages() {
    internal::beforeImageChange(nullptr);
    internal::forgetAllAlphaRuns();
    for (auto& slot : images) slot.reset();
}

const Surface* imageSurface(ImageHandle image) {
    if (image <= 0 || std::size_t(image) >= images.size()) return nullptr;
    return images[std::size_t(image)].get();
}

Surface* internal::editImage(ImageHandle image) {
    if (image <= 0 || std::size_t(image) >= images.size()) return nullptr;
    forgetAlphaRuns(image);
    return images[std::size_t(image)].get();
}

bool imageFileExists(const std::string& sjisPath) { return fileExists(sjisPath); }

}  // namespace platform
