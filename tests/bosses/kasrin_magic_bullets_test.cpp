// The magic-bullet attack: four volleys of bullets that fly to the field's
// edges and fire lasers from there, aimed stars between the volleys, the
// lasers' colours at Extra, and the bullets' flight, laser and fading.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "kasrin_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Checks the attack from both ends: how MagicBulletAttack launches bullets, and what each bullet
// does once launched. The launch tests call the attack frame by frame and empty the bullet table
// after every call, so whatever the table holds next was fired in that frame. The flight tests
// build bullets by hand and run MagicBulletBehavior, either inside whole frames or as a single
// call. The link between the halves is the bullet itself: m_param carries the angle and m_value
// the colour and turning direction that its laser takes over. Table clearing, the seed, the
// difficulty and the cleaning rate are shared state, so they are set before the calls that depend
// on them.
class KasrinMagicBullets : public KasrinTest {
protected:
    // Runs the attack alone for frames 1..801 (no walking, nothing updated but her attack) and
    // collects, per frame, the magic bullets and the aimed stars it fired.
    struct Fired {
        std::map<int, int> magic;  // frame -> magic bullets
        std::map<int, int> stars;  // frame -> aimed stars
        int finishedAt = 0;
    };
    // Drives exactly 801 calls without stopping at the first true result, so anything fired after
    // an early finish would still be recorded. finishedAt keeps the first finishing frame, and 0
    // means the attack never reported its end.
    Fired runAttack(CKasrin& kasrin, bool last) {
        Fired fired;
        for (int t = 1; t <= 801; ++t) {
            const bool done = kasrin.MagicBulletAttack(last);
            if (done && fired.finishedAt == 0) fired.finishedAt = t;
            // Frames without bullets get no entry in the map, so comparing whole maps also fails
            // on a shot in an unexpected frame.
            if (const auto n = bulletsOfKind(TamaCircle).size()) fired.magic[t] = int(n);
            if (const auto n = bulletsOfKind(TamaLittleStar).size()) fired.stars[t] = int(n);
            clearBullets();
        }
        return fired;
    }
};

struct VolleyCase {
    int difficulty;
    bool last;
    int perVolley;
    std::vector<int> starFrames;  // frames of the aimed stars
    int perStarVolley;
};

TEST_F(KasrinMagicBullets, FourVolleysAndTheAimedStarsBetweenThemByDifficulty) {
    // Stars come in bursts 25 frames apart, each burst following a magic volley: 250 onwards after
    // the volley at 240, 425 onwards after 420, 625 onwards after 600. Nothing follows the volley
    // at 60. Higher difficulties lengthen the bursts; Hard, for example, adds 325, 500 and 675 to
    // Normal's frames.
    const std::vector<int> easy = {250, 275, 425, 450, 475, 625, 650};
    const std::vector<int> normal = {250, 275, 300, 425, 450, 475, 625, 650};
    const std::vector<int> hard = {250, 275, 300, 325, 425, 450, 475, 500, 625, 650, 675};
    const std::vector<int> lunatic = {250, 275, 300, 325, 350, 425, 450, 475, 500, 525, 625, 650, 675, 700};
    // Extra shares Hard's counts and star frames. The last form fires more magic bullets but no
    // stars, hence the empty frame list.
    const VolleyCase cases[] = {
        {0, false, 3, easy, 1},  {1, false, 5, normal, 3}, {2, false, 6, hard, 3}, {3, false, 7, lunatic, 5},
        {4, false, 6, hard, 3},  {1, true, 7, {}, 0},      {4, true, 8, {}, 0},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.last ? " last" : ""));
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CKasrin* kasrin = placeKasrin();
        const Fired fired = runAttack(*kasrin, c.last);
        EXPECT_EQ(fired.magic, (std::map<int, int>{{60, c.perVolley}, {240, c.perVolley}, {420, c.perVolley},
                                                    {600, c.perVolley}}));
        std::map<int, int> stars;
        for (int frame : c.starFrames) stars[frame] = c.perStarVolley;
        EXPECT_EQ(fired.stars, stars);
        EXPECT_EQ(fired.finishedAt, 801);
    }
}

// The draws of one volley, made by hand in the attack's order.
struct Expected {
    double tx, ty, laser;
};
// Consumes the random generator exactly as the attack must, so both the number of draws and their
// order matter. One draw more or less would shift every later bullet, not just the current one.
std::vector<Expected> expectedVolley(int volley, int n, int tiltRange) {
    std::vector<Expected> out;
    for (int i = 0; i < n; ++i) {
        // This draw happens for every bullet, even where the target ignores it, as in the evenly
        // spaced first volley. Skipping it there would put the rest of the sequence out of step.
        const int r = RandInt(480);
        Expected e{};
        if (volley == 0) {
            // The division is done in integers before the conversion to double: with six bullets
            // the first target is 480 * 1 / 7 = 68 and the last 480 * 6 / 7 = 411.
            e = {double(480 * (i + 1) / (n + 1)), 480, -kPi / 2};
        } else if (volley == 1) {
            e = {double(r), 480, -kPi / 2};
        } else {
            // The third volley takes the edges in turn without a draw, while the fourth draws its
            // edge right after r. Only the bottom edge uses r as its position; the other three
            // draw again.
            const int edge = volley == 2 ? i % 4 : RandInt(4);
            if (edge == 0) e = {double(r), 480, -kPi / 2};
            if (edge == 1) e = {480, double(RandInt(480)), -kPi};
            if (edge == 2) e = {double(RandInt(480)), 0, kPi / 2};
            if (edge == 3) e = {0, double(RandInt(480)), 0};
        }
        // The tilt is drawn last for each bullet, after its target. A draw of 10 turns the laser
        // by 0.02 radian from the straight line into the field.
        e.laser += RandSym(tiltRange) * 0.002;
        out.push_back(e);
    }
    return out;
}

TEST_F(KasrinMagicBullets, BulletsFlyToTheEdgesInTheirDrawOrder) {
    state_.difficulty = 2;
    CKasrin* kasrin = placeKasrin(200, 330);
    platform::seedRand(909);
    std::vector<std::vector<Expected>> volleys;
    // All four volleys are predicted in one run of the generator, then the same seed is set again
    // for the real attack. The match therefore also requires that nothing else, the aimed stars
    // included, draws between the volleys.
    for (int v = 0; v < 4; ++v) volleys.push_back(expectedVolley(v, 6, 45));
    platform::seedRand(909);
    const double cx = kasrin->m_x, cy = kasrin->CentreY();
    int volley = 0;
    for (int t = 1; t <= 801; ++t) {
        kasrin->MagicBulletAttack(false);
        const std::vector<CTama*> magic = bulletsOfKind(TamaCircle);
        if (!magic.empty()) {
            ASSERT_LT(volley, 4);
            ASSERT_EQ(magic.size(), 6u);
            std::set<int> edges;
            for (std::size_t i = 0; i < magic.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "volley " << volley << " bullet " << i);
                const CTama& bullet = *magic[i];
                const Expected& e = volleys[std::size_t(volley)][i];
                EXPECT_EQ(bullet.m_x, cx);
                EXPECT_EQ(bullet.CentreY(), cy);
                // The speed is chosen so that the target is reached after 45 frames. A start at x
                // 200 and a target at 68 need m_vx = -132 / 45, about -2.93; multiplying back
                // leaves only rounding error.
                EXPECT_NEAR(cx + 45 * bullet.m_vx, e.tx, 1e-9);
                EXPECT_NEAR(cy + 45 * bullet.m_vy, e.ty, 1e-9);
                EXPECT_DOUBLE_EQ(bullet.m_param, e.laser);
                EXPECT_EQ(bullet.m_behavior, kasrin::MagicBulletBehavior);
                EXPECT_STREQ(bullet.GetAnim().wanted(), "magic");
                EXPECT_FALSE(bullet.m_canHit);
                EXPECT_FALSE(bullet.m_sweepable);
                EXPECT_EQ(bullet.GetAnim().blendMode(), int(AnimBlend::Add));
                EXPECT_EQ(bullet.m_value, 0) << "below Extra every laser is yellow";
                edges.insert(e.ty == 480 ? 0 : e.tx == 480 ? 1 : e.ty == 0 ? 2 : 3);
            }
            if (volley < 2) {
                EXPECT_EQ(edges, std::set<int>{0}) << "the first two volleys go to the bottom";
            } else if (volley == 2) {
                EXPECT_EQ(edges, (std::set<int>{0, 1, 2, 3})) << "one to each edge in turn";
            }
            ++volley;
        }
        clearBullets();
    }
    EXPECT_EQ(volley, 4);
    // At Hard, outside the last form, the colour counter must not move at all.
    EXPECT_EQ(kasrin->m_magicCount, 0);
}

struct ColourCase {
    int rate;
    std::vector<int> values;  // m_value of the first eight bullets
};

TEST_F(KasrinMagicBullets, AtExtraTheLasersTurnMoreOftenAsTheGroundGetsCleaner) {
    // Even positions can turn one way (1) and odd ones the other (-1); the rate decides which
    // positions are coloured. At 40 the second bullet of the first volley is plain but the second
    // of the next volley, position 7, is coloured, so the count runs on across volleys.
    const ColourCase cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},     {39, {0, 0, 0, 0, 0, 0, 0, 0}},
        {40, {1, 0, 0, 0, 0, 0, 0, -1}},   {65, {1, -1, 1, 0, 0, 0, 0, -1}},
        {99, {1, -1, 1, -1, 1, -1, 0, -1}}, {100, {1, -1, 1, -1, 1, -1, 1, -1}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.rate);
        ClearObjectTables();
        setCleaningRate(c.rate);
        state_.difficulty = 4;
        CKasrin* kasrin = placeKasrin();
        std::vector<int> values;
        // Frame 240 is the second volley, so the run collects two volleys of six; the last four
        // values are dropped before comparing.
        for (int t = 1; t <= 240; ++t) {
            kasrin->MagicBulletAttack(false);
            for (CTama* bullet : bulletsOfKind(TamaCircle)) values.push_back(int(bullet->m_value));
            clearBullets();
        }
        ASSERT_EQ(values.size(), 12u);
        values.resize(8);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(kasrin->m_magicCount, 12);
    }
}

TEST_F(KasrinMagicBullets, TheLastBossFormCountsColoursBelowExtraToo) {
    setCleaningRate(100);
    state_.difficulty = 1;
    CKasrin* kasrin = placeKasrin();
    // One call from timer 59 gives the first volley, which a fresh run fires on its 60th call.
    kasrin->m_stateTimer = 59;
    kasrin->MagicBulletAttack(true);
    std::vector<int> values;
    for (CTama* bullet : bulletsOfKind(TamaCircle)) values.push_back(int(bullet->m_value));
    EXPECT_EQ(values, (std::vector<int>{1, -1, 1, -1, 1, -1, 1}));
    EXPECT_EQ(kasrin->m_magicCount, 7);
}

// The lengths are in frames of the bullet's age. The growing time is rounded down, so 35 x 3 / 2
// gives 52.
struct FlightCase {
    int difficulty;
    int grow;   // b: (50, 40, 35, 30, 35) x 3 / 2
    int full;   // c: (130, 150, 160, 180, 160)
    int turn;   // the coloured laser's turn, in 1/10000 radian a frame
};

// GoogleTest calls this to print the parameter readably in its output.
void PrintTo(const FlightCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", grow " << c.grow << ", full " << c.full << ", turn " << c.turn;
}

class MagicBulletFlight : public KasrinTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(MagicBulletFlight, StopsAtTheBottomFiresItsLaserAt80AndFadesAfterIt) {
    const FlightCase c = GetParam();
    state_.difficulty = c.difficulty;
    // The laser shares the bullet table, so the timing and the anchor must hold whether its slot
    // comes before or after the bullet's.
    for (bool laserFirst : {false, true}) {
        SCOPED_TRACE(laserFirst ? "laser in an earlier slot" : "laser in a later slot");
        ClearObjectTables();
        // A bullet from (200, 300) to (290, 480) on the bottom edge, with a red turning laser.
        if (laserFirst) AddBullet(new CTama(0, 0, 0, 0, [](CTama&) {}, TamaSmall));  // holds slot 0
        auto* bullet = new CTama(200, 300, 2, 4, kasrin::MagicBulletBehavior, TamaCircle);
        bullet->m_param = -kPi / 2 + 0.02;
        bullet->m_value = 1;
        AddBullet(bullet);
        if (laserFirst) bulletTable[0].reset();  // the laser will take slot 0
        int stoppedAt = -1, laserAt = -1, fadingFrom = -1, deadAt = -1;
        CLaser* laser = nullptr;
        // The loop ends in the frame where the bullet's state becomes 1, so no further frame runs
        // before the position checks read it. The longest case, Lunatic, ends at 45 + 180 + 23 =
        // 248, well within 400.
        for (int frame = 0; frame < 400 && deadAt < 0; ++frame) {
            // Read before the frame runs, so every recorded moment is the age with which the
            // bullet entered that frame.
            const int age = bullet->m_age;
            fullFrame();
            if (stoppedAt < 0 && bullet->m_vx == 0 && bullet->m_vy == 0) stoppedAt = age;
            if (!laser && !lasers().empty()) {
                laser = lasers().front();
                laserAt = age;
            }
            if (fadingFrom < 0 && bullet->GetAnim().scale() < 1) fadingFrom = age;
            if (bullet->m_state == 1) deadAt = age;
            // The beam never outlives the bullet it is anchored to.
            for (CLaser* beam : lasers()) EXPECT_EQ(beam->GetAnchor(), bullet) << frame;
            // Forgetting a vanished beam avoids keeping a stale pointer, and it means a second
            // shot would overwrite laserAt and fail the check for 80.
            if (laser && lasers().empty()) laser = nullptr;
        }
        EXPECT_EQ(stoppedAt, 45);
        EXPECT_DOUBLE_EQ(bullet->CentreY(), 480);
        EXPECT_NEAR(bullet->m_x, 290, 1e-9);
        EXPECT_EQ(laserAt, 80);
        // At Normal the scale is still whole at age 60 + 150 = 210 and first shrinks at 211.
        EXPECT_EQ(fadingFrom, c.grow + c.full + 1);
        // Fading lasts half the growing time, rounded up: Easy dies at 75 + 130 + 38 = 243.
        EXPECT_EQ(deadAt, c.grow + c.full + (c.grow + 1) / 2);
    }
    // The laser itself, fired by a fresh bullet at the bottom edge.
    ClearObjectTables();
    auto* bullet = new CTama(290, 480, 0, 0, kasrin::MagicBulletBehavior, TamaCircle);
    bullet->m_param = -kPi / 2 + 0.02;
    bullet->m_value = -1;
    AddBullet(bullet);
    // Setting the age directly reaches the firing moment with a single call, without flying the
    // bullet there.
    bullet->m_age = 80;
    kasrin::MagicBulletBehavior(*bullet);
    ASSERT_EQ(lasers().size(), 1u);
    const CLaser& beam = *lasers().front();
    EXPECT_EQ(beam.GetAnchor(), bullet);
    EXPECT_DOUBLE_EQ(beam.GetAngle(), -kPi / 2 + 0.02);
    EXPECT_EQ(beam.m_width, 40);
    EXPECT_EQ(beam.m_height, 2048);
    EXPECT_EQ(beam.GetGrowFrames(), c.grow);
    // The laser's clock starts when the bullet is 80 frames old. At Normal its full phase ends at
    // 60 + 150 - 80 = 130, which is bullet age 210, just before the bullet starts to fade.
    EXPECT_EQ(beam.m_fullEnd, c.grow + c.full - 80);
    EXPECT_TRUE(beam.m_fromOrigin);
    EXPECT_EQ(beam.m_colorR, 0);
    EXPECT_EQ(beam.m_colorG, 0);
    EXPECT_EQ(beam.m_colorB, 255);
    EXPECT_EQ(beam.m_laserBehavior, kasrin::TurningLaserBehavior);
    // The bullet's value supplies the sign: -1 at Normal gives -0.0012 radian a frame.
    EXPECT_DOUBLE_EQ(beam.m_param, -c.turn * 0.0001);
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, MagicBulletFlight,
                         testing::Values(FlightCase{0, 75, 130, 10}, FlightCase{1, 60, 150, 12},
                                         FlightCase{2, 52, 160, 13}, FlightCase{3, 45, 180, 16},
                                         FlightCase{4, 52, 160, 13}));

struct ColourOfValue {
    int value;
    int r, g, b;
    bool turning;
};

TEST_F(KasrinMagicBullets, LaserColourFollowsTheBulletsValue) {
    const ColourOfValue cases[] = {{0, 255, 255, 0, false}, {1, 255, 0, 0, true}, {-1, 0, 0, 255, true}};
    for (const ColourOfValue& c : cases) {
        clearBullets();
        auto* bullet = new CTama(0, 200, 0, 0, kasrin::MagicBulletBehavior, TamaCircle);
        bullet->m_value = c.value;
        AddBullet(bullet);
        bullet->m_age = 80;
        kasrin::MagicBulletBehavior(*bullet);
        ASSERT_EQ(lasers().size(), 1u) << c.value;
        const CLaser& beam = *lasers().front();
        EXPECT_EQ(beam.m_colorR, c.r);
        EXPECT_EQ(beam.m_colorG, c.g);
        EXPECT_EQ(beam.m_colorB, c.b);
        // A yellow laser has no behaviour function at all, rather than one that turns by zero.
        EXPECT_EQ(beam.m_laserBehavior != nullptr, c.turning);
        EXPECT_EQ(beam.m_param, c.value * 12 * 0.0001) << "Normal turns by 12/10000";
    }
}

struct EdgeCase {
    double x, yc;
    double stopX, stopYc;
};

TEST_F(KasrinMagicBullets, BulletsStopAtEveryEdge) {
    // Only the coordinate that crossed an edge is pulled back. In the corner case (490, 490) the
    // bottom wins alone: y becomes 480 and x stays at 490.
    const EdgeCase cases[] = {
        {240, 481.5, 240, 480}, {240, -0.5, 240, 0}, {483, 200, 480, 200}, {-2, 200, 0, 200}, {490, 490, 490, 480},
    };
    for (const EdgeCase& c : cases) {
        CTama bullet(c.x, c.yc, 3, 3, kasrin::MagicBulletBehavior, TamaCircle);
        kasrin::MagicBulletBehavior(bullet);
        EXPECT_EQ(bullet.m_vx, 0);
        EXPECT_EQ(bullet.m_vy, 0);
        EXPECT_DOUBLE_EQ(bullet.m_x, c.stopX) << c.x << ", " << c.yc;
        EXPECT_DOUBLE_EQ(bullet.CentreY(), c.stopYc) << c.x << ", " << c.yc;
    }
    CTama inside(240, 240, 3, 3, kasrin::MagicBulletBehavior, TamaCircle);
    // One call at age 10 already gives 10 * 0.015 = 0.15, so the angle follows from the age and is
    // not added up call by call.
    inside.m_age = 10;
    kasrin::MagicBulletBehavior(inside);
    EXPECT_EQ(inside.m_vx, 3) << "a bullet inside the field keeps flying";
    EXPECT_DOUBLE_EQ(inside.GetAnim().angle(), 0.15) << "it spins by 0.015 a frame";
}

TEST_F(KasrinMagicBullets, ColouredLasersTurnOnlyInTheSecondHalfOfTheirFullPhase) {
    CLaser laser(nullptr, 0, 0, 40, 600, 1.0, 10, 100, true, 255, 0, 0, kasrin::TurningLaserBehavior, 0);
    laser.m_param = 0.01;
    for (int age = 0; age < 200; ++age) {
        laser.m_age = age;
        const double before = laser.GetAngle();
        kasrin::TurningLaserBehavior(laser);
        // The condition first holds at age 61; at 60 both sides are 50 and the beam stays still.
        // The expected turning then goes on to the loop's end at 199, past the end of the full
        // phase at 110.
        const bool turns = age - 10 > 110 - age;
        EXPECT_NEAR(laser.GetAngle() - before, turns ? 0.01 : 0, 1e-12) << age;
    }
}

}  // namespace
}  // namespace bosstest
