// Drawing routines shared between the renderer files; nothing outside platform/ includes this.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/blend.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace platform::internal {

// The framebuffer itself, without bringing deferred drawing up to date
// (screen() does that for everyone who reads it).
Surface& framebuffer();

// A sub-rectangle of an image; false when the handle is invalid or the
// rectangle is empty or not wholly inside the image.
bool sourceOf(ImageHandle image, int srcX, int srcY, int w, int h, blend::SourceRect& out);
bool wholeSourceOf(ImageHandle image, blend::SourceRect& out);

// Rendered text: one coverage byte per pixel, shared with the font cache so
// that a deferred draw keeps it alive.
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

// The drawing primitives every public routine ends in. Each one honours the
// draw target: drawn at once, kept for later, or dropped.
void blitRect(const blend::SourceRect& src, int dx1, int dy1, int dx2, int dy2, bool mirrorX, bool trans);
void blitRotated(const blend::SourceRect& src, double cx, double cy, double scale, double angle, bool mirror,
                 bool trans);
// A solid rectangle (x2, y2 exclusive), clipped, blended with the current mode.
void fillRect(int x1, int y1, int x2, int y2, Color color);
void drawTriangle(const blend::SourceRect& src, const Vertex& v0, const Vertex& v1, const Vertex& v2, bool trans);
void drawWarp(const blend::SourceRect& src, const double (&x)[4], const double (&y)[4], bool trans);
// Text coverage in a colour, its alpha blended like an image's.
void blitCoverage(int left, int top, const std::shared_ptr<const Coverage>& coverage, Color color);

// The same primitives, always straight into the framebuffer.
namespace raster {
void rect(const blend::SourceRect& src, int dx1, int dy1, int dx2, int dy2, bool mirrorX, bool trans);
void rotated(const blend::SourceRect& src, double cx, double cy, double scale, double angle, bool mirror, bool trans);
void fill(int x1, int y1, int x2, int y2, Color color);
void triangle(const blend::SourceRect& src, const Vertex& v0, const Vertex& v1, const Vertex& v2, bool trans);
void warp(const blend::SourceRect& src, const double (&x)[4], const double (&y)[4], bool trans);
void coverage(int left, int top, const Coverage& coverage, Color color);
}  // namespace raster

// The alpha runs of a picture (nullptr when it has none), built on first use.
const blend::AlphaRuns* alphaRuns(ImageHandle image);
// A picture's pixels changed or it was freed: its runs must be built anew.
void forgetAlphaRuns(ImageHandle image);
void forgetAllAlphaRuns();
// The pixels of a picture, to be changed: its runs are forgotten.
Surface* editImage(ImageHandle image);

// Before an image's pixels change or go away (nullptr: every image): deferred
// drawing that reads them is carried out first.
void beforeImageChange(const Surface* changing);

}  // namespace platform::internal
