// Shared setup for the renderer tests: a known screen and small images.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"

namespace drawtest {

// Gives renderer tests a screen in a known state, small images to draw, and direct access to the
// screen's pixels. Tests derive from DrawTest and pass the images they make through keep(), which
// frees them at the end.
inline platform::ImageHandle imageOf(int width, int height, std::initializer_list<std::uint32_t> pixels) {
    platform::Surface surface;
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(pixels.begin(), pixels.end());
    return platform::makeImageFrom(surface);
}

inline platform::ImageHandle solidImage(int width, int height, std::uint32_t pixel) {
    platform::Surface surface;
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(std::size_t(width) * std::size_t(height), pixel);
    return platform::makeImageFrom(surface);
}

// Returns a reference, so tests can set a background pixel as well as read one. x and y must lie
// on the screen.
inline std::uint32_t& at(int x, int y) { return platform::screen().row(y)[x]; }

inline void fillScreen(std::uint32_t pixel) {
    std::fill(platform::screen().pixels.begin(), platform::screen().pixels.end(), pixel);
}

inline int countPixels(std::uint32_t pixel) {
    return int(std::count(platform::screen().pixels.begin(), platform::screen().pixels.end(), pixel));
}

// Every test starts from a black screen, plain blending and full brightness.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::setDrawBright(255, 255, 255);
        platform::clearScreen();
    }
    // Mode and brightness belong to the renderer, not to the fixture, and would otherwise carry
    // over into whatever runs next.
    void TearDown() override {
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::setDrawBright(255, 255, 255);
        for (platform::ImageHandle image : made_) platform::freeImage(image);
    }
    // Returns the handle unchanged, so it can wrap the call that creates the image.
    platform::ImageHandle keep(platform::ImageHandle image) {
        made_.push_back(image);
        return image;
    }

private:
    std::vector<platform::ImageHandle> made_;
};

}  // namespace drawtest
