// The image table. Handles are never reused: a handle freed in the middle of
// a frame can never start pointing at another picture.
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/draw_internal.h"
#include "platform/file.h"
#include "platform/internal.h"
#include "platform/media_header.h"
#include "platform/system.h"
#include "platform/text.h"

namespace platform {
namespace {

struct ColorKey {
    bool active = false;
    std::uint32_t rgb = 0;
};
ColorKey colorKey;

// Slot 0 stays empty so that a zero-initialised handle field draws nothing.
std::vector<std::unique_ptr<Surface>> images(1);

// Headless, a picture gets its size from its file's header at once and its
// pixels only when something first reads them: a run nobody watches (the
// replay verifier, most tests) never decodes its pictures. These are the
// pictures still waiting, by handle.
struct Pending {
    std::string sjisPath;
    ColorKey key;
};
std::vector<std::unique_ptr<Pending>> pending;

ImageHandle store(Surface surface) {
    images.push_back(std::make_unique<Surface>(std::move(surface)));
    return ImageHandle(images.size() - 1);
}

// Reads the pixels of a decoded picture whose channels are whole bytes (3 or 4
// bytes a pixel, no palette, no colour key) straight into our layout; the
// exact values a conversion to ARGB8888 gives, without its extra copy of the
// picture, which made loading the game's pictures at start-up twice as slow.
bool readWholeByteChannels(const SDL_Surface& loaded, Surface& out) {
    const SDL_PixelFormat& f = *loaded.format;
    const int bytes = f.BytesPerPixel;
    if (f.palette || (bytes != 3 && bytes != 4) || f.Rloss || f.Gloss || f.Bloss || (f.Amask && f.Aloss) ||
        SDL_HasColorKey(const_cast<SDL_Surface*>(&loaded)))
        return false;
    out.width = loaded.w;
    out.height = loaded.h;
    out.pixels.resize(std::size_t(loaded.w) * std::size_t(loaded.h));
    for (int y = 0; y < loaded.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(loaded.pixels) + std::size_t(y) * std::size_t(loaded.pitch);
        std::uint32_t* target = out.row(y);
        for (int x = 0; x < loaded.w; ++x) {
            const std::uint8_t* p = row + std::size_t(x) * std::size_t(bytes);
            std::uint32_t value = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
            if (bytes == 4) value |= std::uint32_t(p[3]) << 24;
            const std::uint32_t a = f.Amask ? (value & f.Amask) >> f.Ashift : 255u;
            target[x] = a << 24 | ((value & f.Rmask) >> f.Rshift) << 16 | ((value & f.Gmask) >> f.Gshift) << 8 |
                        ((value & f.Bmask) >> f.Bshift);
        }
    }
    return true;
}

// Any other picture goes through SDL's own conversion to ARGB8888.
bool readConverted(SDL_Surface* loaded, Surface& out) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                    std::size_t(y) * std::size_t(argb->pitch));
        std::copy(source, source + argb->w, out.row(y));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

// One line in the log for a picture that will draw nothing.
void logUnreadable(const std::string& sjisPath, const char* why) {
    logLine(utf8ToSjis("画像ファイルを読み込めません（") + utf8ToSjis(why) + utf8ToSjis("）: ") + sjisPath);
}

// Decodes a PNG or BMP file into our ARGB layout, with the colour key
// turned into alpha 0 and opaque alpha for pictures that carry none. The
// size the header claims is checked before SDL_image allocates a pixel, and
// the decoded picture must be that size.
std::optional<Surface> decode(const std::string& sjisPath, const ColorKey& key) {
    std::vector<std::uint8_t> bytes;
    if (!internal::readRegularFile(diskPath(sjisPath), media::kPictureFileLimit, bytes)) {
        if (fileExists(sjisPath)) logUnreadable(sjisPath, "大きすぎるファイル");
        else logUnreadable(sjisPath, "ないか、通常のファイルではありません");
        return std::nullopt;
    }
    const auto header = media::readPictureHeader(bytes);
    if (!header) {
        logUnreadable(sjisPath, "PNGでもBMPでもないか、大きさが範囲外です");
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded || loaded->w != header->width || loaded->h != header->height) {
        if (loaded) SDL_FreeSurface(loaded);
        logUnreadable(sjisPath, "壊れたファイル");
        return std::nullopt;
    }
    const bool hasAlpha = loaded->format->Amask != 0 || SDL_HasColorKey(loaded);
    Surface surface;
    SDL_LockSurface(loaded);
    bool read = readWholeByteChannels(*loaded, surface);
    SDL_UnlockSurface(loaded);
    if (!read) read = readConverted(loaded, surface);
    SDL_FreeSurface(loaded);
    if (!read) return std::nullopt;
    for (std::uint32_t& pixel : surface.pixels) {
        if (!hasAlpha) pixel |= 0xFF000000u;
        if (key.active && (pixel & 0x00FFFFFFu) == key.rgb) pixel &= 0x00FFFFFFu;
    }
    return surface;
}

// The size a picture's header claims, read without decoding (headless
// start-up reads only the first bytes of each picture). nullopt for a file
// that is missing, not a regular file, over the size limit, or whose header
// is not a PNG's or a BMP's within the bounds; such a picture is then
// decoded at once, which refuses it with its log line.
std::optional<std::pair<int, int>> headerSize(const std::string& sjisPath) {
    std::vector<std::uint8_t> head;
    if (!internal::readRegularFileHead(diskPath(sjisPath), media::kPictureFileLimit, 32, head)) return std::nullopt;
    const auto header = media::readPictureHeader(head);
    if (!header) return std::nullopt;
    return std::make_pair(header->width, header->height);
}

// The pixels of a waiting picture. A file that turns out damaged, or not of
// the size its header gave, leaves the picture transparent: it draws nothing.
void realise(ImageHandle image, Surface& surface) {
    std::unique_ptr<Pending> waiting = std::move(pending[std::size_t(image)]);
    std::optional<Surface> decoded = decode(waiting->sjisPath, waiting->key);
    if (decoded && decoded->width == surface.width && decoded->height == surface.height) surface.pixels = std::move(decoded->pixels);
    else surface.pixels.assign(std::size_t(surface.width) * std::size_t(surface.height), 0u);
}

Surface* storedSurface(ImageHandle image) {
    if (image <= 0 || std::size_t(image) >= images.size()) return nullptr;
    return images[std::size_t(image)].get();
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
    if (internal::headless()) {
        if (const auto size = headerSize(sjisPath)) {
            Surface waiting;
            waiting.width = size->first;
            waiting.height = size->second;
            const ImageHandle image = store(std::move(waiting));
            if (pending.size() <= std::size_t(image)) pending.resize(std::size_t(image) + 1);
            pending[std::size_t(image)] = std::make_unique<Pending>(Pending{sjisPath, colorKey});
            return image;
        }
    }
    auto surface = decode(sjisPath, colorKey);
    if (!surface) return kInvalidHandle;
    return store(std::move(*surface));
}

bool loadDivImage(const std::string& sjisPath, int count, int columns, int w, int h, std::vector<ImageHandle>& out) {
    if (count <= 0 || columns <= 0 || w <= 0 || h <= 0) return false;
    auto surface = decode(sjisPath, colorKey);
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
    const Surface* surface = storedSurface(image);
    if (!surface) return false;
    if (w) *w = surface->width;
    if (h) *h = surface->height;
    return true;
}

// Draws kept for later may still read the picture: they are carried out first.
void freeImage(ImageHandle image) {
    internal::beforeImageChange(storedSurface(image));
    internal::forgetAlphaRuns(image);
    if (image > 0 && std::size_t(image) < images.size()) images[std::size_t(image)].reset();
    if (image > 0 && std::size_t(image) < pending.size()) pending[std::size_t(image)].reset();
}

void freeAllImages() {
    internal::beforeImageChange(nullptr);
    internal::forgetAllAlphaRuns();
    for (auto& slot : images) slot.reset();
    pending.clear();
}

const Surface* imageSurface(ImageHandle image) {
    Surface* surface = storedSurface(image);
    if (surface && std::size_t(image) < pending.size() && pending[std::size_t(image)]) realise(image, *surface);
    return surface;
}

Surface* internal::editImage(ImageHandle image) {
    if (!imageSurface(image)) return nullptr;
    forgetAlphaRuns(image);
    return storedSurface(image);
}

bool imageFileExists(const std::string& sjisPath) { return fileExists(sjisPath); }

}  // namespace platform
