// Frizel's placement and her walk around her home point: where her targets
// fall, the order of their random draws, her walking looks and her rests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boss_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class FrizelWalk : public BossTest {
protected:
    // One update with the attack clock held at its start, so only the walk runs
    // (wandering fire stays quiet for its first hundred frames).
    static void walkOnly(CFrizel& frizel) {
        frizel.m_patternTime = 0;
        frizel.Update();
        drawQueue.discard();
    }
};

TEST_F(FrizelWalk, PlacementSetsHomeSheetLookAndAHarmlessBody) {
    FreezeCounter = 7;  // left over from an earlier stage
    CFrizel* frizel = placeFrizel(250, 130);
    EXPECT_EQ(frizel->m_x, 250);
    EXPECT_EQ(frizel->m_y, 130);
    EXPECT_EQ(frizel->m_homeX, 250);
    EXPECT_EQ(frizel->m_homeY, 130);
    EXPECT_EQ(frizel->m_width, 50);
    EXPECT_EQ(frizel->m_height, 75);
    EXPECT_EQ(frizel->m_shadowIndex, 3);
    EXPECT_FALSE(frizel->m_canHit);
    EXPECT_EQ(frizel->m_pattern, FrizelWanderingFire);
    EXPECT_EQ(frizel->m_walkState, FrizelWalking);
    EXPECT_EQ(frizel->GetAnim().set(), &animSet(kFrizelSheet));
    EXPECT_EQ(frizel->GetAnim().layer(), LayerCharacters);
    EXPECT_EQ(frizel->GetAnim().depth(), 20);
    EXPECT_STREQ(frizel->GetAnim().wanted(), "FrontWalk3");
    EXPECT_EQ(FreezeCounter, 0);
}

TEST_F(FrizelWalk, FirstTargetDrawsXThenY) {
    platform::seedRand(4242);
    const int dx = RandSym(180);
    const int dy = RandSym(30);
    platform::seedRand(4242);
    CFrizel* frizel = placeFrizel(240, 120);
    walkOnly(*frizel);
    EXPECT_EQ(frizel->m_targetX, 240 + dx);
    EXPECT_EQ(frizel->m_targetY, 120 + dy);
    // She took one unit step toward it, straight through any wall.
    const double a = std::atan2(double(dy), double(dx));
    EXPECT_DOUBLE_EQ(frizel->m_x, 240 + std::cos(a));
    EXPECT_DOUBLE_EQ(frizel->m_y, 120 + std::sin(a));
}

TEST_F(FrizelWalk, TargetsStayWithin179SidewaysAnd29UpOrDown) {
    platform::seedRand(99);
    CFrizel* frizel = placeFrizel(240, 120);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 5000; ++i) {
        frizel->m_walkState = FrizelWalking;
        frizel->m_walkFrames = 0;  // a new target every frame
        walkOnly(*frizel);
        const double dx = frizel->m_targetX - frizel->m_homeX;
        const double dy = frizel->m_targetY - frizel->m_homeY;
        minX = std::min(minX, dx), maxX = std::max(maxX, dx);
        minY = std::min(minY, dy), maxY = std::max(maxY, dy);
    }
    // 5000 draws reach the ends of both ranges, and never beyond.
    EXPECT_EQ(minX, -179);
    EXPECT_EQ(maxX, 179);
    EXPECT_EQ(minY, -29);
    EXPECT_EQ(maxY, 29);
}

TEST_F(FrizelWalk, WalkLookFollowsTheDirection) {
    platform::seedRand(7);
    CFrizel* frizel = placeFrizel(240, 120);
    int right = 0, left = 0, upDown = 0;
    for (int i = 0; i < 2000; ++i) {
        frizel->m_walkState = FrizelWalking;
        frizel->m_walkFrames = 0;
        const double fromX = frizel->m_x, fromY = frizel->m_y;
        walkOnly(*frizel);
        if (frizel->m_walkState == FrizelStanding) continue;  // the target was within a step
        const double dx = frizel->m_targetX - fromX, dy = frizel->m_targetY - fromY;
        const std::string look = frizel->GetAnim().wanted();
        if (std::fabs(dy) * 0.5 < std::fabs(dx)) {
            EXPECT_EQ(look, dx > 0 ? "Right" : "Left") << dx << "," << dy;
        } else {
            EXPECT_EQ(look, "Fromt") << dx << "," << dy;
        }
        right += look == "Right", left += look == "Left", upDown += look == "Fromt";
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(upDown, 0);
}

TEST_F(FrizelWalk, ReachingATargetMeansStanding31Frames) {
    platform::seedRand(31337);
    CFrizel* frizel = placeFrizel(240, 120);
    int rests = 0;
    for (int frame = 0; frame < 3000 && rests < 5; ++frame) {
        walkOnly(*frizel);
        EXPECT_LE(std::fabs(frizel->m_x - frizel->m_homeX), 180);
        EXPECT_LE(std::fabs(frizel->m_y - frizel->m_homeY), 30);
        if (frizel->m_walkState != FrizelStanding) continue;
        // The step that reached (or passed) the target on one axis ends within a step of it.
        const bool nearX = std::fabs(frizel->m_x - frizel->m_targetX) < 1;
        const bool nearY = std::fabs(frizel->m_y - frizel->m_targetY) < 1;
        EXPECT_TRUE(nearX || nearY);
        const double restX = frizel->m_x, restY = frizel->m_y;
        int stood = 0;
        for (; stood < 100; ++stood) {
            walkOnly(*frizel);
            if (frizel->m_x != restX || frizel->m_y != restY) break;
            EXPECT_STREQ(frizel->GetAnim().wanted(), "Front");
        }
        EXPECT_EQ(stood, 31);
        ++rests;
    }
    EXPECT_EQ(rests, 5);
}

}  // namespace
}  // namespace bosstest
