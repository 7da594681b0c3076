// Kurvela's attacks on her own stage with the shipped pictures, drawn as the
// game draws them (Lunatic, the fuzzballs taken off so that only her bullets
// fly): the laser star, the wedge spirals with their seeds, a sweeping volley,
// the red volleys and the final attack under the changed scenery. The checks
// are about legibility: every settled bullet on the field shows on the
// ground, the star's beams are drawn where they hit, and she faces the field.
// With KESMARU_LOOK_DIR set, the frames are also saved there as BMP files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "kurvela_stage_fixture.h"
#include "platform/text.h"

namespace bosstest {
namespace {

class KurvelaLook : public KurvelaStage {
protected:
    void SetUp() override {
        state_.practice = true;
        state_.difficulty = 3;
        startHerStage();
        while (state_.mode != int(GameMode::StagePlay)) pass();
        // Only she stays: the fuzzballs' shots would blur what is hers.
        for (auto& slot : enemyTable)
            if (slot && !dynamic_cast<CKurvela*>(slot.get())) slot.reset();
        clearBullets();
        boss_ = kurvela();
        ASSERT_NE(boss_, nullptr);
        player->m_invulnerable = true;
        player->m_invulnerableTimer = 1 << 30;
    }
    // She stands on waypoint w; the bare field is kept to compare with.
    void standOn(int w) {
        standAt(*boss_, w);
        begin(*boss_, KurvelaWalking);
        boss_->m_stateTimer = 1;
        pass(true);
        ground_ = platform::screen().pixels;
        begin(*boss_, KurvelaUnused);  // held still until the attack starts
    }
    // Runs the attack from its first frame; the last pass is drawn.
    void play(int state, int passes) {
        begin(*boss_, state);
        for (int i = 0; i < passes; ++i) pass(i == passes - 1);
        ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
    }
    static int luma(std::uint32_t p) { return int((p >> 16 & 255) * 3 + (p >> 8 & 255) * 6 + (p & 255)) / 10; }
    // Whether the 5 x 5 pixels around a point differ from the bare field.
    bool shows(double x, double y) const {
        int differing = 0;
        for (int iy = int(y) - 2; iy <= int(y) + 2; ++iy)
            for (int ix = int(x) - 2; ix <= int(x) + 2; ++ix)
                differing += pixel(ix, iy) != groundAt(ix, iy) ? 1 : 0;
        return differing > 12;
    }
    // Every settled bullet well inside the field is drawn; returns how many were looked at.
    int expectBulletsShow() const {
        int looked = 0;
        for (auto& slot : bulletTable) {
            if (!slot || slot->m_state != 0 || dynamic_cast<CLaser*>(slot.get())) continue;
            const CTama& bullet = *slot;
            // Seeds still fading in are meant to be faint.
            if (!bullet.m_canHit || bullet.GetAnim().scale() < 1 || bullet.m_x < 8 || bullet.m_x > 472 || bullet.CentreY() < 24 ||
                bullet.CentreY() > 472)
                continue;
            // The barrier gauge covers the field's bottom-right corner.
            if (bullet.m_x > 336 && bullet.CentreY() > 442) continue;
            ++looked;
            EXPECT_TRUE(shows(bullet.m_x, bullet.CentreY()))
                << "a bullet at " << bullet.m_x << ", " << bullet.CentreY() << " is not seen";
        }
        return looked;
    }

    CKurvela* boss_ = nullptr;
};

TEST_F(KurvelaLook, TheLaserStarIsDrawnAlongItsBeams) {
    standOn(1);
    play(KurvelaLaserStar, 50 + 65);  // the first star at full width
    save("kurvela_star.bmp");
    int beamsLooked = 0;
    for (CLaser* laser : allOf<CLaser>()) {
        if (laser->m_state != 0 || !laser->m_fromOrigin || laser->GetWidthFactor() < 1) continue;
        // The middle of the beam, where it hits.
        const double mx = laser->m_x + laser->m_height / 2.0 * std::cos(laser->m_angle);
        const double my = laser->m_y + laser->m_height / 2.0 * std::sin(laser->m_angle);
        if (mx < 10 || mx > 470 || my < 10 || my > 470) continue;
        if (std::hypot(mx - boss_->m_x, my - boss_->CentreY()) < 60) continue;  // under her
        ++beamsLooked;
        const std::uint32_t p = pixel(int(mx), int(my));
        const std::uint32_t before = groundAt(int(mx), int(my));
        EXPECT_GT(luma(p), luma(before) + 25) << "a beam does not stand out at " << mx << ", " << my;
    }
    EXPECT_GT(beamsLooked, 8);
    // Ten frames after full width the joints burst.
    for (int i = 0; i < 40; ++i) pass(i == 39);
    save("kurvela_star_burst.bmp");
    EXPECT_GT(expectBulletsShow(), 20);
}

TEST_F(KurvelaLook, WedgeSpiralsAndTheirSeeds) {
    standOn(0);
    play(KurvelaWedgeSpirals, 90 + 200 + 150);
    save("kurvela_spirals.bmp");
    EXPECT_GT(expectBulletsShow(), 14);
    // A wedge is drawn turned along its flight.
    for (CTurnShot* shot : allOf<CTurnShot>()) {
        if (shot->m_state == 0) {
            EXPECT_NEAR(shot->GetAnim().angle(), std::atan2(shot->m_vy, shot->m_vx), 1e-9);
        }
    }
    EXPECT_GE(boss_->m_y, boss_->m_height) << "her drift took her off the top of the field";
    // Later the seeds leave together.
    for (int i = 0; i < 300; ++i) pass(i == 299);
    save("kurvela_seeds.bmp");
    EXPECT_GT(expectBulletsShow(), 50);
}

TEST_F(KurvelaLook, ASweepingVolleyFromTheRightEdge) {
    standOn(2);
    play(KurvelaRisingSweep, 90 + 100);
    save("kurvela_sweep.bmp");
    EXPECT_GT(expectBulletsShow(), 30);
    // Standing on the right she looks to her left, into the field.
    EXPECT_STREQ(boss_->GetAnim().wanted(), "Right");
    EXPECT_TRUE(boss_->GetAnim().flip());
}

TEST_F(KurvelaLook, RedVolleysFromTheTop) {
    standOn(0);
    play(KurvelaRedVolleys, 90 + 300);
    save("kurvela_red_volleys.bmp");
    EXPECT_GT(expectBulletsShow(), 40);
    EXPECT_STREQ(boss_->GetAnim().wanted(), "Front");
}

TEST_F(KurvelaLook, TheFinalAttackUnderTheNight) {
    standOn(3);
    play(KurvelaFinal, 90 + 460);
    save("kurvela_final.bmp");
    EXPECT_GT(state_.sceneryChangeTime, 0);
    EXPECT_GT(expectBulletsShow(), 30);
    EXPECT_STREQ(boss_->GetAnim().wanted(), "Back");
    // The night has fully come: the bare clean ground shows the second backdrop.
    const std::vector<std::uint32_t> field = platform::screen().pixels;
    auto matching = [&field](int image) {
        platform::clearScreen();
        platform::drawGraph(0, 0, image, false);
        int same = 0;
        for (std::size_t i = 0; i < field.size(); ++i) same += i % 640 < 480 && field[i] == platform::screen().pixels[i];
        return same;
    };
    EXPECT_GT(matching(state_.images.kurvelaBackdrop), 480 * 480 / 3);
    EXPECT_LT(matching(state_.stageImage), 480 * 480 / 20);
}

}  // namespace
}  // namespace bosstest
