// TTF text through SDL_ttf. Rendered strings are kept as coverage maps in a
// small least-recently-used cache, so the HUD's per-frame text costs a blit.
#include "platform/font.h"

#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "platform/blend.h"
#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/file.h"
#include "platform/internal.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr int kDefaultSizePx = 16;
constexpr std::size_t kCacheEntries = 96;

using internal::Coverage;

struct CacheEntry {
    FontHandle font;
    std::string text;
    std::shared_ptr<const Coverage> coverage;  // shared with draws kept for later
};

// A font file over this is not one of ours (the shipped face is 4 MiB).
constexpr std::size_t kFontFileLimit = 64u * 1024u * 1024u;

struct FontState {
    bool ttfReady = false;
    // The registered face's file, read once through the readers' checks; every
    // size is opened from these bytes, so no handle ever reads the file again.
    std::shared_ptr<const std::vector<std::uint8_t>> face;
    bool registered = false;
    std::vector<TTF_Font*> fonts{nullptr};  // slot 0 unused; handles are never reused
    // The face bytes each handle was opened from: SDL_ttf reads them as it
    // draws, so they live as long as the handle, even when a later start
    // registers the face anew (a test plays several runs in one process).
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> fontFaces{nullptr};
    FontHandle defaultFont = kInvalidHandle;
    std::list<CacheEntry> cache;            // most recently used first
};
FontState state;

bool ensureTtf() {
    if (!state.ttfReady) state.ttfReady = TTF_Init() == 0;
    return state.ttfReady;
}

TTF_Font* fontOf(FontHandle font) {
    if (font == kInvalidHandle) {
        if (state.defaultFont == kInvalidHandle) state.defaultFont = createFont(kDefaultSizePx, 0);
        font = state.defaultFont;
    }
    if (font <= 0 || std::size_t(font) >= state.fonts.size()) return nullptr;
    return state.fonts[std::size_t(font)];
}

void forgetCached(FontHandle font) {
    state.cache.remove_if([font](const CacheEntry& entry) { return entry.font == font; });
}

Coverage render(TTF_Font* face, const std::string& utf8) {
    Coverage coverage;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return coverage;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return coverage;
    coverage.width = argb->w;
    coverage.height = argb->h;
    coverage.alpha.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 std::size_t(y) * std::size_t(argb->pitch));
        for (int x = 0; x < argb->w; ++x) coverage.alpha[std::size_t(y) * std::size_t(argb->w) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return coverage;
}

const std::shared_ptr<const Coverage>& cachedCoverage(FontHandle font, TTF_Font* face, const std::string& sjisText) {
    for (auto it = state.cache.begin(); it != state.cache.end(); ++it) {
        if (it->font == font && it->text == sjisText) {
            state.cache.splice(state.cache.begin(), state.cache, it);
            return state.cache.front().coverage;
        }
    }
    state.cache.push_front(CacheEntry{font, sjisText, std::make_shared<const Coverage>(render(face, sjisToUtf8(sjisText)))});
    if (state.cache.size() > kCacheEntries) state.cache.pop_back();
    return state.cache.front().coverage;
}

// Decodes UTF-8 into code points (the converter only ever produces valid UTF-8).
std::vector<std::uint32_t> codePoints(const std::string& utf8) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3Fu);
        points.push_back(point);
        i += std::size_t(length);
    }
    return points;
}

TTF_Font* openFace(const std::vector<std::uint8_t>& bytes, int sizePx) {
    return TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, sizePx);
}

}  // namespace

bool registerFontFile(const std::string& sjisPath) {
    if (!ensureTtf()) return false;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!internal::readRegularFile(diskPath(sjisPath), kFontFileLimit, *bytes)) return false;
    TTF_Font* probe = openFace(*bytes, kDefaultSizePx);
    if (!probe) return false;
    TTF_CloseFont(probe);
    state.face = std::move(bytes);
    state.registered = true;
    return true;
}

// Open handles keep their sizes and the bytes they were opened from (fontFaces).
void unregisterFontFile() { state.registered = false; }

FontHandle createFont(int sizePx, int thickness) {
    if (!state.face || !state.registered || !ensureTtf()) return kInvalidHandle;
    TTF_Font* face = openFace(*state.face, std::max(sizePx, 1));
    if (!face) return kInvalidHandle;
    state.fonts.push_back(face);
    state.fontFaces.push_back(state.face);
    return FontHandle(state.fonts.size() - 1);
}

void deleteFont(FontHandle font) {
    if (font <= 0 || std::size_t(font) >= state.fonts.size() || !state.fonts[std::size_t(font)]) return;
    forgetCached(font);
    TTF_CloseFont(state.fonts[std::size_t(font)]);
    state.fonts[std::size_t(font)] = nullptr;
    state.fontFaces[std::size_t(font)] = nullptr;
    if (font == state.defaultFont) state.defaultFont = kInvalidHandle;
}

namespace {
void (*drawnTextObserver)(const std::string&) = nullptr;  // see setDrawnTextObserver
}  // namespace

void setDrawnTextObserver(void (*observer)(const std::string& sjisText)) { drawnTextObserver = observer; }

void drawString(int x, int y, const std::string& sjisText, Color color, FontHandle font) {
    if (sjisText.empty()) return;
    if (drawnTextObserver) drawnTextObserver(sjisText);
    TTF_Font* face = fontOf(font);
    if (!face) return;
    // Nobody looks: not even the glyphs need rendering.
    if (drawTarget() == DrawTarget::Nowhere) return;
    const FontHandle key = font == kInvalidHandle ? state.defaultFont : font;
    internal::blitCoverage(x, y, cachedCoverage(key, face, sjisText), color);
}

int drawStringWidth(const std::string& sjisText, FontHandle font) {
    TTF_Font* face = fontOf(font);
    int width = 0;
    if (!face || sjisText.empty() || TTF_SizeUTF8(face, sjisToUtf8(sjisText).c_str(), &width, nullptr) != 0) return 0;
    return width;
}

bool fontCoversText(const std::string& sjisText, FontHandle font) {
    TTF_Font* face = fontOf(font);
    if (!face) return false;
    for (const std::uint32_t point : codePoints(sjisToUtf8(sjisText)))
        if (!TTF_GlyphIsProvided32(face, point)) return false;
    return true;
}

}  // namespace platform
