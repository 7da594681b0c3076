/*
 * Builds small pictures on disk, loads them through the platform's handle-based image calls and
 * compares the resulting surfaces pixel by pixel. A test writes its file into a scratch folder,
 * gets a handle from a load and reads the pixels back through `imageSurface`. The transparent
 * colour is set apart from the load call and outlasts it, so it has to be set before the load it
 * is meant for, and the fixtures clear it afterwards. The first group runs without opening video.
 * The second opens it headless, where decoding waits until a surface is read, and checks what is
 * known before that moment and what comes after.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/draw.h"
#include "platform/image.h"
#include "platform/video.h"
#include "support/test_support.h"

namespace {

using testsupport::ScratchFolder;

// Pixels are 0xAARRGGBB, so this is the opaque form of the key colour that the tests set as (255,
// 255, 0).
constexpr std::uint32_t kYellow = 0xFFFFFF00;

class ImageTest : public ::testing::Test {
protected:
    // The colour key belongs to the platform, not to a picture. Left set, it would turn yellow
    // transparent in the next test too, and `WithoutAColourKeyNothingIsKeyed` needs it unset.
    void TearDown() override { platform::clearTransColor(); }
};

TEST_F(ImageTest, ColourKeyTurnsExactMatchesTransparentAtLoad) {
    ScratchFolder folder("imgkey");
    const std::uint32_t pixels[4] = {kYellow, 0xFF102030, 0xFFFFFE00, kYellow};
    testsupport::writeFile(folder / "key.bmp", testsupport::bmp24(2, 2, pixels));
    platform::setTransColor(255, 255, 0);
    const auto image = platform::loadImage((folder / "key.bmp").string());
    ASSERT_NE(image, platform::kInvalidHandle);
    const platform::Surface* surface = platform::imageSurface(image);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width, 2);
    ASSERT_EQ(surface->height, 2);
    EXPECT_EQ(surface->row(0)[0], 0x00FFFF00u);  // keyed: alpha 0, colour kept for untransparent draws
    EXPECT_EQ(surface->row(0)[1], 0xFF102030u);  // a picture without alpha is opaque
    EXPECT_EQ(surface->row(1)[0], 0xFFFFFE00u);  // one step off the key stays
    EXPECT_EQ(surface->row(1)[1], 0x00FFFF00u);
    platform::freeImage(image);
}

TEST_F(ImageTest, WithoutAColourKeyNothingIsKeyed) {
    ScratchFolder folder("imgnokey");
    // The same yellow that the test above sees keyed. Here it must come back with alpha 255, which
    // shows that yellow has no special meaning by itself.
    const std::uint32_t pixels[1] = {kYellow};
    testsupport::writeFile(folder / "plain.bmp", testsupport::bmp24(1, 1, pixels));
    const auto image = platform::loadImage((folder / "plain.bmp").string());
    ASSERT_NE(image, platform::kInvalidHandle);
    EXPECT_EQ(platform::imageSurface(image)->row(0)[0], kYellow);
}

TEST_F(ImageTest, PngAlphaIsKeptAndTheKeyStillApplies) {
    ScratchFolder folder("imgpng");
    // One half-transparent pixel, one fully transparent and one opaque pixel in the key colour, so
    // the file's own alpha and the key are checked in one load.
    const std::uint32_t pixels[3] = {0x80102030, 0x00000000, 0xFFFFFF00};
    testsupport::writeFile(folder / "a.png", testsupport::pngRgba(3, 1, pixels));
    platform::setTransColor(255, 255, 0);
    const auto image = platform::loadImage((folder / "a.png").string());
    ASSERT_NE(image, platform::kInvalidHandle);
    const platform::Surface* surface = platform::imageSurface(image);
    EXPECT_EQ(surface->row(0)[0], 0x80102030u);
    // Only the alpha is compared; what colour lies under a fully transparent pixel is left open.
    EXPECT_EQ(surface->row(0)[1] >> 24, 0u);
    EXPECT_EQ(surface->row(0)[2], 0x00FFFF00u);
}

TEST_F(ImageTest, MissingOrBrokenFilesGiveMinusOne) {
    ScratchFolder folder("imgmissing");
    EXPECT_EQ(platform::loadImage((folder / "none.png").string()), platform::kInvalidHandle);
    testsupport::writeFile(folder / "junk.png", "not a picture");
    EXPECT_EQ(platform::loadImage((folder / "junk.png").string()), platform::kInvalidHandle);
    // Existence is a separate question from readability: junk.png is there although it cannot be
    // loaded.
    EXPECT_FALSE(platform::imageFileExists((folder / "none.png").string()));
    EXPECT_TRUE(platform::imageFileExists((folder / "junk.png").string()));
    // Starts at a value no size query would leave by accident. A query on an invalid handle must
    // return false without writing to `w`, and must accept a null height pointer.
    int w = 7;
    EXPECT_FALSE(platform::getImageSize(platform::kInvalidHandle, &w, nullptr));
    EXPECT_EQ(w, 7);
}

TEST_F(ImageTest, LoadDivImageCutsTilesRowMajor) {
    ScratchFolder folder("imgdiv");
    // 4 x 2 picture, tiles of 2 x 1, two per row: tile i holds pixels (2i, 2i+1) of the row-major list.
    std::uint32_t pixels[8];
    // The blue byte runs 0x01, 0x11 up to 0x71, so no two pixels are equal and a tile cut from the
    // wrong place shows. Alpha is set to 255 because a 24-bit BMP loads as opaque.
    for (int i = 0; i < 8; ++i) pixels[i] = 0xFF000000u | std::uint32_t(i * 0x10 + 1);
    testsupport::writeFile(folder / "sheet.bmp", testsupport::bmp24(4, 2, pixels));
    std::vector<platform::ImageHandle> tiles;
    // The numbers are four tiles, two per row, each 2 wide and 1 high.
    ASSERT_TRUE(platform::loadDivImage((folder / "sheet.bmp").string(), 4, 2, 2, 1, tiles));
    ASSERT_EQ(tiles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        int w = 0, h = 0;
        ASSERT_TRUE(platform::getImageSize(tiles[std::size_t(i)], &w, &h));
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        const platform::Surface* tile = platform::imageSurface(tiles[std::size_t(i)]);
        // Tile 2 is the first one of the lower row, so it must begin with pixels[4], 0xFF000041.
        EXPECT_EQ(tile->row(0)[0], pixels[2 * i]) << i;
        EXPECT_EQ(tile->row(0)[1], pixels[2 * i + 1]) << i;
    }
    std::vector<platform::ImageHandle> tooMany;
    // Six tiles at two per row need three rows, but the picture is only 2 pixels high.
    EXPECT_FALSE(platform::loadDivImage((folder / "sheet.bmp").string(), 6, 2, 2, 1, tooMany));
    // Two tiles of width 3 side by side need 6 pixels, but the picture is 4 wide.
    EXPECT_FALSE(platform::loadDivImage((folder / "sheet.bmp").string(), 2, 2, 3, 1, tooMany));
}

TEST_F(ImageTest, FreedHandlesAreNeverHandedOutAgain) {
    const auto first = platform::makeImage(2, 2);
    ASSERT_NE(first, platform::kInvalidHandle);
    EXPECT_EQ(platform::imageSurface(first)->row(1)[1], 0u);  // transparent black
    platform::freeImage(first);
    // A freed handle gives a null surface, so a caller still holding it can find out that the
    // picture is gone.
    EXPECT_EQ(platform::imageSurface(first), nullptr);
    const auto second = platform::makeImage(3, 1);
    // Made straight after the release, when reuse of the number would be most likely. If it were
    // reused, an old copy of `first` would silently name the new picture.
    EXPECT_NE(second, first);
    platform::freeAllImages();
    EXPECT_EQ(platform::imageSurface(second), nullptr);
    EXPECT_EQ(platform::makeImage(0, 5), platform::kInvalidHandle);
}

TEST_F(ImageTest, SavedScreenshotLoadsBackPixelForPixel) {
    ScratchFolder folder("shot");
    platform::clearScreen();
    // A reference to the live screen: the pixels written below are the ones `saveScreenBmp` reads.
    platform::Surface& frame = platform::screen();
    // Red, green and blue follow x, y and x + y at different rates, so swapped channels or flipped
    // rows cannot pass. At (100, 100) they are 700 & 255 = 188, 300 & 255 = 44 and 200, giving
    // 0xFFBC2CC8. Alpha must be 255, since the 24-bit file cannot carry it and loads back opaque.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) frame.row(y)[x] = 0xFF000000u | std::uint32_t((x * 7) & 255) << 16 | std::uint32_t((y * 3) & 255) << 8 | std::uint32_t((x + y) & 255);
    const std::string path = (folder / "26_01_02_03_04_05.bmp").string();
    ASSERT_TRUE(platform::saveScreenBmp(0, 0, 640, 480, path));
    const std::string bytes = testsupport::readFile(path);
    // 54 is the 14-byte file header plus the 40-byte info header; the check also guards the index
    // 28 below.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(std::uint8_t(bytes[28]), 24);  // bits per pixel
    const auto image = platform::loadImage(path);
    ASSERT_NE(image, platform::kInvalidHandle);
    const platform::Surface* loaded = platform::imageSurface(image);
    ASSERT_EQ(loaded->width, 640);
    ASSERT_EQ(loaded->height, 480);
    EXPECT_EQ(loaded->pixels, frame.pixels);

    // An odd-width part (row padding) of the screen.
    const std::string part = (folder / "part.bmp").string();
    // Right and bottom are exclusive: 5 to 8 and 6 to 8 give a picture 3 wide and 2 high. Its rows
    // hold 9 bytes of pixels, padded to 12 in the file.
    ASSERT_TRUE(platform::saveScreenBmp(5, 6, 8, 8, part));
    const auto small = platform::loadImage(part);
    ASSERT_NE(small, platform::kInvalidHandle);
    // The last pixel of the part, at screen position (5 + 2, 6 + 1). Being in the second stored
    // column run, it would shift if the row padding were miscounted.
    EXPECT_EQ(platform::imageSurface(small)->row(1)[2], frame.row(7)[7]);
    // The folder "no" does not exist, so the save has to report failure.
    EXPECT_FALSE(platform::saveScreenBmp(0, 0, 10, 10, (folder / "no" / "such.bmp").string()));
}

}  // namespace

// Headless, a picture's size comes from its header at once and its pixels
// when first read, with the colour key of its load; nobody watching, nothing
// is decoded. A file that turns out damaged draws nothing.
namespace {

class HeadlessImageTest : public ::testing::Test {
protected:
    // Video must be open before a test loads anything, since headless mode decides whether the
    // load decodes or only reads the header.
    void SetUp() override {
        platform::VideoOptions options;
        options.headless = true;
        ASSERT_TRUE(platform::openVideo(options));
    }
    void TearDown() override {
        platform::clearTransColor();
        platform::closeVideo();
    }
};

TEST_F(HeadlessImageTest, SizeAtOncePixelsWithTheLoadsColourKeyWhenRead) {
    ScratchFolder folder("imglazy");
    const std::uint32_t pixels[6] = {kYellow, 0xFF102030, 0xFF405060, 0xFF708090, kYellow, 0xFF0000FF};
    testsupport::writeFile(folder / "key.bmp", testsupport::bmp24(3, 2, pixels));
    const std::uint32_t rgba[2] = {0x80102030, 0xFFFFFF00};
    testsupport::writeFile(folder / "a.png", testsupport::pngRgba(2, 1, rgba));
    platform::setTransColor(255, 255, 0);
    const auto bmp = platform::loadImage((folder / "key.bmp").string());
    platform::clearTransColor();  // the key of the load counts, not the one of the first read
    const auto png = platform::loadImage((folder / "a.png").string());
    ASSERT_NE(bmp, platform::kInvalidHandle);
    ASSERT_NE(png, platform::kInvalidHandle);
    int w = 0, h = 0;
    // Asked before any `imageSurface` call, so the size has to come from the header.
    ASSERT_TRUE(platform::getImageSize(bmp, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_TRUE(platform::getImageSize(png, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // The files may go now: the pixels come from the file as it was at the first read.
    const platform::Surface* surface = platform::imageSurface(bmp);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->row(0)[0], 0x00FFFF00u);
    EXPECT_EQ(surface->row(0)[1], 0xFF102030u);
    EXPECT_EQ(surface->row(1)[2], 0xFF0000FFu);
    // The two pictures were loaded under different key settings, and each keeps its own: yellow is
    // transparent in the BMP and opaque here.
    EXPECT_EQ(platform::imageSurface(png)->row(0)[1], 0xFFFFFF00u) << "loaded without a key";
    EXPECT_EQ(platform::imageSurface(png)->row(0)[0], 0x80102030u);
    platform::freeImage(bmp);
    platform::freeImage(png);
}

TEST_F(HeadlessImageTest, ADamagedBodyBehindAGoodHeaderDrawsNothing) {
    ScratchFolder folder("imglazybad");
    const std::uint32_t rgba[4] = {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030};
    std::string png = testsupport::pngRgba(2, 2, rgba);
    // The signature takes 8 bytes and the complete IHDR chunk 25, so 33 bytes hold the size and
    // the cut falls 7 bytes into the next chunk.
    png.resize(40);  // the header survives, the pixels do not
    testsupport::writeFile(folder / "cut.png", png);
    const auto image = platform::loadImage((folder / "cut.png").string());
    // The load succeeds because only the header has been read; the damage comes to light at the
    // first read of the pixels.
    ASSERT_NE(image, platform::kInvalidHandle);
    const platform::Surface* surface = platform::imageSurface(image);
    ASSERT_NE(surface, nullptr);
    // The surface still has the 2 x 2 size from the header, so code that drew by that size stays
    // within the pixels.
    ASSERT_EQ(surface->pixels.size(), 4u);
    for (const std::uint32_t pixel : surface->pixels) EXPECT_EQ(pixel >> 24, 0u);
    platform::freeImage(image);
}

TEST_F(HeadlessImageTest, AFileWithoutAHeaderWeKnowIsDecodedAtOnce) {
    ScratchFolder folder("imglazynone");
    // Without a size in a known header there is nothing to answer size queries with, so failure
    // has to come from the load itself, not from a later read.
    testsupport::writeFile(folder / "junk.png", std::string(64, 'x'));
    EXPECT_EQ(platform::loadImage((folder / "junk.png").string()), platform::kInvalidHandle);
}

// mended: a damaged header claiming 16384 x 16384 was taken at its word, and
// the picture's first read asked for 1 GiB of transparent pixels.
TEST_F(HeadlessImageTest, AnOversizedClaimIsRefusedBeforeAnyPixel) {
    ScratchFolder folder("imghuge");
    const std::uint32_t rgba[1] = {0xFF102030};
    std::string png = testsupport::pngRgba(1, 1, rgba);
    // Width and height are big-endian at offsets 16 and 20, and 00 00 40 00 is 0x4000. The
    // explicit length 4 is needed because the literal begins with a zero byte.
    for (int at : {16, 20}) png.replace(std::size_t(at), 4, std::string("\0\0\x40\0", 4));  // 16384
    testsupport::writeFile(folder / "huge.png", png);
    EXPECT_EQ(platform::loadImage((folder / "huge.png").string()), platform::kInvalidHandle);
    std::vector<platform::ImageHandle> tiles;
    // Four 8 x 8 tiles would fit easily into the claimed size, so the tile grid offers no reason
    // to refuse; cutting a sheet must respect the same bound.
    EXPECT_FALSE(platform::loadDivImage((folder / "huge.png").string(), 4, 2, 8, 8, tiles));
}

TEST_F(HeadlessImageTest, DrawingNowhereNeverDecodes) {
    ScratchFolder folder("imglazynowhere");
    const std::uint32_t pixels[1] = {0xFF112233};
    testsupport::writeFile(folder / "p.bmp", testsupport::bmp24(1, 1, pixels));
    const auto image = platform::loadImage((folder / "p.bmp").string());
    ASSERT_NE(image, platform::kInvalidHandle);
    std::filesystem::remove(folder / "p.bmp");  // decoding now would find nothing
    platform::beginFrame(platform::DrawTarget::Nowhere);
    // Plain, part and rotated drawing are each tried, as each has to skip the decode when the
    // frame goes nowhere.
    platform::drawGraph(0, 0, image, false);
    platform::drawRectGraph(0, 0, 0, 0, 1, 1, image, false, false);
    platform::drawRotaGraph(5, 5, 2.0, 0.3, image, false, false);
    platform::endFrame();
    // The same bytes return before the first real read, which can therefore succeed only if it
    // still looks at the file.
    testsupport::writeFile(folder / "p.bmp", testsupport::bmp24(1, 1, pixels));
    EXPECT_EQ(platform::imageSurface(image)->row(0)[0], 0xFF112233u) << "decoded only now, from the file restored";
    platform::freeImage(image);
}

}  // namespace
