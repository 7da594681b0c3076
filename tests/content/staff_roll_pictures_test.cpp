// The shipped credit pictures against the game's own layout table: every word
// piece the staff roll cuts shows something (a blank piece would be an
// invisible bullet that still hurts), and no ink lies outside the pieces,
// where it would never be seen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"
#include "support/test_support.h"
#include "world/staff_roll.h"

namespace {

// Green is the credit pictures' see-through colour.
const platform::Surface* loadCreditPicture(int picture) {
    // The see-through colour is a global setting, so it is set before the load and cleared
    // straight after, keeping it from applying to pictures loaded later.
    platform::setTransColor(0, 255, 0);
    const auto path = testsupport::dataDir() / ("img/staff" + std::to_string(picture) + ".png");
    const int image = platform::loadImage(path.string());
    platform::clearTransColor();
    return platform::imageSurface(image);
}

// The top byte of a pixel is its alpha. Any value above zero counts as ink, so a faint edge pixel
// does too.
bool opaque(const platform::Surface& surface, int x, int y) { return (surface.row(y)[x] >> 24) != 0; }

// Goes picture by picture and takes only the layout rows cut from that picture. One visible pixel
// is enough for a piece to pass.
TEST(CreditPictures, EveryPieceTheRollCutsShowsInk) {
    for (int picture = 0; picture < kStaffPictures; ++picture) {
        const platform::Surface* surface = loadCreditPicture(picture);
        ASSERT_NE(surface, nullptr) << "staff" << picture;
        for (int row = 0; row < kStaffRows; ++row) {
            const StaffRow& layout = kStaffRollLayout[std::size_t(row)];
            if (layout.picture != picture) continue;
            for (int word = 0; word < layout.words; ++word) {
                // Words sit at even steps along the row: with a step of 40 and a width of 32, word
                // 2 covers x from 80 to 111.
                const int left = word * layout.step;
                // Both bounds are asserted before the scan, so it never reads pixels outside the
                // picture.
                ASSERT_LE(left + layout.width, surface->width);
                ASSERT_LE(layout.sourceY + layout.height, surface->height);
                bool ink = false;
                // The !ink in both loop conditions ends the scan at the first visible pixel.
                for (int y = layout.sourceY; y < layout.sourceY + layout.height && !ink; ++y)
                    for (int x = left; x < left + layout.width && !ink; ++x) ink = opaque(*surface, x, y);
                EXPECT_TRUE(ink) << "row " << row + 1 << ", word " << word << " of staff" << picture << " is blank";
            }
        }
    }
}

TEST(CreditPictures, NothingIsDrawnOutsideThePieces) {
    for (int picture = 0; picture < kStaffPictures; ++picture) {
        const platform::Surface* surface = loadCreditPicture(picture);
        ASSERT_NE(surface, nullptr);
        // One flag per pixel, stored row by row: in a picture 640 wide, x 10 on row 2 is entry 2 *
        // 640 + 10 = 1290. Pieces that overlap simply set the same flag again.
        std::vector<bool> cut(std::size_t(surface->width) * std::size_t(surface->height), false);
        for (const StaffRow& layout : kStaffRollLayout) {
            if (layout.picture != picture) continue;
            for (int word = 0; word < layout.words; ++word)
                for (int y = layout.sourceY; y < layout.sourceY + layout.height; ++y)
                    for (int x = word * layout.step; x < word * layout.step + layout.width; ++x)
                        cut[std::size_t(y) * std::size_t(surface->width) + std::size_t(x)] = true;
        }
        // Stray pixels are counted and reported once per picture, instead of one failure for each
        // pixel.
        int stray = 0;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x)
                if (!cut[std::size_t(y) * std::size_t(surface->width) + std::size_t(x)] && opaque(*surface, x, y))
                    ++stray;
        EXPECT_EQ(stray, 0) << "pixels of staff" << picture << " that no piece shows";
    }
}

}  // namespace
