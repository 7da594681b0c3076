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
#include "platform/text.h"

namespace platform {
namespace {

// Turns Shift-JIS text into glyph coverage and blits it in a colour. A face path is registered
// first, createFont opens it at a pixel size, and a valid handle is an index into the table of
// opened faces. drawString resolves the handle, takes the coverage from the cache or renders it on
// a miss, and hands it to the blit together with the colour.
constexpr int kDefaultSizePx = 16;
// Lookup scans the list from the front, so this bound also limits the comparisons per draw. The
// 97th text pushes out the one unused longest.
constexpr std::size_t kCacheEntries = 96;

using internal::Coverage;

// Font and Shift-JIS text form the key. Colour is left out because only coverage is kept, so one
// entry serves a text in any colour.
struct CacheEntry {
    FontHandle font;
    std::string text;
    std::shared_ptr<const Coverage> coverage;  // shared with draws kept for later
};

struct FontState {
    bool ttfReady = false;
    std::string path;                       // UTF-8 path on disk of the registered face
    std::vector<TTF_Font*> fonts{nullptr};  // slot 0 unused; handles are never reused
    FontHandle defaultFont = kInvalidHandle;
    std::list<CacheEntry> cache;            // most recently used first
};
FontState state;

// A failed TTF_Init leaves the flag false, so the next call tries again.
bool ensureTtf() {
    if (!state.ttfReady) state.ttfReady = TTF_Init() == 0;
    return state.ttfReady;
}

TTF_Font* fontOf(FontHandle font) {
    if (font == kInvalidHandle) {
        // The default face is opened on first use. While no path is registered this stays invalid,
        // the check below gives nullptr, and a later call tries again.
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
    // The fixed ARGB layout puts alpha in the top byte, which the shift below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return coverage;
    coverage.width = argb->w;
    coverage.height = argb->h;
    coverage.alpha.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may exceed width * 4, so source rows are found by pitch while
        // the coverage is packed by width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 std::size_t(y) * std::size_t(argb->pitch));
        for (int x = 0; x < argb->w; ++x) coverage.alpha[std::size_t(y) * std::size_t(argb->w) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return coverage;
}

// The returned reference points into the front cache entry. Copy the shared_ptr to keep the
// coverage beyond a later eviction or deleteFont.
const std::shared_ptr<const Coverage>& cachedCoverage(FontHandle font, TTF_Font* face, const std::string& sjisText) {
    for (auto it = state.cache.begin(); it != state.cache.end(); ++it) {
        if (it->font == font && it->text == sjisText) {
            state.cache.splice(state.cache.begin(), state.cache, it);
            return state.cache.front().coverage;
        }
    }
    state.cache.push_front(CacheEntry{font, sjisText, std::make_shared<const Coverage>(render(face, sjisToUtf8(sjisText)))});
    // The new entry is at the front, so the one dropped is another; draws still sharing its
    // coverage keep it alive.
    if (state.cache.size() > kCacheEntries) state.cache.pop_back();
    return state.cache.front().coverage;
}

// Decodes UTF-8 into code points (the converter only ever produces valid UTF-8).
std::vector<std::uint32_t> codePoints(const std::string& utf8) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // For E3 81 82 the length is 3 and the mask 0x0F, leaving 0x3; the two following bytes
        // make it 0xC1, then 0x3042.
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3Fu);
        points.push_back(point);
        i += std::size_t(length);
    }
    return points;
}

}  // namespace

bool registerFontFile(const std::string& sjisPath) {
    if (!ensureTtf()) return false;
    const std::string path = diskPath(sjisPath);
    // Opened only as a test: a file that fails leaves the earlier path registered.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), kDefaultSizePx);
    if (!probe) return false;
    TTF_CloseFont(probe);
    state.path = path;
    return true;
}

// Faces already open keep drawing; only createFont needs the path.
void unregisterFontFile() { state.path.clear(); }

FontHandle createFont(int sizePx, int thickness) {
    if (state.path.empty() || !ensureTtf()) return kInvalidHandle;
    TTF_Font* face = TTF_OpenFont(state.path.c_str(), std::max(sizePx, 1));
    if (!face) return kInvalidHandle;
    state.fonts.push_back(face);
    // Slot 0 is taken from the start, so the first handle is 1.
    return FontHandle(state.fonts.size() - 1);
}

void deleteFont(FontHandle font) {
    if (font <= 0 || std::size_t(font) >= state.fonts.size() || !state.fonts[std::size_t(font)]) return;
    forgetCached(font);
    TTF_CloseFont(state.fonts[std::size_t(font)]);
    // The slot stays as a null, so other handles keep their index and a second delete returns
    // early.
    state.fonts[std::size_t(font)] = nullptr;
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
    // Must follow fontOf, which may just have created the default face. Using its real handle lets
    // deleteFont find these entries.
    const FontHandle key = font == kInvalidHandle ? state.defaultFont : font;
    internal::blitCoverage(x, y, cachedCoverage(key, face, sjisText), color);
}

// Measures without rendering or touching the cache; no face, empty text or an SDL_ttf error gives
// 0.
int drawStringWidth(const std::string& sjisText, FontHandle font) {
    TTF_Font* face = fontOf(font);
    int width = 0;
    if (!face || sjisText.empty() || TTF_SizeUTF8(face, sjisToUtf8(sjisText).c_str(), &width, nullptr) != 0) return 0;
    return width;
}

// Empty text counts as covered once a face is found; without a face the answer is false.
bool fontCoversText(const std::string& sjisText, FontHandle font) {
    TTF_Font* face = fontOf(font);
    if (!face) return false;
    for (const std::uint32_t point : codePoints(sjisToUtf8(sjisText)))
        if (!TTF_GlyphIsProvided32(face, point)) return false;
    return true;
}

}  // namespace platform
