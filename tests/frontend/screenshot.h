// A 640 x 480 screenshot of a headless run, read back from the 24-bit BMP
// the game writes, with the few questions the screen tests ask of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace frontend_test {

class Screenshot {
public:
    static constexpr int kWidth = 640, kHeight = 480;

    // Empty (valid() false) when the file is missing or not a whole screen.
    explicit Screenshot(const std::filesystem::path& bmp) {
        const std::string bytes = std::filesystem::exists(bmp) ? testsupport::readFile(bmp) : std::string();
        constexpr std::size_t kHeader = 54, kRowBytes = kWidth * 3;
        if (bytes.size() < kHeader + kRowBytes * kHeight) return;
        pixels_.resize(std::size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const unsigned char*>(bytes.data()) + kHeader +
                              std::size_t(kHeight - 1 - y) * kRowBytes;  // bottom-up
            for (int x = 0; x < kWidth; ++x)
                pixels_[std::size_t(y * kWidth + x)] = (std::uint32_t(row[3 * x + 2]) << 16) |
                                                       (std::uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
        }
    }
    bool valid() const { return !pixels_.empty(); }
    // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels_[std::size_t(y * kWidth + x)]; }

    // Pixels of exactly the colour (0xRRGGBB) in the rectangle [x0, x1) x [y0, y1).
    int count(std::uint32_t rgb, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y) == rgb;
        return n;
    }
    int countNot(std::uint32_t rgb) const { return kWidth * kHeight - count(rgb, 0, 0, kWidth, kHeight); }

    // Pixels that differ from another screenshot, leaving out the frame-rate
    // text in the top-right corner (the loop's measurement, not the screen's).
    int differences(const Screenshot& other) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(y < 20 && x >= 580) && at(x, y) != other.at(x, y)) ++n;
        return n;
    }

private:
    std::vector<std::uint32_t> pixels_;
};

}  // namespace frontend_test
