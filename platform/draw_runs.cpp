// The alpha runs of every picture drawn honouring its alpha, built on the
// first such draw and kept until the picture is freed or its pixels change.
#include <memory>
#include <vector>

#include "platform/draw_internal.h"

namespace platform {
namespace {

// Indexed by image handle; handles are never reused.
std::vector<std::unique_ptr<blend::AlphaRuns>> runsByImage;

// An opaque stretch at least this long inside a partly transparent one gets
// a run of its own (copied); shorter ones go with their neighbours, since a
// run costs more to start than a few pixels cost to blend.
constexpr int kLongOpaque = 16;

// The runs of one stretch of pixels whose alpha is never 0: opaque through
// and through, or cut round its long opaque parts.
void addStretch(const std::uint32_t* row, int begin, int end, std::vector<blend::AlphaRun>& runs) {
    auto opaqueAt = [row](int x) { return (row[x] >> 24) == 255; };
    int mixedFrom = begin;
    int x = begin;
    while (x < end) {
        if (!opaqueAt(x)) {
            ++x;
            continue;
        }
        int opaqueEnd = x;
        while (opaqueEnd < end && opaqueAt(opaqueEnd)) ++opaqueEnd;
        const bool wholeStretch = x == begin && opaqueEnd == end;
        if (wholeStretch || opaqueEnd - x >= kLongOpaque) {
            if (mixedFrom < x) runs.push_back({std::uint16_t(mixedFrom), std::uint16_t(x), false});
            runs.push_back({std::uint16_t(x), std::uint16_t(opaqueEnd), true});
            mixedFrom = opaqueEnd;
        }
        x = opaqueEnd;
    }
    if (mixedFrom < end) runs.push_back({std::uint16_t(mixedFrom), std::uint16_t(end), false});
}

blend::AlphaRuns build(const Surface& surface) {
    blend::AlphaRuns built;
    built.rowStart.reserve(std::size_t(surface.height) + 1);
    for (int y = 0; y < surface.height; ++y) {
        built.rowStart.push_back(std::uint32_t(built.runs.size()));
        const std::uint32_t* row = surface.row(y);
        int x = 0;
        while (x < surface.width) {
            if ((row[x] >> 24) == 0) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < surface.width && (row[x] >> 24) != 0) ++x;
            addStretch(row, begin, x, built.runs);
        }
    }
    built.rowStart.push_back(std::uint32_t(built.runs.size()));
    return built;
}

}  // namespace

const blend::AlphaRuns* internal::alphaRuns(ImageHandle image) {
    const Surface* surface = imageSurface(image);
    // Runs count columns in 16 bits; a wider picture is drawn pixel by pixel.
    if (!surface || surface->width > 65535) return nullptr;
    if (std::size_t(image) >= runsByImage.size()) runsByImage.resize(std::size_t(image) + 1);
    auto& slot = runsByImage[std::size_t(image)];
    if (!slot) slot = std::make_unique<blend::AlphaRuns>(build(*surface));
    return slot.get();
}

void internal::forgetAlphaRuns(ImageHandle image) {
    if (image > 0 && std::size_t(image) < runsByImage.size()) runsByImage[std::size_t(image)].reset();
}

void internal::forgetAllAlphaRuns() { runsByImage.clear(); }

}  // namespace platform
