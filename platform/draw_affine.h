// Fixed-point helpers for the renderers that map every destination pixel back
// into the source (rotation, triangles). Coordinates carry 32 fraction bits so
// that float noise far below a texel never moves a sample across a pixel edge.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::affine {

constexpr int kFractionBits = 32;
constexpr double kOne = 4294967296.0;
constexpr double kLimit = 1073741824.0;  // 2^30 texels: beyond that nothing is inside anyway

inline std::int64_t toFixed(double texels) {
    return std::llround(std::clamp(texels, -kLimit, kLimit) * kOne);
}

inline int texel(std::int64_t fixed) { return int(fixed >> kFractionBits); }

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }  // a >= 0, b > 0

// The steps k in [0, n) for which start + k * step lies in [0, limit),
// narrowed into [begin, end). Exact integer arithmetic.
inline void narrowSpan(std::int64_t start, std::int64_t step, std::int64_t limit, int n, int& begin, int& end) {
    std::int64_t first = 0, last = n;
    if (step == 0) {
        if (start < 0 || start >= limit) last = 0;
    } else if (step > 0) {
        if (start < 0) first = ceilDiv(-start, step);
        last = start >= limit ? 0 : ceilDiv(limit - start, step);
    } else {
        const std::int64_t down = -step;
        if (start >= limit) first = ceilDiv(start - limit + 1, down);
        last = start < 0 ? 0 : start / down + 1;
    }
    begin = int(std::max<std::int64_t>(begin, first));
    end = int(std::min<std::int64_t>(end, last));
}

}  // namespace platform::affine
