// Images: decoded once into 32-bit ARGB surfaces that the software renderer
// draws from. The colour key is applied at load time (matching pixels get
// alpha 0); PNG alpha is kept as well.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major
    std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
};

// Colour key used by every load from now on (initially none: nothing keyed).
void setTransColor(int r, int g, int b);
// No colour key for the loads from now on.
void clearTransColor();

// path is Shift-JIS, relative to the game folder. Tries the file as named.
// Returns -1 when the file is missing or cannot be decoded.
ImageHandle loadImage(const std::string& sjisPath);
// Loads one picture and cuts it into count tiles of w x h, columns per row
// `columns`, row-major. Fills out with count handles. False on failure.
bool loadDivImage(const std::string& sjisPath, int count, int columns, int w, int h, std::vector<ImageHandle>& out);
// An image of the given size, all pixels transparent black.
ImageHandle makeImage(int w, int h);
// An image wrapping pixels the caller already has (copied; tests and generated tiles).
ImageHandle makeImageFrom(const Surface& surface);
bool getImageSize(ImageHandle image, int* w, int* h);
void freeImage(ImageHandle image);
// Frees every image (loading screens before a full reload, shutdown).
void freeAllImages();
// The pixels of a picture, to read (the renderer and tests). nullptr for an invalid handle.
const Surface* imageSurface(ImageHandle image);

// True when an image file (BMP/PNG) exists at the Shift-JIS path.
bool imageFileExists(const std::string& sjisPath);

}  // namespace platform
