// Free-form image drawing: textured triangles and the bilinear quad warp.
#include <cmath>
#include <vector>

#include "platform/blend.h"
#include "platform/draw.h"
#include "platform/draw_affine.h"
#include "platform/draw_internal.h"

namespace platform {
namespace {

// Vertices snap to 1/16 pixel so that the edge tests are exact integers:
// two triangles sharing an edge agree on every pixel centre along it.
constexpr int kSubpixelBits = 4;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;

struct FixedPoint {
    std::int64_t x, y;
};

FixedPoint snap(double x, double y) {
    const double limit = 1 << 24;
    return {std::llround(std::clamp(x, -limit, limit) * kSubpixel), std::llround(std::clamp(y, -limit, limit) * kSubpixel)};
}

// Twice the signed area of (a, b, p); positive when p lies right of a->b on
// screen (y down), which is the inside of a clockwise triangle.
std::int64_t edge(FixedPoint a, FixedPoint b, FixedPoint p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Top-left rule: a pixel centre exactly on an edge belongs to the triangle
// only when that edge is a top edge (flat, inside below) or a left edge.
// Narrows [begin, end) to the steps k with start + k * step >= 0.
void insideHalfLine(std::int64_t start, std::int64_t step, int& begin, int& end) {
    if (step == 0) {
        if (start < 0) end = begin;
    } else if (step > 0) {
        if (start < 0) begin = int(std::min<std::int64_t>(end, std::max<std::int64_t>(begin, affine::ceilDiv(-start, step))));
    } else if (start < 0) {
        end = begin;
    } else {
        end = int(std::max<std::int64_t>(begin, std::min<std::int64_t>(end, start / -step + 1)));
    }
}

std::int64_t edgeBias(FixedPoint a, FixedPoint b) {
    const bool top = b.y == a.y && b.x > a.x;
    const bool left = b.y < a.y;
    return (top || left) ? 0 : 1;
}

}  // namespace

void internal::raster::triangle(const blend::SourceRect& src, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                                bool trans) {
    FixedPoint p[3] = {snap(v0.x, v0.y), snap(v1.x, v1.y), snap(v2.x, v2.y)};
    double us[3] = {v0.u * src.width, v1.u * src.width, v2.u * src.width};
    double vs[3] = {v0.v * src.height, v1.v * src.height, v2.v * src.height};
    std::int64_t area = edge(p[0], p[1], p[2]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]), std::swap(us[1], us[2]), std::swap(vs[1], vs[2]);
        area = -area;
    }
    const std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int x1 = int(std::max<std::int64_t>(0, minX >> kSubpixelBits));
    const int x2 = int(std::min<std::int64_t>(kScreenWidth, (maxX >> kSubpixelBits) + 1));
    const int y1 = int(std::max<std::int64_t>(0, minY >> kSubpixelBits));
    const int y2 = int(std::min<std::int64_t>(kScreenHeight, (maxY >> kSubpixelBits) + 1));
    if (x1 >= x2 || y1 >= y2) return;

    // Edge i is opposite vertex i; its value over the area is vertex i's weight.
    const FixedPoint from[3] = {p[1], p[2], p[0]}, to[3] = {p[2], p[0], p[1]};
    std::int64_t bias[3], stepX[3];
    for (int i = 0; i < 3; ++i) {
        bias[i] = edgeBias(from[i], to[i]);
        stepX[i] = -(to[i].y - from[i].y) * kSubpixel;
    }
    // Texture coordinates are affine in the pixel position: u = sum(weight_i * u_i).
    auto weighted = [&](const double* values, const std::int64_t* weights) {
        return (double(weights[0]) * values[0] + double(weights[1]) * values[1] + double(weights[2]) * values[2]) /
               double(area);
    };
    const double uStepX = weighted(us, stepX), vStepX = weighted(vs, stepX);
    const std::int64_t fixedStepU = affine::toFixed(uStepX), fixedStepV = affine::toFixed(vStepX);

    const blend::SpanBlend how = blend::spanBlend(trans);
    if (how.kind == blend::SpanBlend::Kind::Nothing) return;
    Surface& target = internal::framebuffer();
    thread_local std::vector<std::uint32_t> sampled;
    sampled.resize(std::size_t(x2 - x1));
    for (int y = y1; y < y2; ++y) {
        const FixedPoint centre{std::int64_t(x1) * kSubpixel + kSubpixel / 2, std::int64_t(y) * kSubpixel + kSubpixel / 2};
        std::int64_t e[3];
        for (int i = 0; i < 3; ++i) e[i] = edge(from[i], to[i], centre);
        // Each edge test holds on one side of a line, so the pixels of a row
        // inside all three form one run.
        int begin = 0, end = x2 - x1;
        for (int i = 0; i < 3; ++i) insideHalfLine(e[i] - bias[i], stepX[i], begin, end);
        if (begin >= end) continue;
        std::int64_t u = affine::toFixed(weighted(us, e)) + fixedStepU * begin;
        std::int64_t v = affine::toFixed(weighted(vs, e)) + fixedStepV * begin;
        for (int k = 0; k < end - begin; ++k, u += fixedStepU, v += fixedStepV) {
            const int tu = std::clamp(affine::texel(u), 0, src.width - 1);
            const int tv = std::clamp(affine::texel(v), 0, src.height - 1);
            sampled[std::size_t(k)] = src.row(tv)[tu];
        }
        blend::blendSpan(target.row(y) + x1 + begin, sampled.data(), end - begin, how);
    }
}

namespace {

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Inverse of the bilinear map P(s, t) = a + s e + t f + s t g: the (s, t) in
// the unit square that lands on (px, py), if any.
struct Quad {
    double ax, ay, ex, ey, fx, fy, gx, gy;
};

bool inverseBilinear(const Quad& q, double px, double py, double& s, double& t) {
    const double hx = px - q.ax, hy = py - q.ay;
    const double k2 = cross(q.gx, q.gy, q.fx, q.fy);
    const double k1 = cross(q.ex, q.ey, q.fx, q.fy) + cross(hx, hy, q.gx, q.gy);
    const double k0 = cross(hx, hy, q.ex, q.ey);
    const double discriminant = k1 * k1 - 4.0 * k0 * k2;
    if (discriminant < 0.0) return false;
    // The numerically stable pair of roots; k0 / q is the root that stays
    // finite as the quad turns into a parallelogram (k2 -> 0).
    const double root = std::sqrt(discriminant);
    const double qv = -0.5 * (k1 + (k1 >= 0.0 ? root : -root));
    const double candidates[2] = {qv != 0.0 ? k0 / qv : NAN, k2 != 0.0 ? qv / k2 : NAN};
    constexpr double kSlack = 1e-9;
    for (const double tc : candidates) {
        if (!(tc >= -kSlack && tc <= 1.0 + kSlack)) continue;
        const double denomX = q.ex + q.gx * tc, denomY = q.ey + q.gy * tc;
        const double sc = std::fabs(denomX) >= std::fabs(denomY) ? (hx - q.fx * tc) / denomX : (hy - q.fy * tc) / denomY;
        if (!(sc >= -kSlack && sc <= 1.0 + kSlack)) continue;
        s = sc;
        t = tc;
        return true;
    }
    return false;
}

}  // namespace

void drawTriangles(const Vertex* vertices, int triangleCount, ImageHandle image, bool trans) {
    blend::SourceRect src;
    if (!vertices || !internal::wholeSourceOf(image, src)) return;
    for (int i = 0; i < triangleCount; ++i)
        internal::drawTriangle(src, vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2], trans);
}

void drawModiGraph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   ImageHandle image, bool trans) {
    blend::SourceRect src;
    if (!internal::wholeSourceOf(image, src)) return;
    for (const double value : {x1, y1, x2, y2, x3, y3, x4, y4})
        if (!std::isfinite(value)) return;
    const double xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
    internal::drawWarp(src, xs, ys, trans);
}

void internal::raster::warp(const blend::SourceRect& src, const double (&xs)[4], const double (&ys)[4], bool trans) {
    const double x1 = xs[0], x2 = xs[1], x3 = xs[2], x4 = xs[3];
    const double y1 = ys[0], y2 = ys[1], y3 = ys[2], y4 = ys[3];
    const Quad quad{x1, y1, x2 - x1, y2 - y1, x4 - x1, y4 - y1, x1 - x2 + x3 - x4, y1 - y2 + y3 - y4};
    const int left = std::max(0, int(std::floor(std::max(std::min({x1, x2, x3, x4}), -1.0))));
    const int right = std::min(kScreenWidth, int(std::ceil(std::min(std::max({x1, x2, x3, x4}), 1e6))));
    const int top = std::max(0, int(std::floor(std::max(std::min({y1, y2, y3, y4}), -1.0))));
    const int bottom = std::min(kScreenHeight, int(std::ceil(std::min(std::max({y1, y2, y3, y4}), 1e6))));
    Surface& target = internal::framebuffer();
    blend::dispatch(trans, [&](auto op) {
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = target.row(y);
            for (int x = left; x < right; ++x) {
                double s, t;
                if (!inverseBilinear(quad, x + 0.5, y + 0.5, s, t)) continue;
                const int tu = affine::texel(affine::toFixed(s * src.width));
                const int tv = affine::texel(affine::toFixed(t * src.height));
                if (tu < 0 || tv < 0 || tu >= src.width || tv >= src.height) continue;
                op(row[x], src.row(tv)[tu]);
            }
        }
    });
}

}  // namespace platform
