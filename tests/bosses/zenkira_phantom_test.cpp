// The half-phantom: it bobs above its feet and trails the swordswoman,
// closing in a pixel a frame to 30 pixels; on its own from 40 % it waits,
// then either flies to the top of the field for a barrage or throws shots
// outward while it trails her (held back while she cuts and while a bullet is
// swept), each with its table by difficulty.
#include <gtest/gtest.h>

#include <vector>

#include "app/sound.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

// Puts her at (240, 300) and drives her half-phantom by hand. The phantom is a member of the boss
// object, so `phantom_` owns nothing and is valid just as long as she is.
class PhantomTest : public ZenkiraTest {
protected:
    PhantomTest() {
        boss_ = placeZenkira(240, 300);
        phantom_ = &boss_->m_phantom;
    }
    // Puts the phantom straight into one state of its attacking mode. State and timer are written
    // after `SetMode`, so they hold whatever the mode change set, and a test's frame count starts
    // at zero.
    void onItsOwn(int state) {
        phantom_->SetMode(PhantomAttacking);
        phantom_->m_state = state;
        phantom_->m_stateTimer = 0;
    }
    // The phantom's frames alone (she stands still).
    void run(int frames) {
        // Only the phantom is updated here. Bullets it fires are never moved, so they stay where
        // they appeared and none leaves the field; the tests below count and measure them on that
        // ground.
        for (int i = 0; i < frames; ++i) {
            phantom_->Update();
            drawQueue.discard();
        }
    }
    // `m_y` is the height of its feet and y grows downward, so the lift is subtracted to get the
    // centre as seen.
    double drawnCentreY() const { return phantom_->CentreY() - phantom_->GetAnim().lift(); }
    CZenkira* boss_ = nullptr;
    CHanYuurei* phantom_ = nullptr;
};

TEST_F(PhantomTest, ItBobsTenPixelsAboveAThirdOfHerHeight) {
    // Steps of 37 frames are 1.11 radians of the sine, and the last age, 296, is past a full
    // swing, so the lift is sampled on both sides of its middle value of 32.
    for (int age = 0; age < 300; age += 37) {
        phantom_->m_age = age;
        phantom_->Update();
        EXPECT_DOUBLE_EQ(phantom_->GetAnim().lift(), 10 * std::sin(0.03 * age) + 32) << age;
    }
}

TEST_F(PhantomTest, ItClosesInOnHerAPixelAFrameAndStopsThirtyPixelsAway) {
    phantom_->m_x = 340;
    phantom_->m_y = 300 - 48 + 30;  // its centre level with hers, 100 pixels to the right
    auto distance = [&] { return std::hypot(phantom_->m_x - boss_->m_x, phantom_->CentreY() - boss_->CentreY()); };
    run(1);
    EXPECT_NEAR(distance(), 99, 1e-9);
    EXPECT_NEAR(phantom_->CentreY(), boss_->CentreY(), 1e-9) << "straight toward her";
    // 69 frames take the distance from 100 to 31, one step short of the limit. Of the next five
    // frames just the first still moves it.
    run(68);
    EXPECT_NEAR(distance(), 31, 1e-9);
    run(5);
    EXPECT_NEAR(distance(), 30, 1e-9);
    const double x = phantom_->m_x;
    run(10);
    EXPECT_EQ(phantom_->m_x, x) << "within 30 pixels it rests";
}

// --- Waiting, then the choice of its own attack ---

struct WaitCase {
    int difficulty;
    // Frames it is still waiting after; the choice falls in the one that follows.
    int frames;
    int flyPercent;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", frames " << c.frames << ", flyPercent " << c.flyPercent;
}

class PhantomWait : public PhantomTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PhantomWait, AfterItsWaitItFliesUpOrShootsByOneDraw) {
    const WaitCase c = GetParam();
    state_.difficulty = c.difficulty;
    int flights = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        onItsOwn(0);
        // The seed is set twice: once to predict the draw, once so the phantom gets the same
        // number. This works only while the choice is the first draw of the whole wait; another
        // random call before it would break the prediction.
        platform::seedRand(seed);
        const bool flies = RandInt(100) < c.flyPercent;
        platform::seedRand(seed);
        run(c.frames);
        ASSERT_EQ(phantom_->m_state, 0) << "still waiting after " << c.frames;
        run(1);
        EXPECT_EQ(phantom_->m_state, flies ? 1 : 3) << seed;
        flights += flies;
        phantom_->m_mode = PhantomTrailing;  // ready for the next round
    }
    // With a chance of zero no draw may lead to a flight. Otherwise at least one of the 40 seeds
    // must, so that the flight branch is really exercised; 10 % gives about four.
    if (c.flyPercent == 0) EXPECT_EQ(flights, 0);
    else EXPECT_GT(flights, 0);
}

// The wait halves with each step from 0 to 3, and difficulty 4 repeats the row of 2, as it does in
// the barrage and shot tables.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, PhantomWait,
                         ::testing::Values(WaitCase{0, 400, 0}, WaitCase{1, 200, 10}, WaitCase{2, 100, 20},
                                           WaitCase{3, 50, 30}, WaitCase{4, 100, 20}));

// --- The flight to the top and the barrage ---

TEST_F(PhantomTest, ItFliesToTheTopOfTheFieldAtThreePixelsAFrameAndStartsTheBarrage) {
    onItsOwn(1);
    phantom_->m_x = 100;
    phantom_->m_y = 400;
    // The heading is taken from its feet, the point that must land on the barrage point, whereas
    // trailing is measured between centres.
    const double a = std::atan2(kPhantomBarrageY - 400, kPhantomBarrageX - 100);
    run(1);
    EXPECT_DOUBLE_EQ(phantom_->m_vx, 3 * std::cos(a));
    EXPECT_DOUBLE_EQ(phantom_->m_vy, 3 * std::sin(a));
    int frames = 0;
    // The limit of 300 makes a phantom that never arrives fail the checks below instead of hanging
    // the test.
    while (phantom_->m_state == 1 && frames < 300) {
        run(1);
        ++frames;
    }
    EXPECT_EQ(phantom_->m_state, 2);
    // Exact equality: it must end on the point itself, even where the distance is no multiple of
    // its 3-pixel step.
    EXPECT_EQ(phantom_->m_x, kPhantomBarrageX);
    EXPECT_EQ(phantom_->m_y, kPhantomBarrageY);
    EXPECT_NEAR(frames, std::hypot(140, 400 - kPhantomBarrageY) / 3 + 1, 2);
    const double top = phantom_->m_y - phantom_->GetAnim().lift() - phantom_->m_height;
    EXPECT_GE(top, 0) << "its whole cell shows at the barrage point";
}

TEST_F(PhantomTest, FromJustBelowTheLineItStillArrives) {
    onItsOwn(1);
    phantom_->m_x = 400;
    phantom_->m_y = kPhantomBarrageY + 10;
    // The way is about 160 pixels, some 54 frames, so 200 are plenty, yet too few for the
    // 600-frame barrage to have ended.
    run(200);
    EXPECT_EQ(phantom_->m_state, 2);
}

// Smaller y is higher up. A phantom already above the line goes back to waiting with its timer at
// zero, so a full wait follows.
TEST_F(PhantomTest, AboveTheLineItGivesUpTheBarrage) {
    onItsOwn(1);
    phantom_->m_x = 100;
    phantom_->m_y = kPhantomBarrageY - 20;
    run(1);
    EXPECT_EQ(phantom_->m_state, 0);
    EXPECT_EQ(phantom_->m_stateTimer, 0);
}

struct BarrageCase {
    int difficulty;
    // Bullets fired in 599 frames. The counts fit one fan bullet every 20, 15, 10 or 5 frames: 599
    // / 20 gives 29, 599 / 5 gives 119.
    int fan;
    int aimed;
};

void PrintTo(const BarrageCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", fan " << c.fan << ", aimed " << c.aimed;
}

class PhantomBarrage : public PhantomTest, public ::testing::WithParamInterface<BarrageCase> {};

TEST_P(PhantomBarrage, ASwingingFanAndRareAimedBulletsForSixHundredFrames) {
    const BarrageCase c = GetParam();
    state_.difficulty = c.difficulty;
    onItsOwn(2);
    phantom_->m_x = 240;
    phantom_->m_y = 60;
    run(599);
    EXPECT_EQ(phantom_->m_state, 2);
    int fan = 0, aimed = 0;
    for (const CHansya* bullet : bulletsOf<CHansya>()) {
        // The picture set tells the two kinds apart: big ones are the aimed bullets, small ones
        // the fan.
        if (bullet->GetAnim().set() == &animSet(TamaBig)) {
            ++aimed;
            EXPECT_EQ(std::string(bullet->GetAnim().wanted()), "yellow");
            EXPECT_NEAR(speedOf(*bullet), 1, 1e-9);
        } else {
            ++fan;
            EXPECT_EQ(bullet->GetAnim().set(), &animSet(TamaSmall));
            EXPECT_NEAR(speedOf(*bullet), 2, 1e-9);
            const double a = angleOf(bullet->m_vx, bullet->m_vy);
            EXPECT_GE(a, kPi / 4 - 1e-9);
            EXPECT_LE(a, 3 * kPi / 4 + 1e-9) << "downward, swinging between the quarters";
        }
        EXPECT_EQ(bullet->m_x, 240);
    }
    EXPECT_EQ(fan, c.fan);
    EXPECT_EQ(aimed, c.aimed);
    run(1);
    EXPECT_EQ(phantom_->m_state, 0) << "600 frames";
    EXPECT_EQ(int(bulletsOf<CHansya>().size()), c.fan + c.aimed) << "its last frame only ends it";
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, PhantomBarrage,
                         ::testing::Values(BarrageCase{0, 29, 1}, BarrageCase{1, 39, 1}, BarrageCase{2, 59, 2},
                                           BarrageCase{3, 119, 5}, BarrageCase{4, 59, 2}));

TEST_F(PhantomTest, TheBarrageStartsAtItsDrawnCentreAndPausesWhileABulletIsSwept) {
    state_.difficulty = 3;
    onItsOwn(2);
    phantom_->m_x = 240;
    phantom_->m_y = 60;
    phantom_->m_age = 50;
    CTama swept(10, 10, 1, 0, nullptr, TamaSmall);
    sweeplist::addSwept(&swept);
    // At this difficulty a fan bullet is due every 5 frames, so 20 frames cover four that must be
    // held back.
    run(20);
    EXPECT_TRUE(bulletsOf<CHansya>().empty()) << "nothing while a bullet is being swept";
    sweeplist::finishFrame();
    run(5);
    const std::vector<CHansya*> fired = bulletsOf<CHansya>();
    ASSERT_EQ(fired.size(), 1u);
    // The bullet comes in the last of the five frames, so the lift has not changed since; one more
    // frame of bobbing would spoil the comparison.
    EXPECT_NEAR(fired[0]->CentreY(), drawnCentreY(), 1e-9) << "from where it is seen, not from its feet";
}

// --- Shots while trailing ---

struct ShotCase {
    int difficulty;
    int every;
    double speed;
};

void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", every " << c.every << ", speed " << c.speed;
}

class PhantomShots : public PhantomTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(PhantomShots, ItThrowsYellowWedgesOutwardFromHer) {
    const ShotCase c = GetParam();
    state_.difficulty = c.difficulty;
    onItsOwn(3);
    run(60);
    const std::vector<CHansya*> shots = bulletsOf<CHansya>();
    // Unlike the barrage, the last frame counts here: 60 / 30 gives 2 shots, 60 / 10 gives 6.
    EXPECT_EQ(int(shots.size()), 60 / c.every);
    for (const CHansya* shot : shots) {
        EXPECT_NEAR(speedOf(*shot), c.speed, 1e-9);
        EXPECT_EQ(std::string(shot->GetAnim().wanted()), "yellow");
        EXPECT_EQ(shot->GetAnim().set(), &animSet(TamaWedge));
        // Neither she nor the shot has moved since it was fired, so the outward direction can be
        // worked out afterwards from their positions.
        const double out = std::atan2(shot->CentreY() - boss_->CentreY(), shot->m_x - boss_->m_x);
        EXPECT_NEAR(angleOf(shot->m_vx, shot->m_vy), out, 1e-9) << "away from her";
        EXPECT_NEAR(shot->GetAnim().angle(), out, 1e-9);
    }
    EXPECT_EQ(phantom_->m_state, 3) << "it shoots until she sends it up";
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, PhantomShots,
                         ::testing::Values(ShotCase{0, 30, 2.0}, ShotCase{1, 20, 2.5}, ShotCase{2, 10, 3.0},
                                           ShotCase{3, 10, 3.5}, ShotCase{4, 10, 3.0}));

TEST_F(PhantomTest, ItsShotsStopWhileSheCutsAndWhileABulletIsSwept) {
    state_.difficulty = 2;
    onItsOwn(3);
    boss_->m_slashRadius = 45;
    run(30);
    EXPECT_TRUE(bulletsOf<CHansya>().empty()) << "not while her cut reflects";
    boss_->m_slashRadius = 0;
    CTama swept(10, 10, 1, 0, nullptr, TamaSmall);
    sweeplist::addSwept(&swept);
    run(30);
    EXPECT_TRUE(bulletsOf<CHansya>().empty()) << "not while a bullet is swept";
    sweeplist::finishFrame();
    run(10);
    // Shots held back are lost, not saved up: the 60 blocked frames would have held six, yet just
    // the one now due appears.
    EXPECT_EQ(bulletsOf<CHansya>().size(), 1u);
}

TEST_F(PhantomTest, WhenSheWalksToAnEdgeItLeavesItsShotsForTheBarrage) {
    onItsOwn(3);
    run(5);
    setCleaningRate(45);
    startState(*boss_, ZenkiraWander);
    // Her next move is drawn at random, so seeds are tried until she picks the walk to an edge, at
    // most 299 of them. The phantom is put back to shooting on each try, so the final state comes
    // from the try that sent her walking.
    for (std::uint32_t seed = 1; boss_->m_state != ZenkiraToEdge; ++seed) {
        ASSERT_LT(seed, 300u);
        platform::seedRand(seed);
        phantom_->m_state = 3;
        startState(*boss_, ZenkiraWander);
        for (int t = 0; t < 60; ++t) {
            boss_->Update();
            drawQueue.discard();
        }
    }
    EXPECT_EQ(phantom_->m_state, 1);
}

}  // namespace
}  // namespace bosstest
