// Drawing routines shared between the renderer files; nothing outside platform/ includes this.
#pragma once
#include "platform/blend.h"
#include "platform/image.h"

namespace platform::internal {

// A sub-rectangle of an image; false when the handle is invalid or the
// rectangle is empty or not wholly inside the image.
bool sourceOf(ImageHandle image, int srcX, int srcY, int w, int h, blend::SourceRect& out);
bool wholeSourceOf(ImageHandle image, blend::SourceRect& out);

void blitRect(const blend::SourceRect& src, int dx1, int dy1, int dx2, int dy2, bool mirrorX, bool trans);
void blitRotated(const blend::SourceRect& src, double cx, double cy, double scale, double angle, bool mirror,
                 bool trans);
// A solid rectangle (x2, y2 exclusive), clipped, blended with the current mode.
void fillRect(int x1, int y1, int x2, int y2, Color color);

}  // namespace platform::internal
