// How lasers reach the screen: the frame's laser list, the three passes of a
// beam (only the outer glow tinted) and where the draw-queue flush puts the
// beams: above the characters, below the bullets, and nowhere on frames that
// are not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/config.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

using platform::makeColor;

// Queues beams through Update or Draw, draws them with DrawLasers or a flush of the draw queue,
// and checks single pixels of the software-readable screen. The list of waiting beams is separate
// from the bullet table that owns them, so the tests also check when it is emptied: after drawing,
// on an undrawn frame, on a discard and when the tables are cleared. Blend mode, brightness,
// screen and config are global, so the fixture puts them in a known state before each test and
// tidies up after it.
class LaserDrawing : public WeaponsTest {
protected:
    LaserDrawing() {
        platform::setDrawBlendMode(platform::BlendMode::None, 255);
        platform::setDrawBright(255, 255, 255);
        platform::clearScreen();
        texture_ = solid(8, 8, 0xFFFFFFFFu);
        // This corner lies away from the beams, so their updates do not touch the player.
        putPlayerCentre(470, 20);
    }
    ~LaserDrawing() override {
        // One test switches software drawing on, and the setting would otherwise carry over into
        // later tests.
        config.softwareDrawing = 0;
        for (int image : made_) platform::freeImage(image);
        platform::clearScreen();
    }
    // Makes an image of one colour and returns its handle. Each handle is also kept in the list,
    // from which the destructor frees it.
    int solid(int w, int h, std::uint32_t pixel) {
        platform::Surface surface;
        surface.width = w;
        surface.height = h;
        surface.pixels.assign(std::size_t(w) * std::size_t(h), pixel);
        made_.push_back(platform::makeImageFrom(surface));
        return made_.back();
    }
    // A full-grown beam pointing right from (x, y), 200 long and 40 wide,
    // drawn with the white test texture and a red glow.
    CLaser* beamAt(double x, double y) {
        // With 0 growth frames and 500 frames of full strength, the beam has its whole width from
        // its first update on.
        auto* laser = new CLaser(nullptr, x, y, 40, 200, 0, 0, 500, true, 255, 0, 0, nullptr, texture_);
        AddBullet(laser);
        return laser;
    }
    // Coordinates are not checked here, so callers must pass a point on the screen.
    static std::uint32_t pixel(int x, int y) { return platform::screen().row(y)[x]; }
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    static int red(std::uint32_t p) { return int(p >> 16 & 255); }
    static int green(std::uint32_t p) { return int(p >> 8 & 255); }
    static int blue(std::uint32_t p) { return int(p & 255); }

    int texture_ = -1;
    std::vector<int> made_;
};

TEST_F(LaserDrawing, OnlyTheOuterGlowCarriesTheTint) {
    // Both drawing paths have to give the same picture, within the tolerances below.
    for (int software : {0, 1}) {
        config.softwareDrawing = std::int8_t(software);
        platform::clearScreen();
        CLaser* laser = beamAt(100, 240);
        laser->Update();  // queues itself
        ASSERT_EQ(QueuedLaserCount(), 1);
        // A nonzero argument draws the listed beams, while 0 only throws them away.
        DrawLasers(1);
        // Half-width 20: the glow reaches 24 from the axis, the inner passes 16.
        const std::uint32_t core = pixel(200, 240), glow = pixel(200, 260), outside = pixel(200, 266);
        EXPECT_GT(red(core), 200) << "software " << software;
        // The glow adds red alone, so green and blue at the core can only come from the white
        // texture of the inner passes. Had those been tinted red as well, green would be 0 here.
        EXPECT_EQ(green(core), blue(core)) << "the inner passes are untinted";
        EXPECT_GT(green(core), 150);
        // Row 260 is 20 from the axis, past the inner passes at 16 but within the glow at 24. Row
        // 266 is 26 away and stays black.
        EXPECT_NEAR(red(glow), 96, 1) << "the glow alone: red at strength 96";
        EXPECT_EQ(green(glow), 0);
        EXPECT_EQ(blue(glow), 0);
        EXPECT_EQ(outside, makeColor(0, 0, 0));
        EXPECT_EQ(pixel(99, 240), makeColor(0, 0, 0)) << "nothing behind the origin";
        EXPECT_EQ(pixel(301, 240), makeColor(0, 0, 0)) << "nothing beyond the tip";
        EXPECT_EQ(QueuedLaserCount(), 0) << "drawing empties the list";
        // The first round's beam must leave the table before the next drawing path gets a beam of
        // its own.
        ClearObjectTables();
    }
}

TEST_F(LaserDrawing, DrawingLeavesPlainBlendingAndWhiteBrightness) {
    beamAt(100, 240)->Update();
    DrawLasers(1);
    EXPECT_EQ(platform::drawBlendMode(), platform::BlendMode::None);
    // The white box is drawn on black, away from the beam. A leftover red brightness would turn it
    // red, but leftover additive blending would not show, which is why the blend mode is checked
    // separately.
    platform::drawBox(400, 400, 410, 410, makeColor(255, 255, 255), true);
    EXPECT_EQ(pixel(405, 405), makeColor(255, 255, 255)) << "no tint left behind";
}

TEST_F(LaserDrawing, TheAlphaFactorScalesEveryPass) {
    CLaser* laser = beamAt(100, 240);
    laser->SetAlphaFactor(0.5);
    laser->Update();
    DrawLasers(1);
    // Half of the glow's usual 96 is 48.
    EXPECT_NEAR(red(pixel(200, 260)), 48, 1);
    platform::clearScreen();
    laser->SetAlphaFactor(0);
    // The previous draw emptied the list, so the beam has to queue itself again. It still does so
    // at factor 0, and each pass then adds nothing.
    laser->Update();
    DrawLasers(1);
    EXPECT_EQ(pixel(200, 240), makeColor(0, 0, 0));
}

TEST_F(LaserDrawing, AWidthlessBeamDrawsNothing) {
    // With 40 growth frames the first update gives a width of 0/40. Such a beam still takes up a
    // place in the list.
    auto* laser = new CLaser(nullptr, 100, 240, 40, 200, 0, 40, 70, true, 255, 0, 0, nullptr, texture_);
    AddBullet(laser);
    laser->Update();  // age 0: width factor 0
    EXPECT_EQ(QueuedLaserCount(), 1);
    DrawLasers(1);
    EXPECT_EQ(pixel(200, 240), makeColor(0, 0, 0));
}

TEST_F(LaserDrawing, The129thBeamOfAFrameIsNotDrawn) {
    // These beams stay outside the bullet table, which need not hold this many. The list points at
    // them, so the vector must keep them alive until the draw below.
    std::vector<std::unique_ptr<CLaser>> beams;
    // One beam more than the list holds. The full list refuses the newcomer and keeps the earlier
    // ones, so row 100 is lit and row 400 stays black.
    for (int i = 0; i < kLaserListCapacity + 1; ++i) {
        const double y = i == kLaserListCapacity ? 400 : 100;  // the last one alone at y 400
        beams.push_back(std::make_unique<CLaser>(nullptr, 100, y, 40, 200, 0, 0, 500, true, 255, 0, 0, nullptr,
                                                 texture_));
        beams.back()->Update();
    }
    EXPECT_EQ(QueuedLaserCount(), kLaserListCapacity);
    DrawLasers(1);
    EXPECT_NE(pixel(200, 100), makeColor(0, 0, 0));
    EXPECT_EQ(pixel(200, 400), makeColor(0, 0, 0));
}

TEST_F(LaserDrawing, DeadBeamsAreNotListed) {
    CLaser* laser = beamAt(100, 240);
    laser->m_state = 1;
    laser->Draw();
    EXPECT_EQ(QueuedLaserCount(), 0);
}

TEST_F(LaserDrawing, AnUndrawnFrameThrowsTheListAway) {
    beamAt(100, 240)->Update();
    DrawLasers(0);
    EXPECT_EQ(QueuedLaserCount(), 0);
    // Drawing right afterwards shows that the beam was really dropped and not merely put off until
    // the next drawn frame.
    DrawLasers(1);
    EXPECT_EQ(pixel(200, 240), makeColor(0, 0, 0));
    beamAt(100, 300)->Update();
    drawQueue.flush(false);
    EXPECT_EQ(QueuedLaserCount(), 0);
    EXPECT_EQ(pixel(200, 300), makeColor(0, 0, 0));
}

TEST_F(LaserDrawing, DiscardingTheQueueOrClearingTheTablesDropsTheList) {
    beamAt(100, 240)->Update();
    // Beams wait in their own list and not among the queued sprites, yet a discard has to empty
    // both.
    drawQueue.discard();
    EXPECT_EQ(QueuedLaserCount(), 0);
    beamAt(100, 300)->Update();
    ClearObjectTables();
    EXPECT_EQ(QueuedLaserCount(), 0) << "the list must not point at destroyed beams";
}

TEST_F(LaserDrawing, TheFlushDrawsBeamsAboveCharactersAndBelowBullets) {
    const int character = solid(20, 20, makeColor(0, 0, 255));
    const int bullet = solid(20, 20, makeColor(0, 255, 0));
    beamAt(100, 240)->Update();
    // Both sprites are pushed after the beam has queued itself, so what covers what must come from
    // the layers and not from the order of the calls.
    drawQueue.pushImage(150, 250, LayerCharacters, character, false, 0);  // x 140-159, y 230-249
    drawQueue.pushImage(250, 250, LayerBullets, bullet, false, 0);        // x 240-259
    drawQueue.flush(true);
    // Row 240 is the beam's axis and runs through both sprites, and both x positions lie within
    // its span from 100 to 300.
    EXPECT_NE(pixel(150, 240), makeColor(0, 0, 255)) << "the beam covers the character";
    EXPECT_GT(red(pixel(150, 240)), 0);
    EXPECT_EQ(pixel(250, 240), makeColor(0, 255, 0)) << "the bullet covers the beam";
    EXPECT_EQ(QueuedLaserCount(), 0);
}

TEST_F(LaserDrawing, AFrameWithoutSpritesAboveTheCharactersStillDrawsTheBeams) {
    const int character = solid(20, 20, makeColor(0, 0, 255));
    beamAt(100, 240)->Update();
    drawQueue.pushImage(150, 250, LayerCharacters, character, false, 0);
    // No sprite of a higher layer follows to mark the point where the beams belong, so the flush
    // must still draw them after its last sprite.
    drawQueue.flush(true);
    EXPECT_NE(pixel(150, 240), makeColor(0, 0, 255));
    beamAt(100, 100)->Update();
    drawQueue.flush(true);  // nothing queued at all
    EXPECT_NE(pixel(200, 100), makeColor(0, 0, 0));
}

}  // namespace
}  // namespace objectstest
