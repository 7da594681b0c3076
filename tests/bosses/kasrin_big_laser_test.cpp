// The large laser: the aim shown by poses, the boss entrance in the frame
// before it fires, the beam along an axis and its width, the stars that rain
// while it burns, its turn toward the player, her poses along it, and the
// strong form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kasrin_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// The cases without a parameter form a suite of their own, apart from the parameterised class
// below, which needs a LaserTable row for each run.
class KasrinBigLaser : public KasrinTest {};

// One row per difficulty, filled by position in the instantiation below, so a change in the order
// of the fields must be made there too.
struct LaserTable {
    int difficulty;
    int aimFrames;  // T: the beam fires in frame T
    int width;      // at a cleaning rate up to 60 %
    int rainEvery;
    int rainCount;
};

// GoogleTest finds this overload through the namespace of its argument and prints a failing row
// with it instead of raw bytes, so it has to stay in the same namespace as LaserTable.
void PrintTo(const LaserTable& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", aimFrames " << c.aimFrames << ", width " << c.width
         << ", rainEvery " << c.rainEvery << ", rainCount " << c.rainCount;
}

class KasrinBigLaserTable : public KasrinTest, public testing::WithParamInterface<LaserTable> {};

TEST_P(KasrinBigLaserTable, AimsFiresAndRainsStarsByDifficulty) {
    const LaserTable c = GetParam();
    state_.difficulty = c.difficulty;
    player->m_x = 250;
    player->m_y = 440;  // below her: she aims down
    player->m_age = 500;
    CKasrin* kasrin = placeKasrin(240, 300);
    // She starts with a speed, so that the check in the loop proves the attack itself stops her.
    kasrin->m_vx = 0.7;
    int fullTime = 0;
    std::vector<int> rainFrames;
    // Each call is one frame of the attack. The first argument 0 asks for a beam aimed at the
    // player, and the five calls past frame 800 check that the attack goes on reporting its end.
    for (int t = 1; t <= 805; ++t) {
        SCOPED_TRACE(t);
        const double aim = kasrin->AngleTo(*player);
        const bool done = kasrin->LaserAttack(0, &fullTime, true, false);
        ASSERT_EQ(done, t >= 800);
        EXPECT_EQ(kasrin->m_vx, 0) << "she stands through the attack";
        EXPECT_EQ(state_.bossEntering == kasrin, t == c.aimFrames - 1);
        // Reset by hand, since no mode handler runs here: the entrance requested in frame T - 1
        // would otherwise still be set when frame T is checked. With aimFrames 140 the entrance
        // comes in frame 139 and the beam in 140.
        state_.bossEntering = nullptr;
        if (t < c.aimFrames - 1) {
            EXPECT_STREQ(kasrin->GetAnim().wanted(), t < 2 ? "FrontK1" : "FrontK2");
        }
        const std::vector<CLaser*> beams = lasers();
        // The comparison gives 0 or 1 as the expected count. That works because clearBullets at
        // the end of each pass leaves only what the current call fired.
        ASSERT_EQ(beams.size(), std::size_t(t == c.aimFrames));
        if (t == c.aimFrames) {
            const CLaser& beam = *beams.front();
            EXPECT_EQ(beam.GetAnchor(), kasrin);
            EXPECT_DOUBLE_EQ(beam.GetAngle(), kPi / 2);
            EXPECT_EQ(beam.m_width, c.width);
            EXPECT_EQ(beam.m_height, 1024);
            EXPECT_EQ(beam.GetGrowFrames(), 90);
            EXPECT_EQ(beam.m_fullEnd, 490);
            EXPECT_TRUE(beam.m_fromOrigin);
            EXPECT_EQ(beam.m_colorR + beam.m_colorG + beam.m_colorB, 3 * 255);
            EXPECT_TRUE(beam.m_sweepable);
            EXPECT_EQ(beam.m_laserBehavior, kasrin::BigLaserBehavior);
            EXPECT_DOUBLE_EQ(beam.m_param, 0.002) << "an aimed beam turns";
            EXPECT_EQ(fullTime, 590);
            EXPECT_STREQ(kasrin->GetAnim().wanted(), "FrontK3");
        }
        const std::vector<CTama*> stars = bulletsOfKind(TamaStar);
        if (!stars.empty()) {
            rainFrames.push_back(t);
            ASSERT_EQ(int(stars.size()), c.rainCount);
            for (int i = 0; i < c.rainCount; ++i) {
                const CTama& star = *stars[std::size_t(i)];
                EXPECT_NEAR(speedOf(star), 0.7, 1e-12);
                // The stars form an even ring whose first star flies at the player: with five
                // stars they are 72 degrees apart. angleDiff is used because the sum can pass a
                // full turn while angleOf gives the wrapped angle.
                EXPECT_NEAR(angleDiff(angleOf(star.m_vx, star.m_vy), aim + 2 * kPi * i / c.rainCount), 0, 1e-9);
                EXPECT_EQ(star.m_x, kasrin->m_x);
                EXPECT_EQ(star.CentreY(), kasrin->CentreY());
            }
        }
        clearBullets();
    }
    std::vector<int> expected;
    // Rain goes by multiples of the frame number, not by the time since firing. On row 1 that is
    // 150, 175 and so on up to 575, 18 bursts. The range starts at T + 1 because the firing frame
    // itself stays dry, which rows 2 and 4 prove: 120 is a multiple of both 20 and 12.
    for (int t = c.aimFrames + 1; t < 600; ++t)
        if (t % c.rainEvery == 0) expected.push_back(t);
    EXPECT_EQ(rainFrames, expected);
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, KasrinBigLaserTable,
                         testing::Values(LaserTable{0, 200, 150, 30, 4}, LaserTable{1, 140, 200, 25, 5},
                                         LaserTable{2, 120, 250, 20, 6}, LaserTable{3, 100, 300, 15, 7},
                                         LaserTable{4, 120, 370, 12, 9}));

struct WidthCase {
    int rate;
    bool strong;
    int width;  // Normal: 200 x clamp(rate / 60, 1, 1.2) x (1.2 when strong)
};

TEST_F(KasrinBigLaser, WidensWithTheCleaningRateAndWhenStrong) {
    // Rate 66 gives a factor of 1.1 and so 220, or 264 when strong. Rate 72 sits exactly on the
    // upper limit of 1.2, and rate 100 is cut back to it, so both give 240. Below 60 the lower
    // limit keeps the width at 200.
    const WidthCase cases[] = {{0, false, 200}, {60, false, 200}, {66, false, 220}, {72, false, 240},
                               {100, false, 240}, {0, true, 240}, {66, true, 264}, {100, true, 288}};
    for (const WidthCase& c : cases) {
        ClearObjectTables();
        setCleaningRate(c.rate);
        CKasrin* kasrin = placeKasrin();
        // The call advances the timer first, so 139 makes it frame 140, the firing frame on
        // Normal, and one call is enough to get the beam.
        kasrin->m_stateTimer = 139;
        kasrin->LaserAttack(1, nullptr, false, c.strong);
        ASSERT_EQ(lasers().size(), 1u);
        EXPECT_EQ(lasers().front()->m_width, c.width) << "rate " << c.rate << (c.strong ? " strong" : "");
    }
}

struct SnapCase {
    double aim;
    double beam;
    const char* pose;
    bool mirrored;
};

TEST_F(KasrinBigLaser, FiresAlongTheNearestAxisAndOnlyTheAimedBeamTurns) {
    // The sectors meet at the diagonals: 0.8 lies just past a quarter of pi (about 0.785) and
    // already snaps down, while -2.5 lies past the upper left diagonal and snaps to pi. Right is
    // asked for as 2 * kPi, because a plain 0 would mean aiming at the player. There is no
    // separate right pose; the left one is mirrored.
    const SnapCase cases[] = {
        {0.3, 0, "LeftK3", true},          {2.9, kPi, "LeftK3", false},      {1.0, kPi / 2, "FrontK3", false},
        {-1.2, -kPi / 2, "BackK3", false}, {2 * kPi, 0, "LeftK3", true},      {0.8, kPi / 2, "FrontK3", false},
        {-2.5, kPi, "LeftK3", false},      {-kPi / 2, -kPi / 2, "BackK3", false},
    };
    for (const SnapCase& c : cases) {
        ClearObjectTables();
        CKasrin* kasrin = placeKasrin();
        kasrin->m_stateTimer = 139;
        kasrin->LaserAttack(c.aim, nullptr, false, false);
        ASSERT_EQ(lasers().size(), 1u);
        EXPECT_DOUBLE_EQ(lasers().front()->GetAngle(), c.beam) << c.aim;
        EXPECT_EQ(lasers().front()->m_param, 0) << "a beam with its own aim holds it";
        EXPECT_STREQ(kasrin->GetAnim().wanted(), c.pose) << c.aim;
        EXPECT_EQ(kasrin->GetAnim().flip(), c.mirrored) << c.aim;
    }
}

TEST_F(KasrinBigLaser, AimedBeamTurnsTowardThePlayerFromTheMiddleOfItsFullPhase) {
    for (double playerX : {420.0, 60.0}) {
        SCOPED_TRACE(playerX);
        ClearObjectTables();
        player->m_x = playerX;
        player->m_y = 470;
        CKasrin* kasrin = placeKasrin(240, 200);
        kasrin->m_stateTimer = 139;
        kasrin->LaserAttack(0, nullptr, false, false);
        ASSERT_EQ(lasers().size(), 1u);
        CLaser* beam = lasers().front();
        ASSERT_DOUBLE_EQ(beam->GetAngle(), kPi / 2);
        const double toward = playerX > 240 ? -0.002 : 0.002;  // the player lies right (smaller angle) or left
        for (int age = 0; age <= 500; ++age) {
            const double before = beam->GetAngle();
            UpdateBulletTable();
            drawQueue.discard();
            const double turned = beam->GetAngle() - before;
            // The full phase runs from age 90 to 490, so its middle is 290 and the first turn
            // comes at age 291. The 210 turns up to age 500 add up to 0.42 radians, less than the
            // angle to the player, so the beam never arrives and each step keeps its full size.
            if (age <= 290) ASSERT_EQ(turned, 0) << age;
            else ASSERT_NEAR(turned, toward, 1e-12) << age;
        }
    }
}

TEST_F(KasrinBigLaser, HerPosesFollowTheBeamThenShowK7BeforeSheStands) {
    CKasrin* kasrin = placeKasrin(240, 200);
    player->m_x = 240;
    player->m_y = 470;
    kasrin->m_stateTimer = 139;
    kasrin->LaserAttack(kPi, nullptr, false, false);  // to the left, fixed
    CLaser* beam = lasers().front();
    std::vector<std::string> poses;
    // LaserAttack is not called again, so the poses come from the beam's own update. The limit of
    // 600 only keeps the loop finite if the beam should fail to end.
    for (int age = 0; beam->m_state == 0 && age < 600; ++age) {
        UpdateBulletTable();
        drawQueue.discard();
        poses.push_back(kasrin->GetAnim().wanted());
        if (age <= 490) {
            ASSERT_EQ(poses.back(), "LeftK" + std::to_string((age / 6) % 4 + 3)) << age;
        }
        EXPECT_FALSE(kasrin->GetAnim().flip());
    }
    // After the full phase (age 490) she waits for her "K3" pose, holds "K7" and then stands.
    std::vector<std::string> fading(poses.begin() + 491, poses.end());
    std::vector<std::string> expected;
    for (int age = 491; age < 491 + int(fading.size()); ++age) {
        // Each pose lasts six ages and the cycle of four takes 24. Age 491 still shows K4, 492 to
        // 497 K5 and 498 to 503 K6; 504 is 21 full cycles, where K3 would return and K7 takes its
        // place until 509.
        const int k7From = 504;  // the first age after 490 whose pose would be K3
        if (age < k7From) expected.push_back("LeftK" + std::to_string((age / 6) % 4 + 3));
        else if (age < k7From + 6) expected.push_back("LeftK7");
        else expected.push_back("LeftStop");
    }
    EXPECT_EQ(fading, expected);
    EXPECT_GT(fading.size(), 20u) << "the beam fades for 45 frames";
}

TEST_F(KasrinBigLaser, StrongBeamIsYellowishUnbreakableAndItsStarsComeFromTheFourEdges) {
    state_.difficulty = 3;
    CKasrin* kasrin = placeKasrin(240, 200);
    // Difficulty 3 fires in frame 100, and its width of 300 grows by the strong factor 1.2 to 360.
    kasrin->m_stateTimer = 99;
    kasrin->LaserAttack(kPi / 2, nullptr, true, true);
    ASSERT_EQ(lasers().size(), 1u);
    const CLaser& beam = *lasers().front();
    EXPECT_EQ(beam.m_colorR, 255);
    EXPECT_EQ(beam.m_colorG, 255);
    EXPECT_EQ(beam.m_colorB, 128);
    EXPECT_FALSE(beam.m_sweepable);
    EXPECT_EQ(beam.m_width, 360);

    kasrin->m_stateTimer = 104;  // the next frame, 105, rains on Lunatic (every 15)
    platform::seedRand(31);
    // These draws repeat the attack's own order: one small tilt shared by all four stars, then one
    // position along each edge. Another order in the attack would change every expected value
    // below.
    const double e = RandRealSym(kPi / 16);
    int along[4];
    for (int& coordinate : along) coordinate = RandInt(480);
    platform::seedRand(31);
    kasrin->LaserAttack(kPi / 2, nullptr, true, true);
    const std::vector<CTama*> stars = bulletsOfKind(TamaStar);
    ASSERT_EQ(stars.size(), 4u);
    // The stars start 20 pixels outside the 480-pixel field, at the left, bottom, right and top
    // edge in turn. Each step of i turns the heading back by a quarter, so each star flies inward:
    // right, up, left, then down.
    const double starts[4][2] = {{-20, double(along[0])}, {double(along[1]), 500}, {500, double(along[2])},
                                 {double(along[3]), -20}};
    for (int i = 0; i < 4; ++i) {
        const CTama& star = *stars[std::size_t(i)];
        EXPECT_EQ(star.m_x, starts[i][0]) << i;
        EXPECT_EQ(star.CentreY(), starts[i][1]) << i;
        EXPECT_NEAR(star.m_vx, 0.7 * std::cos(e - i * kPi / 2), 1e-12) << i;
        EXPECT_NEAR(star.m_vy, 0.7 * std::sin(e - i * kPi / 2), 1e-12) << i;
        EXPECT_EQ(star.m_offMargin, 50);
        EXPECT_STREQ(star.GetAnim().wanted(), "red");
    }
}

TEST_F(KasrinBigLaser, NoStarsWithoutRainOrInAFrameWithASweptBullet) {
    CKasrin* kasrin = placeKasrin();
    kasrin->m_stateTimer = 149;  // frame 150 rains on Normal
    kasrin->LaserAttack(0, nullptr, false, false);
    EXPECT_TRUE(bulletsOfKind(TamaStar).empty());
    auto* swept = new CTama(50, 50, 1, 0, nullptr, TamaSmall);
    // The update that follows takes in the swept bullet, and frame 175, a rain frame on Normal,
    // then stays without stars although rain is asked for.
    swept->m_swept = true;
    AddBullet(swept);
    UpdateBulletTable();
    kasrin->m_stateTimer = 174;
    kasrin->LaserAttack(0, nullptr, true, false);
    EXPECT_TRUE(bulletsOfKind(TamaStar).empty());
    // Ending the frame's sweep lifts the block, and frame 200 rains its five stars. This shows
    // that the sweep held them back before, and that rain goes by the timer alone, as no beam was
    // fired in this test.
    sweeplist::finishFrame();
    kasrin->m_stateTimer = 199;
    kasrin->LaserAttack(0, nullptr, true, false);
    EXPECT_EQ(bulletsOfKind(TamaStar).size(), 5u);
}

}  // namespace
}  // namespace bosstest
