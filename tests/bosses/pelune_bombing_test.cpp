// The dolls' bombing: the wait, the landing spot (never on the shrine), the
// arc with its blinking marker, the blast and its ring of bullets with their
// difficulty tables, the first doll's call on its mistress, the fading bounce,
// and the blast's fading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/sound.h"
#include "objects/random_helpers.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Drives single dolls by hand through a bombing run and checks them frame by frame. sendOff leaves
// a doll vanished with its wait stored as a negative timer, and each update adds one: the leap
// comes at 0, the landing at 90 and the end at 190, which the tests count as e. The random spot is
// foretold by seeding, making the same draws, then seeding again before the doll updates. Blast
// reuses the Bombing fixture once per difficulty, and the last test runs the fading on a laser of
// its own, without a doll.
constexpr double kPi = 3.141592653589793;

class Bombing : public PeluneTest {
protected:
    Bombing() {
        state_.difficulty = 1;
        pelune_ = placePelune(360, 300);
        player->m_x = 100;
        player->m_y = 420;
    }
    CDoll& doll(int i = 0) { return pelune_->m_dolls[std::size_t(i)]; }
    static void updateDoll(CDoll& d, int times = 1) {
        for (int i = 0; i < times; ++i) {
            d.Update();
            drawQueue.discard();
        }
    }
    // Vanishes the doll and sends it off after `wait` frames.
    static void sendOff(CDoll& d, int wait) {
        d.SetPattern(DollShrink, 0);
        // Shrinking starts the timer at 50 and the fiftieth update vanishes the doll, so its scale
        // is 0 when the bombing command arrives.
        updateDoll(d, 50);
        // The timer becomes -wait - 1: a wait of 10 gives -11, ten updates bring it to -1, and the
        // eleventh reaches 0 and leaps.
        d.SetPattern(DollBombing, wait);
    }
    CPelune* pelune_ = nullptr;
};

TEST_F(Bombing, WaitsUnseenThenLeapsTowardAMarkedSpot) {
    CDoll& d = doll();
    sendOff(d, 10);
    ASSERT_EQ(d.m_stateTimer, -11);
    const double x = d.m_x;
    for (int i = 0; i < 10; ++i) {
        updateDoll(d);
        EXPECT_EQ(d.GetAnim().scale(), 0);
        EXPECT_EQ(d.m_x, x);
        EXPECT_FALSE(d.m_showMarker);
    }
    platform::seedRand(64);
    double targetX = 0, targetY = 0;
    // Foretells the spot with the doll's own rejection draw: x first, then y, both redrawn while
    // they fall in the top left corner. (287, 175) is redrawn, (288, 175) is kept.
    do {
        targetX = RandInt(480);
        targetY = RandInt(480);
    } while (targetX < 288 && targetY < 176);
    // Seeding again hands the doll the same numbers. Any draw between here and its update would
    // shift the spot.
    platform::seedRand(64);
    soundStep();  // no request left over
    updateDoll(d);  // e = 0: the spot
    EXPECT_EQ(d.m_targetX, targetX);
    EXPECT_EQ(d.m_targetY, targetY);
    EXPECT_EQ(d.GetAnim().scale(), 1);
    EXPECT_EQ(d.m_shadowIndex, 2);
    EXPECT_TRUE(soundRequested(SeSwing));
    EXPECT_FALSE(d.m_showMarker);

    // The arc: 89 frames in the air with the marker on, landing on the spot at frame 90.
    const double depth = d.GetAnim().depth();
    // This start speed makes the arc end on the ground: at e = 90 the lift is 90 * 9 - depth - 0.1
    // * 8100 = -depth.
    const double rise = 9 - depth / 90;
    double highest = 0;
    for (int e = 1; e < 90; ++e) {
        updateDoll(d);
        highest = std::max(highest, d.GetAnim().lift());
        EXPECT_TRUE(d.m_showMarker) << e;
        EXPECT_NEAR(d.GetAnim().lift(), e * rise - 0.1 * e * e, 1e-9) << e;
        // The integer division turns it by an eighth of a turn every three frames: 0 for e = 1 to
        // 3, pi / 4 for 4 to 6. The angle is not folded back after a full turn.
        EXPECT_NEAR(d.GetAnim().angle(), ((e - 1) / 3) * kPi / 4, 1e-12) << "it tumbles";
    }
    // At e = 89 the doll is one step short, so one more step of its velocity must reach the spot.
    // The spot is on the ground, depth below m_y.
    EXPECT_NEAR(d.m_x + 1 * d.m_vx, targetX, 1e-9);
    EXPECT_NEAR(d.m_y + depth + d.m_vy, targetY, 1e-9);
    EXPECT_GT(highest, 150) << "a high leap";
}

TEST_F(Bombing, NeverLandsOnTheShrine) {
    platform::seedRand(99);
    int landings = 0;
    for (int jump = 0; jump < 300; ++jump) {
        CDoll& d = doll(jump % 3);
        // The command restarts a doll even in mid-flight: the timer goes to -1, so the single
        // update below draws a fresh spot.
        d.SetPattern(DollBombing, 0);
        updateDoll(d);
        // The corner covers 288 * 176 of 480 * 480 pixels, or 22 percent, so without the redraw
        // about 66 of the 300 jumps would land in it.
        ASSERT_FALSE(d.m_targetX < 288 && d.m_targetY < 176) << d.m_targetX << ", " << d.m_targetY;
        EXPECT_GE(d.m_targetX, 0);
        EXPECT_LT(d.m_targetX, 480);
        EXPECT_GE(d.m_targetY, 0);
        EXPECT_LT(d.m_targetY, 480);
        ++landings;
    }
    EXPECT_EQ(landings, 300);
}

struct BlastCase {
    int difficulty;
    int ring;           // middle bullets around the blast
    int volleyRays;     // the mistress's rays at the player (first doll only)
    int volleyPerRay;   // big bullets along each ray
};
// Lets GoogleTest name the difficulty in a failure instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const BlastCase& c) { return out << "difficulty " << c.difficulty; }

class Blast : public Bombing, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, LandingBlowsUpWithARingAndTheFirstDollCallsOnHerMistress) {
    const BlastCase c = GetParam();
    state_.difficulty = c.difficulty;
    // The second doll is the counter-example: the same blast and ring, but no volley from the
    // mistress.
    for (int i = 0; i < 2; ++i) {
        CDoll& d = doll(i);
        SCOPED_TRACE(i);
        clearBullets();
        sendOff(d, 0);
        // From -1, the first update brings the timer to 0 and the ninetieth to 89.
        updateDoll(d, 90);  // up to the frame before the landing
        const double depth = d.GetAnim().depth();
        const double vx = d.m_vx;
        // Clears the leap's sound requests, so the explosion checked below must come from the
        // landing update.
        soundStep();
        updateDoll(d);  // e = 90
        EXPECT_EQ(d.m_stateTimer, 90);
        EXPECT_TRUE(soundRequested(SeExplosion));
        EXPECT_EQ(d.GetAnim().lift(), -depth) << "down on the ground";
        EXPECT_DOUBLE_EQ(d.m_vx, vx / 2);

        const auto blasts = lasers();
        ASSERT_EQ(blasts.size(), 1u);
        const CLaser& blast = *blasts.front();
        EXPECT_EQ(blast.m_x, d.m_x);
        EXPECT_EQ(blast.m_y, d.m_y + depth);
        EXPECT_EQ(blast.m_width, 150);
        EXPECT_EQ(blast.m_height, 150);
        EXPECT_EQ(blast.m_growFrames, 10);
        EXPECT_EQ(blast.m_fullEnd, 50);
        EXPECT_FALSE(blast.m_fromOrigin);
        EXPECT_EQ(blast.m_colorR, 255);
        EXPECT_EQ(blast.m_colorG, 0);
        EXPECT_EQ(blast.m_colorB, 0);
        EXPECT_EQ(blast.m_anchor, nullptr);
        EXPECT_EQ(blast.m_laserBehavior, &pelune::FadeAfterFull);

        const auto ring = bulletsOfKind(TamaMiddle);
        ASSERT_EQ(int(ring.size()), c.ring);
        for (int k = 0; k < c.ring; ++k) {
            const CTama& bullet = *ring[std::size_t(k)];
            EXPECT_NEAR(speed(bullet), 2, 1e-12);
            // Bullets come in the order they were fired, starting at angle 0; with a ring of 8
            // they stand 45 degrees apart. The expected angle runs up to nearly a full turn, hence
            // turnDifference instead of a plain subtraction.
            EXPECT_NEAR(turnDifference(direction(bullet), k * 2 * kPi / c.ring), 0, 1e-9) << k;
            EXPECT_STREQ(bullet.GetAnim().wanted(), "red");
            EXPECT_EQ(bullet.m_x, d.m_x);
        }

        const auto volley = bulletsOfKind(TamaBig);
        if (i != 0 || c.volleyPerRay == 0) {
            EXPECT_TRUE(volley.empty());
            continue;
        }
        ASSERT_EQ(int(volley.size()), c.volleyRays * c.volleyPerRay);
        // The volley starts from the mistress, so the aim is hers and not the doll's.
        const double aim = pelune_->AngleTo(*player);
        int ray = 0;
        for (int k = 0; k < int(volley.size()); ++k) {
            const CTama& bullet = *volley[std::size_t(k)];
            const int j = k % c.volleyPerRay;
            // The volley is listed ray by ray; a new ray begins whenever j wraps to 0.
            if (j == 0 && k > 0) ++ray;
            // The ray counts that fire are odd, so the middle ray goes straight at the player: 5
            // rays give offsets of -2 to 2 sixteenths of pi.
            const double a = (ray - (c.volleyRays - 1) / 2) * kPi / 16 + aim;
            EXPECT_NEAR(turnDifference(direction(bullet), a), 0, 1e-9) << k;
            EXPECT_EQ(bullet.m_x, pelune_->m_x);
            EXPECT_EQ(bullet.CentreY(), pelune_->CentreY());
            EXPECT_NEAR(bullet.m_maxVx, 6 * std::fabs(std::cos(a)), 1e-12);
            // The j-th bullet of a ray reaches its top speed after 1 + 20 j frames.
            EXPECT_NEAR(bullet.m_vx + (1 + 20 * j) * bullet.m_ax, 6 * std::cos(a), 1e-9) << k;
            EXPECT_STREQ(bullet.GetAnim().wanted(), "red");
        }
    }
}

// The volley grows from none to 1, 6 and 15 bullets over difficulties 0 to 3; difficulty 4 uses
// the same numbers as 2.
INSTANTIATE_TEST_SUITE_P(Difficulty, Blast,
                         ::testing::Values(BlastCase{0, 4, 0, 0}, BlastCase{1, 8, 1, 1}, BlastCase{2, 8, 3, 2},
                                           BlastCase{3, 16, 5, 3}, BlastCase{4, 8, 3, 2}));

TEST_F(Bombing, BouncesOffDarkAndFadingThenFinishes) {
    CDoll& d = doll();
    sendOff(d, 0);
    updateDoll(d, 91);  // through the landing
    const double depth = d.GetAnim().depth();
    const double rise = 9 - depth / 90;
    // Read after the landing, so this is the halved speed that the whole bounce keeps.
    const double vx = d.m_vx;
    const double y = d.m_y;
    for (int e = 91; e < 190; ++e) {
        const double x = d.m_x;
        updateDoll(d);
        const int q = e - 90;
        // The bounce starts on the ground with the leap's rise but twice its pull, 0.2 instead of
        // 0.1, so it peaks about half as high.
        EXPECT_NEAR(d.GetAnim().lift(), rise * q - depth - 0.2 * q * q, 1e-9) << e;
        EXPECT_EQ(d.GetAnim().blendMode(), int(AnimBlend::Alpha));
        // Multiplying before the integer division keeps the steps fine: 99 * 255 / 100 = 252 at e
        // = 91, down to 2 at e = 189.
        EXPECT_EQ(d.GetAnim().blendParam(), (190 - e) * 255 / 100) << e;
        EXPECT_STREQ(d.GetAnim().wanted(), "Black");
        EXPECT_EQ(d.m_shadowIndex, 0);
        EXPECT_FALSE(d.m_showMarker);
        EXPECT_DOUBLE_EQ(d.m_x, x + vx);
        EXPECT_EQ(d.m_y, y) << "it drifts sideways only";
    }
    updateDoll(d);
    EXPECT_EQ(d.m_state, DollFinished);
    EXPECT_EQ(d.m_stateTimer, 0);
    EXPECT_EQ(d.GetAnim().scale(), 0);
    const double x = d.m_x;
    // The finished state holds: further updates neither move the doll nor start another run.
    updateDoll(d, 20);
    EXPECT_EQ(d.m_state, DollFinished);
    EXPECT_EQ(d.m_x, x);
}

TEST_F(Bombing, MarkerBlinksOnTheSpotWhileTheDollIsInTheAir) {
    game->images.aimImage = 4242;  // any handle: the queue keeps it as given
    CDoll& d = doll();
    sendOff(d, 0);
    // The first update is the leap, with the marker still off; the second turns it on.
    updateDoll(d, 2);  // in the air
    int shown = 0;
    // Forty frames stay within the flight and span two blink cycles of 20, so 20 frames show the
    // marker whatever age the doll starts with.
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_TRUE(d.m_showMarker);
        drawQueue.discard();
        d.Draw();
        // The doll itself is one entry, so a second one means the marker, which is queued first.
        const bool marker = drawQueue.count() == 2;
        EXPECT_EQ(marker, d.m_age % 20 < 10) << d.m_age;
        if (marker) {
            const DrawEntry& entry = drawQueue.entry(0);
            EXPECT_EQ(entry.image, 4242);
            EXPECT_EQ(entry.layer, LayerGround);
            EXPECT_EQ(entry.x, int(d.m_targetX));
            EXPECT_EQ(entry.y, int(d.m_targetY) + 15) << "centred on the spot";
            EXPECT_EQ(entry.player->sourceW(), 30);
            EXPECT_EQ(entry.player->sourceH(), 30);
            ++shown;
        }
        updateDoll(d);
    }
    EXPECT_EQ(shown, 20);
    drawQueue.discard();
    // Puts the handle back so that the made-up number does not outlive the test.
    game->images.aimImage = -1;
}

TEST_F(Bombing, BlastFadesOnceFullAndSoonStopsHurting) {
    auto* blast = new CLaser(nullptr, 200, 300, 150, 150, 0, 10, 40, false, 255, 0, 0, pelune::FadeAfterFull, 0);
    AddBullet(blast);
    for (int age = 0; age <= 10; ++age) {
        blast->Update();
        EXPECT_EQ(blast->m_alphaFactor, 1) << age;
        EXPECT_TRUE(blast->m_canHit) << age;
    }
    double alpha = 1;
    int hurtingFrames = 0;
    // Stops as soon as the laser leaves state 0, so alpha ends as the value of the last frame
    // before the change; the age limit keeps the loop finite.
    for (int age = 11; age < 60 && blast->m_state == 0; ++age) {
        blast->Update();
        EXPECT_LE(blast->m_alphaFactor, alpha);
        EXPECT_GE(blast->m_alphaFactor, 0);
        alpha = blast->m_alphaFactor;
        // Adds 1 for each frame on which the fading blast can still hit.
        hurtingFrames += blast->m_canHit;
    }
    drawQueue.discard();
    EXPECT_NEAR(alpha, 0, 1e-9) << "gone from sight before it shrinks";
    EXPECT_EQ(hurtingFrames, 10) << "harmless from the eleventh frame of its fading";
}

}  // namespace
}  // namespace bosstest
