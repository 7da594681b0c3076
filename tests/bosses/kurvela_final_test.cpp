// Kurvela's final attack: rings of purple bullets every 100 frames, a second
// ring that dies at the edge half a step apart at frame 400 of each 500, the
// bounce of the purple bullets, and the change of scenery on her own stage.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "kurvela_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Steps the boss alone through her attack, so the bullets keep the position and velocity they were
// born with and can be compared with angles worked out here. The bounce tests do the reverse: they
// place no boss, put one hand-made bullet in the table and update it until its m_state leaves 0.
// The scenery tests set the stage and the player's age first, run the attack and read back the
// times kept in state_.
class FinalAttack : public KurvelaTest {};

struct RingCase {
    int difficulty;
    int n;
};
std::ostream& operator<<(std::ostream& out, const RingCase& c) { return out << "difficulty " << c.difficulty; }

class PurpleRings : public FinalAttack, public ::testing::WithParamInterface<RingCase> {};

TEST_P(PurpleRings, ARingEveryHundredFramesAndAnExtraRingAtFourHundred) {
    const int n = GetParam().n;
    state_.difficulty = GetParam().difficulty;
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 0);
    begin(*kurvela, KurvelaFinal);
    std::vector<int> ringFrames;
    int updates = 0;
    while (kurvela->m_state == KurvelaFinal) {
        // The table is emptied before the update, so whatever is found after it was fired in this
        // very frame and no ring is checked twice.
        clearBullets();
        run(*kurvela, 1);
        // k counts from the end of her 90 opening frames: the first update gives -90 and the 91st
        // gives 0, the frame of the first ring.
        const int k = updates++ - 90;
        ASSERT_LT(updates, 2000);
        EXPECT_EQ(kurvela->m_x, kKurvelaWaypoints[0].x) << "she stands through it";
        const auto fired = bulletsOfKind(TamaBig);
        if (fired.empty()) continue;
        ringFrames.push_back(k);
        const double aim = std::atan2(player->CentreY() - kurvela->CentreY(), player->m_x - kurvela->m_x);
        std::vector<CTama*> dying, bouncing;
        for (CTama* bullet : fired) {
            EXPECT_STREQ(bullet->GetAnim().wanted(), "purple");
            EXPECT_EQ(bullet->m_behavior, kurvela::purple);
            EXPECT_EQ(bullet->m_value, 300);
            EXPECT_DOUBLE_EQ(bullet->m_x, kurvela->m_x);
            EXPECT_DOUBLE_EQ(bullet->CentreY(), kurvela->CentreY());
            (bullet->m_param != 0 ? dying : bouncing).push_back(bullet);
        }
        ASSERT_EQ(int(bouncing.size()), n) << k;
        // Of the nine ring frames, only 400 meets this condition; 900 would be the next, but the
        // last ring comes at 800.
        ASSERT_EQ(int(dying.size()), k % 500 == 400 ? n : 0) << k;
        // The dying ring turns the other way from the aim at 2.8; the bouncing
        // ring then starts half a step on, at 2.
        double b = aim;
        // Both loops advance b once per bullet, so they rely on the bullets coming back in the
        // order they were fired.
        for (CTama* bullet : dying) {
            EXPECT_NEAR(bullet->m_vx, 2.8 * std::cos(b), 1e-12) << k;
            EXPECT_NEAR(bullet->m_vy, 2.8 * std::sin(b), 1e-12) << k;
            b -= 2 * kPi / n;
        }
        // After n steps b has gone a full turn back to the aim, so adding pi / n puts the bouncing
        // ring into the gaps: with n = 6 the two rings lie 30 degrees apart.
        if (!dying.empty()) b += kPi / n;
        else b = aim;
        for (CTama* bullet : bouncing) {
            EXPECT_NEAR(bullet->m_vx, 2 * std::cos(b), 1e-12) << k;
            EXPECT_NEAR(bullet->m_vy, 2 * std::sin(b), 1e-12) << k;
            EXPECT_EQ(bullet->m_offMargin, 50);
            b += 2 * kPi / n;
        }
    }
    EXPECT_EQ(ringFrames, (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800}));
    EXPECT_EQ(updates, 1140 + 1);  // and the update that ends it
    EXPECT_EQ(kurvela->m_state, KurvelaWalking);
}

// Rings of (6, 7, 8, 9, 10).
INSTANTIATE_TEST_SUITE_P(ByDifficulty, PurpleRings,
                         ::testing::Values(RingCase{0, 6}, RingCase{1, 7}, RingCase{2, 8}, RingCase{3, 9},
                                           RingCase{4, 10}));

struct BounceCase {
    const char* name;
    double x, yc, vx, vy;
    double bouncedVx, bouncedVy;  // after the first edge
};
std::ostream& operator<<(std::ostream& out, const BounceCase& c) { return out << c.name; }

class PurpleBounce : public FinalAttack, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(PurpleBounce, BouncesOffOneEdgeAndDiesAtTheNext) {
    const BounceCase& c = GetParam();
    auto* bullet = new CTama(c.x, c.yc, c.vx, c.vy, kurvela::purple, TamaBig);
    bullet->m_value = 300;
    bullet->m_offMargin = 50;
    AddBullet(bullet);
    int frames = 0;
    // m_param is 0 while the bullet still has its bounce. The bounce makes it nonzero, and the
    // next edge then ends the bullet.
    while (bullet->m_param == 0) {
        bullet->Update();
        ASSERT_EQ(bullet->m_state, 0) << "it died before bouncing";
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_DOUBLE_EQ(bullet->m_vx, c.bouncedVx);
    EXPECT_DOUBLE_EQ(bullet->m_vy, c.bouncedVy);
    // One step back must bring the bullet inside the margin of 40. Were it still outside, the next
    // update would meet the edge again and end it at once, since its bounce is spent.
    bullet->Update();
    EXPECT_FALSE(bullet->IsOffScreen(40)) << "the bounce brings it straight back";
    while (bullet->m_state == 0) {
        bullet->Update();
        ASSERT_LT(++frames, 3000);
    }
    EXPECT_TRUE(bullet->IsOffScreen(40));
    EXPECT_FALSE(bullet->IsOffScreen(50)) << "it died at its own edge, not by the table's margin";
    drawQueue.discard();
}

// The corner case starts 180 pixels from both the right and the bottom edge at equal speeds, so it
// reaches them together and both components must turn in the one bounce.
INSTANTIATE_TEST_SUITE_P(
    Edges, PurpleBounce,
    ::testing::Values(BounceCase{"right", 400, 240, 2, 0, -2, 0}, BounceCase{"left", 80, 240, -2, 0, 2, 0},
                      BounceCase{"top", 240, 100, 0, -2, 0, 2}, BounceCase{"bottom", 240, 400, 0, 2, 0, -2},
                      BounceCase{"bottom right corner", 300, 300, 1.5, 1.5, -1.5, -1.5}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "bottom right corner"
        // becomes bottom_right_corner.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(FinalAttack, ABulletOfTheDyingRingDiesAtTheFirstEdge) {
    auto* bullet = new CTama(400, 240, 2.8, 0, kurvela::purple, TamaBig);
    bullet->m_param = 1;
    bullet->m_value = 300;
    AddBullet(bullet);
    int frames = 0;
    while (bullet->m_state == 0) {
        bullet->Update();
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_GT(bullet->m_x, 480);
    EXPECT_EQ(bullet->m_vx, 2.8);
    drawQueue.discard();
}

// --- The change of scenery ---

struct SceneryCase {
    const char* name;
    int stage;
    int sceneryBefore;  // an earlier change on this stage (0 = none)
    int expected;       // the scenery time after her first frame of the final attack
};
std::ostream& operator<<(std::ostream& out, const SceneryCase& c) { return out << c.name; }

class SceneryChange : public FinalAttack, public ::testing::WithParamInterface<SceneryCase> {};

TEST_P(SceneryChange, OnHerOwnStageTheFirstFinalAttackChangesItOnce) {
    const SceneryCase& c = GetParam();
    state_.stage = c.stage;
    state_.sceneryChangeTime = c.sceneryBefore;
    state_.markerStartFrame = c.sceneryBefore;
    player->m_age = 1234;
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 0);
    begin(*kurvela, KurvelaFinal);
    run(*kurvela, 1);
    EXPECT_EQ(state_.sceneryChangeTime, c.expected);
    EXPECT_EQ(state_.markerStartFrame, c.expected) << "the markers start with the scenery";
    // Later frames and later final attacks leave it where it is.
    player->m_age = 5000;
    // Her updates do not advance the player's age, so a second change would show up as 5000. These
    // 200 updates run to k = 110, past the first two rings.
    run(*kurvela, 200);
    begin(*kurvela, KurvelaFinal);
    run(*kurvela, 1);
    EXPECT_EQ(state_.sceneryChangeTime, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Stages, SceneryChange,
                         ::testing::Values(SceneryCase{"her_stage", 5, 0, 1234},
                                           SceneryCase{"already_changed", 5, 700, 700},
                                           SceneryCase{"another_stage", 4, 0, 0},
                                           SceneryCase{"the_last_stage", 6, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinalAttack, NoOtherAttackChangesTheScenery) {
    state_.stage = 5;
    // Any age but 0 will do: a change of scenery would store it, and the checks for 0 at the end
    // would see it.
    player->m_age = 100;
    CKurvela* kurvela = placeKurvela();
    for (int attack : {KurvelaLaserStar, KurvelaWedgeSpirals, KurvelaAimedVolleys, KurvelaRedVolleys}) {
        standAt(*kurvela, 1);
        begin(*kurvela, attack);
        run(*kurvela, 200);
        clearBullets();
    }
    EXPECT_EQ(state_.sceneryChangeTime, 0);
    EXPECT_EQ(state_.markerStartFrame, 0);
}

}  // namespace
}  // namespace bosstest
