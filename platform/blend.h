// The per-pixel arithmetic of the software renderer, shared by the image
// drawing and the text drawing. Nothing outside platform/ includes this.
//
// A draw call picks one PixelOp for the whole call (blend mode, alpha honoured
// or not, brightness on or off), so the inner loops carry no mode switches.
// lerp(d, c, a) = (c * a + d * (255 - a)) / 255, truncated.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform::blend {

struct Settings {
    BlendMode mode = BlendMode::None;
    int param = 255;
    bool brightActive = false;  // false while all three brightness values are 255
    std::uint8_t brightR = 255, brightG = 255, brightB = 255;
    std::uint8_t lutR[256], lutG[256], lutB[256];
};
Settings& settings();

// The blend settings a draw was made with, kept with deferred draws.
struct Snapshot {
    BlendMode mode;
    int param;
    std::uint8_t brightR, brightG, brightB;
};
inline Snapshot snapshot() {
    const Settings& s = settings();
    return {s.mode, s.param, s.brightR, s.brightG, s.brightB};
}

inline std::uint32_t lerpChannel(std::uint32_t d, std::uint32_t c, std::uint32_t a) {
    return (c * a + d * (255u - a)) / 255u;
}

template <BlendMode M, bool Trans, bool Bright>
struct PixelOp {
    int param;
    const std::uint8_t* lutR;
    const std::uint8_t* lutG;
    const std::uint8_t* lutB;

    inline void operator()(std::uint32_t& dst, std::uint32_t src) const {
        std::uint32_t a = Trans ? (src >> 24) : 255u;
        if constexpr (Trans) {
            if (a == 0) return;
        }
        std::uint32_t r = (src >> 16) & 255u, g = (src >> 8) & 255u, b = src & 255u;
        if constexpr (Bright) {
            r = lutR[r];
            g = lutG[g];
            b = lutB[b];
        }
        const std::uint32_t dr = (dst >> 16) & 255u, dg = (dst >> 8) & 255u, db = dst & 255u;
        if constexpr (M == BlendMode::None || M == BlendMode::Alpha) {
            if constexpr (M == BlendMode::Alpha) {
                a = a * std::uint32_t(param) / 255u;
                if (a == 0) return;
            }
            if (a == 255u) {
                dst = 0xFF000000u | (r << 16) | (g << 8) | b;
                return;
            }
            dst = 0xFF000000u | (lerpChannel(dr, r, a) << 16) | (lerpChannel(dg, g, a) << 8) | lerpChannel(db, b, a);
        } else {
            const std::uint32_t k = a * std::uint32_t(param);
            if (k == 0) return;
            if constexpr (M == BlendMode::Add) {
                const std::uint32_t nr = std::min(255u, dr + r * k / 65025u);
                const std::uint32_t ng = std::min(255u, dg + g * k / 65025u);
                const std::uint32_t nb = std::min(255u, db + b * k / 65025u);
                dst = 0xFF000000u | (nr << 16) | (ng << 8) | nb;
            } else {
                const std::uint32_t sr = r * k / 65025u, sg = g * k / 65025u, sb = b * k / 65025u;
                const std::uint32_t nr = dr > sr ? dr - sr : 0u;
                const std::uint32_t ng = dg > sg ? dg - sg : 0u;
                const std::uint32_t nb = db > sb ? db - sb : 0u;
                dst = 0xFF000000u | (nr << 16) | (ng << 8) | nb;
            }
        }
    }
};

template <BlendMode M, bool Trans, class Body>
void dispatchBright(Body& body) {
    const Settings& s = settings();
    if (s.brightActive) body(PixelOp<M, Trans, true>{s.param, s.lutR, s.lutG, s.lutB});
    else body(PixelOp<M, Trans, false>{s.param, s.lutR, s.lutG, s.lutB});
}

template <BlendMode M, class Body>
void dispatchTrans(bool trans, Body& body) {
    if (trans) dispatchBright<M, true>(body);
    else dispatchBright<M, false>(body);
}

// Calls body(op) with the PixelOp of the current settings.
template <class Body>
void dispatch(bool trans, Body&& body) {
    switch (settings().mode) {
    case BlendMode::None: dispatchTrans<BlendMode::None>(trans, body); break;
    case BlendMode::Alpha: dispatchTrans<BlendMode::Alpha>(trans, body); break;
    case BlendMode::Add: dispatchTrans<BlendMode::Add>(trans, body); break;
    case BlendMode::Sub: dispatchTrans<BlendMode::Sub>(trans, body); break;
    }
}

// Row kernels: the same arithmetic as PixelOp over a whole span of pixels at
// once, in loops the compiler turns into vector code (blend_spans.cpp). Every
// drawing routine brings its source pixels for one screen row into one
// contiguous span (straight from the image, or sampled into a scratch row)
// and blends it with blendSpan. PixelOp stays the reference they must match.
struct SpanBlend {
    enum class Kind {
        Nothing,      // the blend leaves every pixel as it is (parameter 0)
        Copy,         // opaque: the source replaces the screen
        ByAlpha,      // None honouring alpha, or Alpha at full strength
        ScaledAlpha,  // Alpha honouring alpha: pixel alpha * param / 255
        ConstAlpha,   // Alpha without transparency: the parameter alone
        Add,
        Sub,
    };
    Kind kind = Kind::Copy;
    bool trans = false;  // Add, Sub: weigh by the pixel alpha
    int param = 255;
    bool bright = false;
    std::uint8_t brightR = 255, brightG = 255, brightB = 255;
};
// The span blend of the current settings for a draw honouring alpha or not.
SpanBlend spanBlend(bool trans);
// Blends `rows` rows of n source pixels onto the screen; the strides count
// pixels (a negative source stride walks upwards). Source and screen must not overlap.
void blendRows(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src, std::ptrdiff_t srcStride, int n,
               int rows, const SpanBlend& how);
inline void blendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, const SpanBlend& how) {
    blendRows(dst, 0, src, 0, n, 1, how);
}
// The kernels' division without dividing, exposed so the tests can check it
// against true division over the whole range: x <= 255 * 255, y <= 255 * 65025.
std::uint32_t divideBy255(std::uint32_t x);
std::uint32_t divideBy65025(std::uint32_t y);

// A source rectangle of an image, the unit every drawing routine samples from.
struct SourceRect {
    const std::uint32_t* pixels;  // top-left pixel of the rectangle
    int stride;                   // pixels per image row
    int width, height;
    ImageHandle image = 0;        // the picture it lies in, and where
    int left = 0, top = 0;
    const std::uint32_t* row(int y) const { return pixels + std::ptrdiff_t(y) * stride; }
};

// The rows of a picture cut into runs: fully transparent pixels belong to
// no run, an opaque run has only opaque pixels, a mixed run any alpha but 0.
// Built once per picture (draw_runs.cpp), so that a sprite drawn honouring
// its alpha skips its empty parts without looking at them and copies its
// opaque parts.
struct AlphaRun {
    std::uint16_t begin, end;  // columns [begin, end)
    bool opaque;
};
struct AlphaRuns {
    std::vector<std::uint32_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
    std::vector<AlphaRun> runs;
};

// Whether a blend honours pixel alpha, so that the runs of a picture can stand in for its pixels.
bool followsAlpha(const SpanBlend& how);

// An unscaled picture drawn honouring alpha, run by run: screen row j takes
// picture row firstRow + j * rowStep, columns [left, left + n) (right to left
// when mirrored). `picture` is the picture's top-left pixel.
struct RunDraw {
    std::uint32_t* dst;
    const std::uint32_t* picture;
    int pictureStride;
    const AlphaRuns* runs;
    int firstRow, rowStep, rows;
    int left, n;
    bool mirror;
};
void blendRuns(const RunDraw& draw, const SpanBlend& how);

}  // namespace platform::blend
