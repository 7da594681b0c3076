// Software drawing into the one 640 x 480 framebuffer. Every blend mode and the
// draw brightness are computed here, exactly, so headless and windowed frames
// are the same pixels.
//
// Blending (src channel c, after brightness c * bright / 255; a = pixel alpha;
// p = blend parameter 0-255):
//   None : dst = lerp(dst, c, a)             (a = 255 for opaque pixels)
//   Alpha: dst = lerp(dst, c, a * p / 255)
//   Add  : dst = min(255, dst + c * a * p / 65025)
//   Sub  : dst = max(0,   dst - c * a * p / 65025)
// "trans" asks for the colour key / alpha to be honoured; without it every
// pixel is drawn as if opaque (alpha 255).
#pragma once
#include <string>
#include "platform/image.h"
#include "platform/types.h"

namespace platform {

// The framebuffer every draw goes into, up to date with everything drawn so
// far (reading it carries out drawing that was kept for later).
Surface& screen();

// Where the drawing of a pass goes. Nobody looks at most headless passes, and
// a window skips passes under frame skip: such passes need not put a pixel
// anywhere unless something reads the screen after all.
enum class DrawTarget {
    Screen,    // drawn at once: the frame is shown or saved
    Deferred,  // kept as a list; carried out only when the
               // screen is read (a capture, a screenshot, present) or a picture
               // it uses is about to change, and dropped at the end of the pass
    Nowhere,   // nobody will ever look: every drawing call returns at once
};
// How a pass's picture begins: on a cleared screen (a shown pass), or on the
// screen as the last pass left it (a pass the frame skip leaves unshown draws
// over it, as it always has).
enum class FrameStart { Cleared, AsItStands };
// Starts a pass: Screen draws at once, Deferred starts an empty list over the
// screen it would have (carried out only when read), Nowhere draws nothing
// until the next pass.
void beginFrame(DrawTarget target, FrameStart start = FrameStart::Cleared);
// Ends the pass: drawing kept for later is dropped; the target is Screen again.
void endFrame();
DrawTarget drawTarget();

void setDrawBlendMode(BlendMode mode, int param);
BlendMode drawBlendMode();
int drawBlendParam();
void setDrawBright(int r, int g, int b);

void clearScreen();
// Top-left at (x, y).
void drawGraph(int x, int y, ImageHandle image, bool trans);
// Mirrored left-right, top-left at (x, y).
void drawTurnGraph(int x, int y, ImageHandle image, bool trans);
// Sub-rectangle (srcX, srcY, w, h) of the image, top-left at (x, y).
void drawRectGraph(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image, bool trans, bool turn);
// Whole image stretched to the rectangle (x1, y1)-(x2, y2) (x2, y2 exclusive).
void drawExtendGraph(int x1, int y1, int x2, int y2, ImageHandle image, bool trans);
// Sub-rectangle stretched to a rectangle.
void drawRectExtendGraph(int x1, int y1, int x2, int y2, int srcX, int srcY, int w, int h, ImageHandle image, bool trans);
// Centre of the image at (cx, cy), scaled, rotated by angle (radians, clockwise on screen since y points down).
void drawRotaGraph(double cx, double cy, double scale, double angle, ImageHandle image, bool trans, bool turn);
// Same for a sub-rectangle of the image.
void drawRectRotaGraph(double cx, double cy, int srcX, int srcY, int w, int h, double scale, double angle,
                       ImageHandle image, bool trans, bool turn);
// Whole image warped onto the quadrilateral: corners top-left, top-right,
// bottom-right, bottom-left (a plain bilinear warp).
void drawModiGraph(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   ImageHandle image, bool trans);

// Textured triangles: three vertices each, u/v in 0..1 of the image.
struct Vertex {
    double x, y;
    double u, v;
};
void drawTriangles(const Vertex* vertices, int triangleCount, ImageHandle image, bool trans);

// Box (x2, y2 exclusive), blended with the current mode.
void drawBox(int x1, int y1, int x2, int y2, Color color, bool fill);
// Copy the screen rectangle (x1, y1)-(x2, y2) into the image's top-left.
void copyScreenToImage(int x1, int y1, int x2, int y2, ImageHandle image);
// Save the screen rectangle as a 24-bit BMP. False when the file cannot be written.
bool saveScreenBmp(int x1, int y1, int x2, int y2, const std::string& sjisPath);

}  // namespace platform
