// The software renderer: the framebuffer, blend settings, image blits
// (plain, mirrored, sub-rectangle, stretched, rotated), boxes, screen copies
// and screenshots. Every result is integer arithmetic and the same everywhere.
#include "platform/draw.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/blend.h"
#include "platform/draw_affine.h"
#include "platform/draw_internal.h"
#include "platform/file.h"

namespace platform {

blend::Settings& blend::settings() {
    static Settings state = [] {
        Settings initial;
        for (int i = 0; i < 256; ++i) initial.lutR[i] = initial.lutG[i] = initial.lutB[i] = std::uint8_t(i);
        return initial;
    }();
    return state;
}

Surface& internal::framebuffer() {
    static Surface frame = [] {
        Surface initial;
        initial.width = kScreenWidth;
        initial.height = kScreenHeight;
        initial.pixels.assign(std::size_t(kScreenWidth) * kScreenHeight, 0xFF000000u);
        return initial;
    }();
    return frame;
}

void setDrawBlendMode(BlendMode mode, int param) {
    blend::settings().mode = mode;
    blend::settings().param = std::clamp(param, 0, 255);
}

BlendMode drawBlendMode() { return blend::settings().mode; }
int drawBlendParam() { return blend::settings().param; }

void setDrawBright(int r, int g, int b) {
    blend::Settings& s = blend::settings();
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    s.brightActive = r != 255 || g != 255 || b != 255;
    s.brightR = std::uint8_t(r), s.brightG = std::uint8_t(g), s.brightB = std::uint8_t(b);
    for (int c = 0; c < 256; ++c) {
        s.lutR[c] = std::uint8_t(c * r / 255);
        s.lutG[c] = std::uint8_t(c * g / 255);
        s.lutB[c] = std::uint8_t(c * b / 255);
    }
}

// With nobody looking a draw ends here, before its picture is even decoded.
bool internal::sourceOf(ImageHandle image, int srcX, int srcY, int w, int h, blend::SourceRect& out) {
    if (drawTarget() == DrawTarget::Nowhere) return false;
    const Surface* surface = imageSurface(image);
    if (!surface || w <= 0 || h <= 0 || srcX < 0 || srcY < 0 || srcX + w > surface->width ||
        srcY + h > surface->height)
        return false;
    out = blend::SourceRect{surface->pixels.data() + std::size_t(srcY) * surface->width + srcX, surface->width, w, h,
                            image, srcX, srcY};
    return true;
}

bool internal::wholeSourceOf(ImageHandle image, blend::SourceRect& out) {
    if (drawTarget() == DrawTarget::Nowhere) return false;
    const Surface* surface = imageSurface(image);
    return surface && sourceOf(image, 0, 0, surface->width, surface->height, out);
}

namespace {

// An unscaled picture honouring its alpha, by its runs: empty parts skipped,
// opaque parts copied (draw_runs.cpp, blend_spans.cpp).
void drawByRuns(const blend::SourceRect& src, const blend::AlphaRuns& runs, int dx1, int dy1, int cx1, int cy1,
                int cx2, int cy2, bool mirrorX, bool mirrorY, const blend::SpanBlend& how) {
    blend::RunDraw draw;
    draw.dst = internal::framebuffer().row(cy1) + cx1;
    draw.picture = src.pixels - (std::ptrdiff_t(src.top) * src.stride + src.left);
    draw.pictureStride = src.stride;
    draw.runs = &runs;
    draw.firstRow = src.top + (mirrorY ? src.height - 1 - (cy1 - dy1) : cy1 - dy1);
    draw.rowStep = mirrorY ? -1 : 1;
    draw.rows = cy2 - cy1;
    draw.n = cx2 - cx1;
    // Mirrored, screen column x shows picture column right - 1 - (x - cx1).
    draw.left = mirrorX ? src.left + src.width - (cx1 - dx1) - draw.n : src.left + (cx1 - dx1);
    draw.mirror = mirrorX;
    blend::blendRuns(draw, how);
}

}  // namespace

// Maps the source rectangle onto the destination rectangle (x2, y2 exclusive;
// a reversed rectangle mirrors). Destination pixel i of n samples source
// pixel floor((i + 0.5) * size / n).
void internal::raster::rect(const blend::SourceRect& src, int dx1, int dy1, int dx2, int dy2, bool mirrorX,
                           bool trans) {
    bool mirrorY = false;
    if (dx2 < dx1) {
        std::swap(dx1, dx2);
        mirrorX = !mirrorX;
    }
    if (dy2 < dy1) {
        std::swap(dy1, dy2);
        mirrorY = true;
    }
    const int dw = dx2 - dx1, dh = dy2 - dy1;
    const int cx1 = std::max(dx1, 0), cx2 = std::min(dx2, kScreenWidth);
    const int cy1 = std::max(dy1, 0), cy2 = std::min(dy2, kScreenHeight);
    if (dw <= 0 || dh <= 0 || cx1 >= cx2 || cy1 >= cy2) return;

    const blend::SpanBlend how = blend::spanBlend(trans);
    if (how.kind == blend::SpanBlend::Kind::Nothing) return;
    const bool unscaled = dw == src.width && dh == src.height;
    const bool direct = unscaled && !mirrorX;  // rows are read straight from the image
    const int width = cx2 - cx1;
    thread_local std::vector<int> columns;
    thread_local std::vector<std::uint32_t> sampled;
    if (!direct) {
        columns.resize(std::size_t(width));
        sampled.resize(std::size_t(width));
        for (int x = cx1; x < cx2; ++x) {
            const int i = x - dx1;
            int column = unscaled ? i : int((std::int64_t(2 * i + 1) * src.width) / (2 * std::int64_t(dw)));
            columns[std::size_t(x - cx1)] = mirrorX ? src.width - 1 - column : column;
        }
    }
    Surface& target = internal::framebuffer();
    if (unscaled && blend::followsAlpha(how)) {
        if (const blend::AlphaRuns* runs = internal::alphaRuns(src.image)) {
            drawByRuns(src, *runs, dx1, dy1, cx1, cy1, cx2, cy2, mirrorX, mirrorY, how);
            return;
        }
    }
    if (direct) {
        // One block for the whole picture: consecutive rows of the image,
        // upwards when it is drawn upside down.
        const int firstRow = mirrorY ? src.height - 1 - (cy1 - dy1) : cy1 - dy1;
        blend::blendRows(target.row(cy1) + cx1, kScreenWidth, src.row(firstRow) + (cx1 - dx1),
                         mirrorY ? -std::ptrdiff_t(src.stride) : std::ptrdiff_t(src.stride), width, cy2 - cy1, how);
        return;
    }
    int sampledRow = -1;  // a stretched picture repeats source rows: each is sampled once
    for (int y = cy1; y < cy2; ++y) {
        const int j = y - dy1;
        int sourceRow = unscaled ? j : int((std::int64_t(2 * j + 1) * src.height) / (2 * std::int64_t(dh)));
        if (mirrorY) sourceRow = src.height - 1 - sourceRow;
        if (sourceRow != sampledRow) {
            const std::uint32_t* from = src.row(sourceRow);
            for (int k = 0; k < width; ++k) sampled[std::size_t(k)] = from[columns[std::size_t(k)]];
            sampledRow = sourceRow;
        }
        blend::blendSpan(target.row(y) + cx1, sampled.data(), width, how);
    }
}

// Centre of the source at (cx, cy), scaled and turned clockwise by angle.
// Each destination pixel centre is mapped back by the inverse rotation and
// drawn when it lands inside the source rectangle.
void internal::raster::rotated(const blend::SourceRect& src, double cx, double cy, double scale, double angle,
                              bool mirror, bool trans) {
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle) || !std::isfinite(cx) ||
        !std::isfinite(cy))
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    const double hw = src.width * 0.5, hh = src.height * 0.5;
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (const double sx : {-hw, hw}) {
        for (const double sy : {-hh, hh}) {
            const double x = cx + scale * (c * sx - s * sy), y = cy + scale * (s * sx + c * sy);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    const int x1 = std::max(0, int(std::floor(std::max(minX, -1.0)))), x2 = std::min(kScreenWidth, int(std::ceil(std::min(maxX, 1e6))));
    const int y1 = std::max(0, int(std::floor(std::max(minY, -1.0)))), y2 = std::min(kScreenHeight, int(std::ceil(std::min(maxY, 1e6))));
    if (x1 >= x2 || y1 >= y2) return;

    // u = hw + (c dx + s dy) / scale, v = hh + (-s dx + c dy) / scale, with d the
    // offset of the pixel centre from (cx, cy); a mirror reads u from the right.
    double ux = c / scale, uy = s / scale;
    const double vx = -s / scale, vy = c / scale;
    double uBase = hw;
    if (mirror) ux = -ux, uy = -uy, uBase = src.width - hw;
    const std::int64_t stepU = affine::toFixed(ux), stepV = affine::toFixed(vx);
    const std::int64_t limitU = std::int64_t(src.width) << affine::kFractionBits;
    const std::int64_t limitV = std::int64_t(src.height) << affine::kFractionBits;
    const blend::SpanBlend how = blend::spanBlend(trans);
    if (how.kind == blend::SpanBlend::Kind::Nothing) return;
    Surface& target = internal::framebuffer();
    thread_local std::vector<std::uint32_t> sampled;
    sampled.resize(std::size_t(x2 - x1));
    for (int y = y1; y < y2; ++y) {
        const double dx = x1 + 0.5 - cx, dy = y + 0.5 - cy;
        std::int64_t u = affine::toFixed(uBase + ux * dx + uy * dy);
        std::int64_t v = affine::toFixed(hh + vx * dx + vy * dy);
        int begin = 0, end = x2 - x1;
        affine::narrowSpan(u, stepU, limitU, end, begin, end);
        affine::narrowSpan(v, stepV, limitV, end, begin, end);
        if (begin >= end) continue;
        u += stepU * begin;
        v += stepV * begin;
        for (int k = 0; k < end - begin; ++k, u += stepU, v += stepV)
            sampled[std::size_t(k)] = src.row(affine::texel(v))[affine::texel(u)];
        blend::blendSpan(target.row(y) + x1 + begin, sampled.data(), end - begin, how);
    }
}

void drawGraph(int x, int y, ImageHandle image, bool trans) {
    blend::SourceRect src;
    if (internal::wholeSourceOf(image, src)) internal::blitRect(src, x, y, x + src.width, y + src.height, false, trans);
}

void drawTurnGraph(int x, int y, ImageHandle image, bool trans) {
    blend::SourceRect src;
    if (internal::wholeSourceOf(image, src)) internal::blitRect(src, x, y, x + src.width, y + src.height, true, trans);
}

// A rectangle reaching outside the image is cut to the part inside; the
// destination moves with the cut so the visible part stays where it was.
void drawRectGraph(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image, bool trans, bool turn) {
    if (drawTarget() == DrawTarget::Nowhere) return;
    const Surface* surface = imageSurface(image);
    if (!surface) return;
    const int left = std::max(srcX, 0), top = std::max(srcY, 0);
    const int right = std::min(srcX + w, surface->width), bottom = std::min(srcY + h, surface->height);
    blend::SourceRect src;
    if (!internal::sourceOf(image, left, top, right - left, bottom - top, src)) return;
    // Mirrored, the part cut from the right of the source shows on the left.
    const int shiftX = turn ? (srcX + w) - right : left - srcX;
    const int dx = x + shiftX, dy = y + (top - srcY);
    internal::blitRect(src, dx, dy, dx + src.width, dy + src.height, turn, trans);
}

void drawExtendGraph(int x1, int y1, int x2, int y2, ImageHandle image, bool trans) {
    blend::SourceRect src;
    if (internal::wholeSourceOf(image, src)) internal::blitRect(src, x1, y1, x2, y2, false, trans);
}

void drawRectExtendGraph(int x1, int y1, int x2, int y2, int srcX, int srcY, int w, int h, ImageHandle image,
                         bool trans) {
    blend::SourceRect src;
    if (internal::sourceOf(image, srcX, srcY, w, h, src)) internal::blitRect(src, x1, y1, x2, y2, false, trans);
}

void drawRotaGraph(double cx, double cy, double scale, double angle, ImageHandle image, bool trans, bool turn) {
    blend::SourceRect src;
    if (internal::wholeSourceOf(image, src)) internal::blitRotated(src, cx, cy, scale, angle, turn, trans);
}

void drawRectRotaGraph(double cx, double cy, int srcX, int srcY, int w, int h, double scale, double angle,
                       ImageHandle image, bool trans, bool turn) {
    blend::SourceRect src;
    if (internal::sourceOf(image, srcX, srcY, w, h, src)) internal::blitRotated(src, cx, cy, scale, angle, turn, trans);
}

void internal::raster::fill(int x1, int y1, int x2, int y2, Color color) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth), y2 = std::min(y2, kScreenHeight);
    if (x1 >= x2 || y1 >= y2) return;
    const std::uint32_t source = color | 0xFF000000u;
    const blend::SpanBlend how = blend::spanBlend(false);
    Surface& target = internal::framebuffer();
    if (how.kind == blend::SpanBlend::Kind::Copy && !how.bright) {
        for (int y = y1; y < y2; ++y) std::fill(target.row(y) + x1, target.row(y) + x2, source);
        return;
    }
    thread_local std::vector<std::uint32_t> row;
    row.assign(std::size_t(x2 - x1), source);
    for (int y = y1; y < y2; ++y) blend::blendSpan(target.row(y) + x1, row.data(), x2 - x1, how);
}

// The glyph coverage is the alpha of a source pixel in the text colour,
// blended like any image drawn with its alpha honoured.
void internal::raster::coverage(int left, int top, const Coverage& coverage, Color color) {
    const std::uint32_t rgb = color & 0x00FFFFFFu;
    const int x1 = std::max(left, 0), x2 = std::min(left + coverage.width, kScreenWidth);
    const int y1 = std::max(top, 0), y2 = std::min(top + coverage.height, kScreenHeight);
    if (x1 >= x2 || y1 >= y2) return;
    const blend::SpanBlend how = blend::spanBlend(true);
    Surface& target = internal::framebuffer();
    thread_local std::vector<std::uint32_t> row;
    row.resize(std::size_t(x2 - x1));
    for (int y = y1; y < y2; ++y) {
        const std::uint8_t* alpha = coverage.alpha.data() + std::size_t(y - top) * std::size_t(coverage.width) - left;
        for (int x = x1; x < x2; ++x) row[std::size_t(x - x1)] = (std::uint32_t(alpha[x]) << 24) | rgb;
        blend::blendSpan(target.row(y) + x1, row.data(), x2 - x1, how);
    }
}

// The outline is four strips that never overlap, so each pixel blends once.
void drawBox(int x1, int y1, int x2, int y2, Color color, bool fill) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    if (fill) {
        internal::fillRect(x1, y1, x2, y2, color);
        return;
    }
    internal::fillRect(x1, y1, x2, y1 + 1, color);
    if (y2 - 1 > y1) internal::fillRect(x1, y2 - 1, x2, y2, color);
    internal::fillRect(x1, y1 + 1, x1 + 1, y2 - 1, color);
    if (x2 - 1 > x1) internal::fillRect(x2 - 1, y1 + 1, x2, y2 - 1, color);
}

// A capture reads the screen, so deferred drawing is carried out first; with
// nobody looking there is nothing worth copying.
void copyScreenToImage(int x1, int y1, int x2, int y2, ImageHandle image) {
    if (drawTarget() == DrawTarget::Nowhere) return;
    const Surface& frame = screen();
    Surface* surface = internal::editImage(image);
    if (!surface) return;
    const int left = std::max(x1, 0), top = std::max(y1, 0);
    const int right = std::min({x2, kScreenWidth, x1 + surface->width});
    const int bottom = std::min({y2, kScreenHeight, y1 + surface->height});
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* from = frame.row(y);
        std::copy(from + left, from + std::max(left, right), surface->row(y - y1) + (left - x1));
    }
}

// 24-bit bottom-up BMP, written by hand (rows padded to four bytes).
bool saveScreenBmp(int x1, int y1, int x2, int y2, const std::string& sjisPath) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth), y2 = std::min(y2, kScreenHeight);
    if (x1 >= x2 || y1 >= y2) return false;
    const int width = x2 - x1, height = y2 - y1;
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = std::uint32_t(rowBytes) * std::uint32_t(height);
    const Surface& frame = screen();
    std::vector<std::uint8_t> file;
    auto put16 = [&](std::uint32_t v) { file.push_back(std::uint8_t(v)), file.push_back(std::uint8_t(v >> 8)); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    file.push_back('B'), file.push_back('M');
    put32(54 + imageBytes), put32(0), put32(54);
    put32(40), put32(std::uint32_t(width)), put32(std::uint32_t(height)), put16(1), put16(24);
    put32(0), put32(imageBytes), put32(2835), put32(2835), put32(0), put32(0);
    for (int y = y2 - 1; y >= y1; --y) {
        const std::uint32_t* row = frame.row(y);
        for (int x = x1; x < x2; ++x) {
            file.push_back(std::uint8_t(row[x])), file.push_back(std::uint8_t(row[x] >> 8));
            file.push_back(std::uint8_t(row[x] >> 16));
        }
        file.resize(file.size() + std::size_t(rowBytes - width * 3), 0);
    }
    std::FILE* out = std::fopen(diskPath(sjisPath).c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return (std::fclose(out) == 0) && written;
}

}  // namespace platform
