// The frame's sprite list: sort order, wrap-around, plain images and what a
// flush leaves on the screen.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"
#include "world/world_fixture.h"

namespace {

using worldtest::row;
using worldtest::setUpSheet;

class DrawOrder : public worldtest::WorldTest {
protected:
    // The queue is shared between tests. It is emptied here, while the players and the fixture's
    // base still exist.
    ~DrawOrder() override { drawQueue.discard(); }
    // Gives the queue slots in drawing order: the first is drawn first and ends up underneath.
    // Only the first n indices are filled in by the sort, so the rest of the array is left out.
    std::vector<int> order() {
        std::array<int, DrawQueue::kCapacity> indices{};
        const int n = drawQueue.sortEntries(indices);
        return std::vector<int>(indices.begin(), indices.begin() + n);
    }
    // The player must be bound before the update, since the update queues the sprite with the
    // sheet, layer and depth set by bind.
    void queueOn(AnimPlayer& anim, int sheet, int layer, double x, double y, double depth = 0) {
        anim.bind(sheet, layer, depth);
        anim.update(x, y);
    }
    std::array<AnimPlayer, 8> players_;
};

TEST_F(DrawOrder, CharactersSortByFootLineThenX) {
    setUpSheet(22, 32, 32, {row("*", 0)});
    queueOn(players_[0], 22, 1, 200, 300);  // lower on screen: in front
    queueOn(players_[1], 22, 1, 150, 100);  // same line, right
    queueOn(players_[2], 22, 1, 100, 100);  // same line, left: first
    queueOn(players_[3], 22, 1, 50, 90, 20);  // depth moves it to line 110
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3, 0}));
}

TEST_F(DrawOrder, LayersComeBeforeKeys) {
    setUpSheet(22, 32, 32, {row("*", 0)});
    queueOn(players_[0], 22, 23, 0, 0);
    queueOn(players_[1], 22, 1, 400, 400);
    queueOn(players_[2], 22, 0, 400, 470);
    // By position alone sprite 0 at y 0 would be first and sprite 2 at y 470 last; the layers 0,
    // 1, 23 turn that round.
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
}

TEST_F(DrawOrder, LargerBulletsGoUnderneathThenQueueOrder) {
    setUpSheet(22, 12, 12, {row("*", 0)});
    setUpSheet(24, 48, 48, {row("*", 0)});
    queueOn(players_[0], 22, 22, 100, 400);  // small, first
    queueOn(players_[1], 24, 22, 100, 10);   // large, queued later: still underneath
    queueOn(players_[2], 22, 22, 10, 10);    // small, second
    // Height on the screen has no say on this layer: sprite 2 at y 10 stays behind sprite 0 at y
    // 400 in the list, because equal sizes keep the order in which they were queued.
    EXPECT_EQ(order(), (std::vector<int>{1, 0, 2}));
}

TEST_F(DrawOrder, FullQueueStartsOverFromTheFirstSlot) {
    setUpSheet(22, 12, 12, {row("*", 0)});
    AnimPlayer anim;
    anim.bind(22, 22, 0);
    for (int i = 0; i < DrawQueue::kCapacity - 1; ++i) anim.update(1, 1);
    EXPECT_EQ(drawQueue.count(), DrawQueue::kCapacity - 1);
    anim.update(1, 1);
    // The entry that fills the last slot sets the count back to 0, so the sprites queued before it
    // are no longer counted. The next one goes into slot 0 and its sequence starts again at 0.
    EXPECT_EQ(drawQueue.count(), 0);
    anim.update(1, 1);
    EXPECT_EQ(drawQueue.count(), 1);
    EXPECT_EQ(drawQueue.entry(0).sequence, 0);
}

TEST_F(DrawOrder, ScratchPoolWrapsAfter32PlainImages) {
    const int image = platform::makeImage(8, 8);
    AnimPlayer* first = &drawQueue.pushImage(0, 0, 0, image, false, 0);
    for (int i = 1; i < DrawQueue::kScratchPlayers; ++i) drawQueue.pushImage(0, 0, 0, image, false, 0);
    EXPECT_EQ(drawQueue.scratchIndex(), 0);
    // The pool hands out its first player again, so a reference from pushImage is good for 31
    // further pushes; the one after that reuses its player.
    EXPECT_EQ(&drawQueue.pushImage(0, 0, 0, image, false, 0), first);
    platform::freeImage(image);
}

TEST_F(DrawOrder, PushImageCentresAndTakesTheWholePicture) {
    const int image = platform::makeImage(30, 20);
    // A height of 0 stands for the picture's own: 20 / 2 = 10 puts y at 110. A height of 7 gives 7
    // / 2 = 3. Without centring the given height of 50 does not move y.
    AnimPlayer& plain = drawQueue.pushImage(100, 100, 0, image, true, 0);
    EXPECT_EQ(drawQueue.entry(0).y, 110);  // moved down by half its own height
    EXPECT_EQ(plain.sourceW(), 30);
    EXPECT_EQ(plain.sourceH(), 20);
    drawQueue.pushImage(100, 100, 0, image, true, 7);
    EXPECT_EQ(drawQueue.entry(1).y, 103);  // half of the given height, toward zero
    drawQueue.pushImage(100, 100, 0, image, false, 50);
    EXPECT_EQ(drawQueue.entry(2).y, 100);
    platform::freeImage(image);
}

platform::Surface solid(int w, int h, platform::Color colour) {
    platform::Surface surface;
    surface.width = w;
    surface.height = h;
    // The cast comes before the multiplication, so the product is formed in size_t and not in int.
    surface.pixels.assign(std::size_t(w) * h, colour);
    return surface;
}

TEST_F(DrawOrder, FlushDrawsBackToFrontAtTheBottomCentre) {
    // Blend mode and screen are shared state, so both are set before any pixel is compared.
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::clearScreen();
    const int red = platform::makeImageFrom(solid(10, 10, platform::makeColor(255, 0, 0)));
    const int blue = platform::makeImageFrom(solid(10, 10, platform::makeColor(0, 0, 255)));
    // Blue is queued first but stands lower, so it is drawn over red.
    drawQueue.pushImage(105, 125, 1, blue, false, 0);
    drawQueue.pushImage(105, 120, 1, red, false, 0);
    drawQueue.flush(true);
    const platform::Surface& screen = platform::screen();
    EXPECT_EQ(screen.row(117)[102], platform::makeColor(0, 0, 255));  // overlap (y 115..119)
    EXPECT_EQ(screen.row(110)[102], platform::makeColor(255, 0, 0));  // red only (y 110..119)
    EXPECT_EQ(screen.row(124)[100], platform::makeColor(0, 0, 255));  // blue spans y 115..124, x 100..109
    // The foot line itself is not covered: a picture 10 high standing at y 125 ends at row 124.
    EXPECT_EQ(screen.row(125)[100], platform::makeColor(0, 0, 0));
    EXPECT_EQ(drawQueue.count(), 0);
    platform::freeImage(red);
    platform::freeImage(blue);
}

TEST_F(DrawOrder, FlushWithoutDrawingLeavesTheScreenButRunsTheMarkers) {
    platform::clearScreen();
    const int red = platform::makeImageFrom(solid(10, 10, platform::makeColor(255, 0, 0)));
    drawQueue.pushImage(105, 120, 1, red, false, 0);
    fillMap(CellClean);
    state_.cleanableCells = 900;
    state_.cleanedCells = 900;
    state_.mode = int(GameMode::StagePlay);
    // The markers run inside flush, so the cleaned map, the equal cell counts, the mode and this
    // age must be set before it. The age of 77 turns up again as the markers' start frame.
    player->m_age = 77;
    drawQueue.flush(false);
    // This pixel lies inside the red picture, which would span x 100..109 and y 110..119 if it
    // were drawn.
    EXPECT_EQ(platform::screen().row(115)[105], platform::makeColor(0, 0, 0));
    EXPECT_EQ(drawQueue.count(), 0);
    EXPECT_EQ(state_.markerStartFrame, 77);  // the markers' clock started
    platform::freeImage(red);
}

TEST_F(DrawOrder, QuadWithTwoEqualNeighbourCornersDrawsNothing) {
    platform::clearScreen();
    const int red = platform::makeImageFrom(solid(10, 10, platform::makeColor(255, 0, 0)));
    drawQuad({QuadPoint{10, 10}, {10, 10}, {40, 40}, {10, 40}}, 0, 255, red, false);
    // The three distinct corners still form a triangle, which at y 30 covers x 10 to 30. A black
    // pixel at x 15 therefore means that the quad was refused, and the full square below turns the
    // same pixel red.
    EXPECT_EQ(platform::screen().row(30)[15], platform::makeColor(0, 0, 0));
    drawQuad({QuadPoint{10, 10}, {40, 10}, {40, 40}, {10, 40}}, 0, 255, red, false);
    EXPECT_EQ(platform::screen().row(30)[15], platform::makeColor(255, 0, 0));
    platform::freeImage(red);
}

}  // namespace
