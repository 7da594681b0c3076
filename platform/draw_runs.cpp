// The alpha runs of every picture drawn honouring its alpha, built on the
// first such draw and kept until the picture is freed or its pixels change.
#include <memory>
#include <vector>

#include "platform/draw_internal.h"

namespace platform {
namespace {

// Indexed by image handle; handles are never reused.
std::vector<std::unique_ptr<blend::AlphaRuns>> runsByImage;

blend::AlphaRuns build(const Surface& surface) {
    blend::AlphaRuns built;
    built.rowStart.reserve(std::size_t(surface.height) + 1);
    for (int y = 0; y < surface.height; ++y) {
        built.rowStart.push_back(std::uint32_t(built.runs.size()));
        const std::uint32_t* row = surface.row(y);
        int x = 0;
        while (x < surface.width) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0) {
                ++x;
                continue;
            }
            const bool opaque = alpha == 255;
            const int begin = x;
            while (x < surface.width && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
            built.runs.push_back({std::uint16_t(begin), std::uint16_t(x), opaque});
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
