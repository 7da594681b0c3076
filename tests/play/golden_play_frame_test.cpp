// The golden frame of the whole play field: the busiest frame the benchmarks
// draw (stage picture, dirt, side panel, eight fuzzballs and a full bullet
// table with additive, translucent, turning and scaled sprites), hashed.
// Its hash was taken before the renderer's loops were tuned (re-taken when the
// side panel's captions were redrawn, and for the art pass of white-hot bullet
// cores, darker grounds and dust-bunny dirt); any change to the pixels of a play
// frame shows here. A deliberate change (new pictures in
// data/img, a new look of the side panel) prints the hash to put here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/report.h"
#include "objects/object_tables.h"
#include "platform/draw.h"
#include "play_scene.h"
#include "support/test_support.h"

namespace {

std::uint64_t screenHash() {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint32_t pixel : platform::screen().pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

void expectScreenHash(std::uint64_t expected, const char* scene) {
    const std::uint64_t actual = screenHash();
    if (actual == expected) return;
    const auto shot = std::filesystem::temp_directory_path() / (std::string("golden_") + scene + ".bmp");
    platform::saveScreenBmp(0, 0, 640, 480, shot.string());
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(actual));
    ADD_FAILURE() << scene << ": the picture changed; hash " << text << " (screen saved as " << shot.string() << ")";
}

TEST(GoldenPlayFrame, FullBulletTableOverTheDirtyGroundWithTheSidePanel) {
    playscene::PlayScene scene(testsupport::dataDir());
    ASSERT_TRUE(scene.ready());
    scene.fillBulletTable();
    ASSERT_EQ(LiveBulletCount(), kBulletSlots);
    scene.playPass(platform::DrawTarget::Screen);
    expectScreenHash(0xf1b00ab9e1be5b4bull, "play_frame");
}

// The same second of the busy scene played three ways: drawn at once, kept
// for later and dropped, and not drawn at all. The world ends the same, and
// the frame drawn after it is the same picture.
TEST(GoldenPlayFrame, TheSceneEvolvesTheSameWhateverIsDrawn) {
    const platform::DrawTarget targets[] = {platform::DrawTarget::Screen, platform::DrawTarget::Deferred,
                                            platform::DrawTarget::Nowhere};
    std::uint64_t firstState = 0, firstPicture = 0;
    for (const platform::DrawTarget target : targets) {
        playscene::PlayScene scene(testsupport::dataDir());
        ASSERT_TRUE(scene.ready());
        for (int pass = 0; pass < 60; ++pass) {
            scene.fillBulletTable();
            scene.playPass(target);
        }
        const std::uint64_t state = SimulationStateHash();
        scene.playPass(platform::DrawTarget::Screen);
        const std::uint64_t picture = screenHash();
        if (target == platform::DrawTarget::Screen) {
            firstState = state;
            firstPicture = picture;
            continue;
        }
        EXPECT_EQ(state, firstState) << "target " << int(target);
        EXPECT_EQ(picture, firstPicture) << "target " << int(target);
    }
}

}  // namespace
