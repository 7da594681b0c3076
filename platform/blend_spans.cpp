// The row kernels of the renderer. Their inner loops have no branches, so
// the compiler vectorises them; on x86-64 each kernel is also built for AVX2
// and the better build is picked at the first draw. The arithmetic is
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

// The kernels for any CPU.
namespace portable {
#include "platform/blend_kernels.inc"
}  // namespace portable

// The same kernels built for AVX2, every function of them (helpers too, so
// nothing inlined into a kernel falls back to the narrower build).
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define KESMARU_HAS_AVX2_BUILD 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#include "platform/blend_kernels.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

// Asked once, at the first draw: the answer never changes while the game runs.
bool useAvx2() {
#if defined(KESMARU_HAS_AVX2_BUILD)
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
#else
    return false;
#endif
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
#if defined(KESMARU_HAS_AVX2_BUILD)
    if (useAvx2()) {
        if (how.bright) avx2::blendRunsOf<true>(draw, how);
        else avx2::blendRunsOf<false>(draw, how);
        return;
    }
#endif
    if (how.bright) portable::blendRunsOf<true>(draw, how);
    else portable::blendRunsOf<false>(draw, how);
}

void blendRows(std::uint32_t* dst, std::ptrdiff_t dstStride, const std::uint32_t* src, std::ptrdiff_t srcStride, int n,
               int rows, const SpanBlend& how) {
    if (n <= 0 || rows <= 0) return;
#if defined(KESMARU_HAS_AVX2_BUILD)
    if (useAvx2()) {
        const avx2::Block block{dst, dstStride, src, srcStride, n, rows};
        if (how.bright) avx2::blendBlock<true>(block, how);
        else avx2::blendBlock<false>(block, how);
        return;
    }
#endif
    const portable::Block block{dst, dstStride, src, srcStride, n, rows};
    if (how.bright) portable::blendBlock<true>(block, how);
    else portable::blendBlock<false>(block, how);
}

}  // namespace platform::blend
