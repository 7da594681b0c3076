// The draw target of a pass, and the list of draws kept for later in a
// deferred pass. A deferred pass costs a short record per draw; its pixels
// are made only when something reads the screen, and then exactly as an
// immediate pass would have made them: the same primitives, in the same
// order, with the blend settings each draw was made with.
#include <variant>

#include "platform/draw.h"
#include "platform/draw_internal.h"

namespace platform {
namespace {

struct RectBlit {
    blend::SourceRect src;
    int x1, y1, x2, y2;
    bool mirror, trans;
};
struct RotatedBlit {
    blend::SourceRect src;
    double cx, cy, scale, angle;
    bool mirror, trans;
};
struct Fill {
    int x1, y1, x2, y2;
    Color color;
};
struct Triangle {
    blend::SourceRect src;
    Vertex v[3];
    bool trans;
};
struct Warp {
    blend::SourceRect src;
    double x[4], y[4];
    bool trans;
};
struct Text {
    int left, top;
    std::shared_ptr<const internal::Coverage> coverage;
    Color color;
};

struct Command {
    blend::Snapshot blend;
    std::variant<RectBlit, RotatedBlit, Fill, Triangle, Warp, Text> shape;
};

// A pass that keeps drawing this much is drawn out instead, so the list stays small.
constexpr std::size_t kMaxKept = 1 << 16;

struct DeferredState {
    DrawTarget target = DrawTarget::Screen;
    bool startCleared = true;  // the kept draws go onto a cleared screen
    std::vector<Command> kept;
};
DeferredState deferred;

void applyBlend(const blend::Snapshot& wanted) {
    blend::Settings& s = blend::settings();
    s.mode = wanted.mode;
    s.param = wanted.param;
    if (s.brightR != wanted.brightR || s.brightG != wanted.brightG || s.brightB != wanted.brightB)
        setDrawBright(wanted.brightR, wanted.brightG, wanted.brightB);
}

void execute(const RectBlit& c) { internal::raster::rect(c.src, c.x1, c.y1, c.x2, c.y2, c.mirror, c.trans); }
void execute(const RotatedBlit& c) {
    internal::raster::rotated(c.src, c.cx, c.cy, c.scale, c.angle, c.mirror, c.trans);
}
void execute(const Fill& c) { internal::raster::fill(c.x1, c.y1, c.x2, c.y2, c.color); }
void execute(const Triangle& c) { internal::raster::triangle(c.src, c.v[0], c.v[1], c.v[2], c.trans); }
void execute(const Warp& c) { internal::raster::warp(c.src, c.x, c.y, c.trans); }
void execute(const Text& c) { internal::raster::coverage(c.left, c.top, *c.coverage, c.color); }

void clearFramebuffer() {
    Surface& frame = internal::framebuffer();
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF000000u);
}

// Makes the kept draws real, over the screen the pass began with, and draws
// at once from here to the end of the pass.
void drawKept() {
    if (deferred.target != DrawTarget::Deferred) return;
    deferred.target = DrawTarget::Screen;
    const blend::Snapshot current = blend::snapshot();
    if (deferred.startCleared) clearFramebuffer();
    for (const Command& command : deferred.kept) {
        applyBlend(command.blend);
        std::visit([](const auto& shape) { execute(shape); }, command.shape);
    }
    applyBlend(current);
    deferred.kept.clear();
}

bool drawNow() { return deferred.target == DrawTarget::Screen; }

// A draw that does not go to the screen now: kept for later, or dropped.
template <class Shape>
void keep(Shape&& shape) {
    if (deferred.target != DrawTarget::Deferred) return;
    deferred.kept.push_back(Command{blend::snapshot(), std::forward<Shape>(shape)});
    if (deferred.kept.size() >= kMaxKept) drawKept();
}

}  // namespace

Surface& screen() {
    drawKept();
    return internal::framebuffer();
}

void beginFrame(DrawTarget target, FrameStart start) {
    deferred.kept.clear();
    deferred.target = target;
    deferred.startCleared = start == FrameStart::Cleared;
    if (target == DrawTarget::Screen && deferred.startCleared) clearFramebuffer();
}

void endFrame() {
    deferred.kept.clear();
    deferred.target = DrawTarget::Screen;
}

DrawTarget drawTarget() { return deferred.target; }

void clearScreen() {
    switch (deferred.target) {
    case DrawTarget::Screen: clearFramebuffer(); break;
    case DrawTarget::Deferred:  // what was kept is cleared away before it was ever drawn
        deferred.kept.clear();
        deferred.startCleared = true;
        break;
    case DrawTarget::Nowhere: break;
    }
}

void internal::beforeImageChange(const Surface* changing) {
    if (deferred.kept.empty()) return;
    if (!changing) {
        drawKept();
        return;
    }
    const std::uint32_t* begin = changing->pixels.data();
    const std::uint32_t* end = begin + changing->pixels.size();
    for (const Command& command : deferred.kept) {
        const blend::SourceRect* src = std::visit(
            [](const auto& shape) -> const blend::SourceRect* {
                if constexpr (requires { shape.src; }) return &shape.src;
                else return nullptr;
            },
            command.shape);
        if (src && src->pixels >= begin && src->pixels < end) {
            drawKept();
            return;
        }
    }
}

void internal::blitRect(const blend::SourceRect& src, int dx1, int dy1, int dx2, int dy2, bool mirrorX, bool trans) {
    if (drawNow()) raster::rect(src, dx1, dy1, dx2, dy2, mirrorX, trans);
    else keep(RectBlit{src, dx1, dy1, dx2, dy2, mirrorX, trans});
}

void internal::blitRotated(const blend::SourceRect& src, double cx, double cy, double scale, double angle,
                           bool mirror, bool trans) {
    if (drawNow()) raster::rotated(src, cx, cy, scale, angle, mirror, trans);
    else keep(RotatedBlit{src, cx, cy, scale, angle, mirror, trans});
}

void internal::fillRect(int x1, int y1, int x2, int y2, Color color) {
    if (drawNow()) raster::fill(x1, y1, x2, y2, color);
    else keep(Fill{x1, y1, x2, y2, color});
}

void internal::drawTriangle(const blend::SourceRect& src, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                            bool trans) {
    if (drawNow()) raster::triangle(src, v0, v1, v2, trans);
    else keep(Triangle{src, {v0, v1, v2}, trans});
}

void internal::drawWarp(const blend::SourceRect& src, const double (&x)[4], const double (&y)[4], bool trans) {
    if (drawNow()) raster::warp(src, x, y, trans);
    else keep(Warp{src, {x[0], x[1], x[2], x[3]}, {y[0], y[1], y[2], y[3]}, trans});
}

void internal::blitCoverage(int left, int top, const std::shared_ptr<const Coverage>& coverage, Color color) {
    if (drawNow()) raster::coverage(left, top, *coverage, color);
    else keep(Text{left, top, coverage, color});
}

}  // namespace platform
