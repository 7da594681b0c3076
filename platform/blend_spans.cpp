// The row kernels of the renderer. Their inner loops have no branches, so
// the compiler vectorises them; on x86-64 each kernel is also built for AVX2
// and the better build is picked when the program starts. The arithmetic is
// integer and exact (the same pixels as PixelOp, to the bit, on every
// machine), so the choice never shows on screen. A kernel takes a block of
// rows at once: a sprite costs one call, not one per row.
//
// Division by 255 and by 65025 is done without dividing:
//   x / 255   = (x + 1 + (x >> 8)) >> 8                for 0 <= x <= 255 * 255
//   y / 65025 = q + (r >= 65025) + (r >= 130050), with q = y >> 16 and
//               r = y - 65025 q, for 0 <= y <= 255 * 65025
// (the renderer's tests check both for every value in their range).
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/blend.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define KESMARU_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KESMARU_VECTOR_CLONES
#endif

namespace platform::blend {

std::uint32_t divideBy255(std::uint32_t x) { return (x + 1u + (x >> 8)) >> 8; }

std::uint32_t divideBy65025(std::uint32_t y) {
    std::uint32_t q = y >> 16;
    const std::uint32_t r = y - ((q << 16) - (q << 9) + q);
    q += r >= 65025u;
    q += r >= 130050u;
    return q;
}

namespace {

using u32 = std::uint32_t;

constexpr u32 kOpaque = 0xFF000000u;

inline u32 div255(u32 x) { return (x + 1u + (x >> 8)) >> 8; }
// The same on the two 16-bit fields of x at once (red and blue side by side).
inline u32 div255Pair(u32 x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }
inline u32 div65025(u32 y) {
    u32 q = y >> 16;
    const u32 r = y - ((q << 16) - (q << 9) + q);
    q += r >= 65025u;
    q += r >= 130050u;
    return q;
}

// The brightness of one draw: each channel times its value / 255.
struct Bright {
    u32 r, g, b;
    u32 apply(u32 s) const {
        return (s & kOpaque) | (div255(((s >> 16) & 0xFFu) * r) << 16) | (div255(((s >> 8) & 0xFFu) * g) << 8) |
               div255((s & 0xFFu) * b);
    }
};

template <bool Dim>
inline u32 source(u32 s, const Bright& bright) {
    if constexpr (Dim) return bright.apply(s);
    else return s;
}

// lerp(d, c, a) on all three channels, alpha opaque.
inline u32 lerp(u32 d, u32 s, u32 a) {
    const u32 ia = 255u - a;
    const u32 redBlue = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
    const u32 green = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia;
    return kOpaque | div255Pair(redBlue) | (div255(green) << 8);
}

// A block of rows: n pixels each, the strides in pixels (a negative source
// stride walks the picture upwards).
struct Block {
    u32* dst;
    std::ptrdiff_t dstStride;
    const u32* src;
    std::ptrdiff_t srcStride;
    int n, rows;
};

// Pixels of alpha 0 at either end of a row change nothing under a blend that
// honours alpha: they are left out before any arithmetic.
inline void trimTransparent(u32*& dst, const u32*& src, int& n) {
    while (n > 0 && (src[n - 1] >> 24) == 0) --n;
    int first = 0;
    while (first < n && (src[first] >> 24) == 0) ++first;
    dst += first;
    src += first;
    n -= first;
}

template <bool Dim>
KESMARU_VECTOR_CLONES void copyOpaque(Block b, Bright bright) {
    for (int row = 0; row < b.rows; ++row, b.dst += b.dstStride, b.src += b.srcStride) {
        u32* __restrict dst = b.dst;
        const u32* __restrict src = b.src;
        for (int i = 0; i < b.n; ++i) dst[i] = source<Dim>(src[i], bright) | kOpaque;
    }
}

// Pixel alpha decides; alpha 0 leaves the screen pixel untouched. Opaque
// runs (most of a sprite) are copied as they are.
template <bool Dim>
KESMARU_VECTOR_CLONES void lerpByAlpha(Block b, Bright bright) {
    for (int row = 0; row < b.rows; ++row, b.dst += b.dstStride, b.src += b.srcStride) {
        u32* dstRow = b.dst;
        const u32* srcRow = b.src;
        int n = b.n;
        trimTransparent(dstRow, srcRow, n);
        u32* __restrict dst = dstRow;
        const u32* __restrict src = srcRow;
        if constexpr (!Dim) {
            u32 all = kOpaque;
            for (int i = 0; i < n; ++i) all &= src[i];
            if ((all & kOpaque) == kOpaque) {
                for (int i = 0; i < n; ++i) dst[i] = src[i];
                continue;
            }
        }
        for (int i = 0; i < n; ++i) {
            const u32 s = source<Dim>(src[i], bright), d = dst[i], a = s >> 24;
            const u32 blended = lerp(d, s, a);
            dst[i] = a ? blended : d;
        }
    }
}

template <bool Dim>
KESMARU_VECTOR_CLONES void lerpScaledAlpha(Block b, Bright bright, u32 param) {
    for (int row = 0; row < b.rows; ++row, b.dst += b.dstStride, b.src += b.srcStride) {
        u32* dstRow = b.dst;
        const u32* srcRow = b.src;
        int n = b.n;
        trimTransparent(dstRow, srcRow, n);
        u32* __restrict dst = dstRow;
        const u32* __restrict src = srcRow;
        for (int i = 0; i < n; ++i) {
            const u32 s = source<Dim>(src[i], bright), d = dst[i], a = div255((s >> 24) * param);
            const u32 blended = lerp(d, s, a);
            dst[i] = a ? blended : d;
        }
    }
}

template <bool Dim>
KESMARU_VECTOR_CLONES void lerpConst(Block b, Bright bright, u32 a) {
    for (int row = 0; row < b.rows; ++row, b.dst += b.dstStride, b.src += b.srcStride) {
        u32* __restrict dst = b.dst;
        const u32* __restrict src = b.src;
        for (int i = 0; i < b.n; ++i) dst[i] = lerp(dst[i], source<Dim>(src[i], bright), a);
    }
}

// Add and subtract: k = alpha * param (alpha 255 without transparency), each
// channel moves by c * k / 65025; k = 0 leaves the pixel untouched.
template <bool Subtract, bool Dim>
KESMARU_VECTOR_CLONES void addOrSubtract(Block b, Bright bright, u32 param, bool trans) {
    const u32 alphaMask = trans ? 0xFFu : 0u, alphaFill = trans ? 0u : 255u;
    for (int row = 0; row < b.rows; ++row, b.dst += b.dstStride, b.src += b.srcStride) {
        u32* dstRow = b.dst;
        const u32* srcRow = b.src;
        int n = b.n;
        if (trans) trimTransparent(dstRow, srcRow, n);
        u32* __restrict dst = dstRow;
        const u32* __restrict src = srcRow;
        for (int i = 0; i < n; ++i) {
            const u32 s = source<Dim>(src[i], bright), d = dst[i];
            const u32 k = (((s >> 24) & alphaMask) | alphaFill) * param;
            const u32 qr = div65025(((s >> 16) & 0xFFu) * k), qg = div65025(((s >> 8) & 0xFFu) * k);
            const u32 qb = div65025((s & 0xFFu) * k);
            const u32 dr = (d >> 16) & 0xFFu, dg = (d >> 8) & 0xFFu, db = d & 0xFFu;
            u32 r, g, bl;
            if constexpr (Subtract) {
                r = dr > qr ? dr - qr : 0u;
                g = dg > qg ? dg - qg : 0u;
                bl = db > qb ? db - qb : 0u;
            } else {
                r = std::min(255u, dr + qr);
                g = std::min(255u, dg + qg);
                bl = std::min(255u, db + qb);
            }
            const u32 moved = kOpaque | (r << 16) | (g << 8) | bl;
            dst[i] = k ? moved : d;
        }
    }
}

// A short copy, as sprite rows are: a few vector-sized moves from both ends
// that may overlap in the middle, so rows of similar length take the same
// path whatever their exact length.
inline void copyPixels(u32* __restrict dst, const u32* __restrict src, int n) {
    constexpr std::size_t kEight = 8 * sizeof(u32), kFour = 4 * sizeof(u32);
    if (n > 32) {
        int i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, kEight);
        if (i < n) std::memcpy(dst + n - 8, src + n - 8, kEight);
    } else if (n > 16) {
        std::memcpy(dst, src, kEight);
        std::memcpy(dst + 8, src + 8, kEight);
        std::memcpy(dst + n - 16, src + n - 16, kEight);
        std::memcpy(dst + n - 8, src + n - 8, kEight);
    } else if (n >= 8) {
        std::memcpy(dst, src, kEight);
        std::memcpy(dst + n - 8, src + n - 8, kEight);
    } else if (n >= 4) {
        std::memcpy(dst, src, kFour);
        std::memcpy(dst + n - 4, src + n - 4, kFour);
    } else {
        for (int i = 0; i < n; ++i) dst[i] = src[i];
    }
}

// One run of a picture row onto the screen: n pixels, read right to left
// when mirrored. No pixel of a run has alpha 0, and an opaque run has only
// alpha 255, so the blend needs no test per pixel.
template <SpanBlend::Kind K, bool Dim, bool Mirror>
inline void blendRun(u32* __restrict dst, const u32* __restrict src, int n, bool opaque, const Bright& bright,
                     u32 param) {
    using Kind = SpanBlend::Kind;
    auto at = [src, n](int i) { return Mirror ? src[n - 1 - i] : src[i]; };
    if constexpr (K == Kind::ByAlpha) {
        if (opaque && !Dim && !Mirror) {
            copyPixels(dst, src, n);
        } else if (opaque) {
            for (int i = 0; i < n; ++i) dst[i] = source<Dim>(at(i), bright);
        } else {
            for (int i = 0; i < n; ++i) {
                const u32 s = source<Dim>(at(i), bright);
                dst[i] = lerp(dst[i], s, s >> 24);
            }
        }
    } else if constexpr (K == Kind::ScaledAlpha) {
        if (opaque) {
            for (int i = 0; i < n; ++i) dst[i] = lerp(dst[i], source<Dim>(at(i), bright), param);
        } else {
            for (int i = 0; i < n; ++i) {
                const u32 s = source<Dim>(at(i), bright), d = dst[i], a = div255((s >> 24) * param);
                const u32 blended = lerp(d, s, a);
                dst[i] = a ? blended : d;
            }
        }
    } else {
        const u32 alphaMask = opaque ? 0u : 0xFFu, alphaFill = opaque ? 255u : 0u;
        for (int i = 0; i < n; ++i) {
            const u32 s = source<Dim>(at(i), bright), d = dst[i];
            const u32 k = (((s >> 24) & alphaMask) | alphaFill) * param;
            const u32 qr = div65025(((s >> 16) & 0xFFu) * k), qg = div65025(((s >> 8) & 0xFFu) * k);
            const u32 qb = div65025((s & 0xFFu) * k);
            const u32 dr = (d >> 16) & 0xFFu, dg = (d >> 8) & 0xFFu, db = d & 0xFFu;
            u32 r, g, bl;
            if constexpr (K == Kind::Sub) {
                r = dr > qr ? dr - qr : 0u;
                g = dg > qg ? dg - qg : 0u;
                bl = db > qb ? db - qb : 0u;
            } else {
                r = std::min(255u, dr + qr);
                g = std::min(255u, dg + qg);
                bl = std::min(255u, db + qb);
            }
            dst[i] = kOpaque | (r << 16) | (g << 8) | bl;
        }
    }
}

template <SpanBlend::Kind K, bool Dim, bool Mirror>
KESMARU_VECTOR_CLONES void walkRuns(RunDraw draw, Bright bright, u32 param) {
    const int left = draw.left, right = draw.left + draw.n;  // picture columns [left, right)
    const AlphaRun* const runs = draw.runs->runs.data();
    const std::uint32_t* starts = draw.runs->rowStart.data() + draw.firstRow;
    const u32* line = draw.picture + std::ptrdiff_t(draw.firstRow) * draw.pictureStride;
    const std::ptrdiff_t lineStep = std::ptrdiff_t(draw.rowStep) * draw.pictureStride;
    for (int row = 0; row < draw.rows; ++row, starts += draw.rowStep, line += lineStep, draw.dst += kScreenWidth) {
        const AlphaRun* run = runs + starts[0];
        const AlphaRun* const last = runs + starts[1];
        // Runs are in column order: those left of the picture part are passed,
        // the first one right of it ends the row.
        while (run != last && run->end <= left) ++run;
        for (; run != last && run->begin < right; ++run) {
            const int begin = std::max<int>(run->begin, left), end = std::min<int>(run->end, right);
            // Mirrored, picture column c lands on screen column right - 1 - c.
            const int to = Mirror ? right - end : begin - left;
            blendRun<K, Dim, Mirror>(draw.dst + to, line + begin, end - begin, run->opaque, bright, param);
        }
    }
}

template <SpanBlend::Kind K, bool Dim>
void walkRunsOf(const RunDraw& draw, const Bright& bright, u32 param) {
    if (draw.mirror) walkRuns<K, Dim, true>(draw, bright, param);
    else walkRuns<K, Dim, false>(draw, bright, param);
}

template <bool Dim>
void blendRunsOf(const RunDraw& draw, const SpanBlend& how) {
    const Bright bright{how.brightR, how.brightG, how.brightB};
    const u32 param = u32(how.param);
    using Kind = SpanBlend::Kind;
    switch (how.kind) {
    case Kind::ByAlpha: walkRunsOf<Kind::ByAlpha, Dim>(draw, bright, param); return;
    case Kind::ScaledAlpha: walkRunsOf<Kind::ScaledAlpha, Dim>(draw, bright, param); return;
    case Kind::Add: walkRunsOf<Kind::Add, Dim>(draw, bright, param); return;
    case Kind::Sub: walkRunsOf<Kind::Sub, Dim>(draw, bright, param); return;
    default: return;  // not a blend that follows alpha
    }
}

template <bool Dim>
void blendBlock(const Block& block, const SpanBlend& how) {
    const Bright bright{how.brightR, how.brightG, how.brightB};
    const u32 param = u32(how.param);
    using Kind = SpanBlend::Kind;
    switch (how.kind) {
    case Kind::Nothing: return;
    case Kind::Copy: copyOpaque<Dim>(block, bright); return;
    case Kind::ByAlpha: lerpByAlpha<Dim>(block, bright); return;
    case Kind::ScaledAlpha: lerpScaledAlpha<Dim>(block, bright, param); return;
    case Kind::ConstAlpha: lerpConst<Dim>(block, bright, param); return;
    case Kind::Add: addOrSubtract<false, Dim>(block, bright, param, how.trans); return;
    case Kind::Sub: addOrSubtract<true, Dim>(block, bright, param, how.trans); return;
    }
}

}  // namespace

SpanBlend spanBlend(bool trans) {
    const Settings& s = settings();
    SpanBlend how;
    how.trans = trans;
    how.param = s.param;
    how.bright = s.brightActive;
    how.brightR = s.brightR, how.brightG = s.brightG, how.brightB = s.brightB;
    using Kind = SpanBlend::Kind;
    switch (s.mode) {
    case BlendMode::None: how.kind = trans ? Kind::ByAlpha : Kind::Copy; break;
    case BlendMode::Alpha:
        // Alpha at 255 weighs a pixel exactly as its own alpha does (a * 255 / 255).
        if (s.param == 0) how.kind = Kind::Nothing;
        else if (trans) how.kind = s.param == 255 ? Kind::ByAlpha : Kind::ScaledAlpha;
        else how.kind = s.param == 255 ? Kind::Copy : Kind::ConstAlpha;
        break;
    case BlendMode::Add: how.kind = s.param == 0 ? Kind::Nothing : Kind::Add; break;
    case BlendMode::Sub: how.kind = s.param == 0 ? Kind::Nothing : Kind::Sub; break;
    }
    return how;
}

bool followsAlpha(const SpanBlend& how) {
    using Kind = SpanBlend::Kind;
    return how.kind == Kind::ByAlpha || how.kind == Kind::ScaledAlpha ||
           ((how.kind == Kind::Add || how.kind == Kind::Sub) && how.trans);
}

void blendRuns(const RunDraw& draw, const SpanBlend& how) {
    if (draw.n <= 0 || draw.rows <= 0 || !followsAlpha(how)) return;
    if (how.bright) blendRunsOf<true>(draw, how);
    else blendRunsOf<false>(draw, how);
}

void blendRows(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src, std::ptrdiff_t srcStride, int n,
               int rows, const SpanBlend& how) {
    if (n <= 0 || rows <= 0) return;
    const Block block{dst, dstStride, src, srcStride, n, rows};
    if (how.bright) blendBlock<true>(block, how);
    else blendBlock<false>(block, how);
}

}  // namespace platform::blend
