// The magician's unannounced attacks and the laser rings, each with its
// difficulty table as a table of cases: spiral shots, laser rings with
// dashes and fans, rain from the edges, mercury.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "moribel_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Fixes the player at (300, 420) so aimed angles can be worked out again in the tests, and keeps
// sound requests observable. The tests step one boss through a state frame by frame and read what
// a single frame left in the bullet table.
class MoribelAttacks : public MoribelTest {
protected:
    MoribelAttacks() {
        player->m_x = 300;
        player->m_y = 420;
        config.seVolume = 100;  // lets the sound step take the pending requests
    }
    // The config outlives the test, so the volume goes back to 0 first and the closing sound step
    // runs with it at 0.
    ~MoribelAttacks() override {
        config.seVolume = 0;
        soundStep();
    }
    // Runs frame t of the state alone (see runFrameAlone) with no sound pending before it.
    static void frameAlone(CMoribel& boss, int t) {
        // The order matters: the frames before t may leave bullets and sound requests, so both are
        // emptied after frame t - 1 and before t. Whatever is found afterwards came from frame t.
        runUntilFrame(boss, t - 1);
        clearBullets();
        soundStep();
        runUntilFrame(boss, t);
    }
};

// --- Spiral shots ---

struct SpiralCase {
    int difficulty;
    int perFrame;
    int holdStepFrames;  // u / this gives the hold ring: 10 below Lunatic, 7 from it
};

// Follows a whole spell: aim in frame 1, bursts of 30 frames in every 60 up to frame 239, then
// standing still until the rest begins at 480.
TEST_F(MoribelAttacks, SpiralShotsByDifficulty) {
    const SpiralCase cases[] = {{0, 2, 10}, {1, 3, 10}, {2, 4, 10}, {3, 6, 7}, {4, 4, 7}};
    for (const SpiralCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The tables are emptied before the next boss is placed, so each case starts afresh. The
        // boss pointer of the previous case must not be used past this point.
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelSpirals);
        frameAlone(*boss, 1);
        EXPECT_TRUE(bulletTable[0] == nullptr) << "the first frame only aims the drift";
        EXPECT_DOUBLE_EQ(std::hypot(boss->m_vx, boss->m_vy), 0.5);
        for (int t = 2; t <= 239; ++t) {
            // Saved before the frame runs, because the shots start from the centre she had before
            // her own step.
            const double x = boss->m_x, cy = boss->CentreY();
            frameAlone(*boss, t);
            // Shots leave while u is 0 to 29, then 30 frames pass without one. Frame 60 is u = 0
            // again and opens the next burst.
            const int u = t % 60;
            const std::vector<CTurnShot*> shots = bulletsOfType<CTurnShot>();
            ASSERT_EQ(int(shots.size()), u < 30 ? c.perFrame : 0) << t;
            // The sound comes with every third firing frame, u = 0, 3, ... 27, not with each
            // volley.
            EXPECT_EQ(soundRequested(SeSpecialShot), u < 30 && u % 3 == 0) << t;
            for (CTurnShot* shot : shots) {
                EXPECT_EQ(shot->GetAnim().set(), &animSet(TamaWedge));
                EXPECT_STREQ(shot->GetAnim().wanted(), "red");
                EXPECT_EQ(shot->m_originX, x) << "from her centre as it was before she moved";
                EXPECT_EQ(shot->m_originY, cy);
                EXPECT_EQ(shot->m_radialFactor, 160);
                EXPECT_EQ(shot->m_spin, 0.01);
                EXPECT_EQ(shot->m_preBehavior, moribel::HoldOrbit);
                EXPECT_EQ(shot->GetAnim().angle(), shot->m_theta);
                EXPECT_TRUE(shot->m_faceMotion) << "it turns its sprite with its motion";
                // The integer division makes steps within a burst. With 10 the rings are 160, 240
                // and 320; with 7, u = 29 gives 29 / 7 = 4 and so 80 * 6 = 480.
                EXPECT_EQ(shot->m_param, 80 * (u / c.holdStepFrames + 2)) << t;
                // The time on the circle is 120 plus a draw below 120, so 120 to 239 frames.
                EXPECT_GE(shot->m_value, 120);
                EXPECT_LT(shot->m_value, 240);
            }
            EXPECT_NEAR(boss->m_x - x, boss->m_vx, 1e-9) << "she drifts every frame up to 239";
        }
        const double x = boss->m_x;
        runUntilFrame(*boss, 479);
        EXPECT_EQ(boss->m_x, x) << "then stands";
        // The table was last emptied before frame 239, which fires nothing, so a shot found here
        // would have been fired in the standing part.
        EXPECT_EQ(bulletsOfType<CTurnShot>().size(), 0u);
        runUntilFrame(*boss, 480);
        EXPECT_EQ(boss->m_state, MoribelRest);
    }
}

// Checks the order of the random draws by replay: seed, draw the expected values by hand, seed
// alike again and let the boss draw. Drawing all the angles first and the times afterwards would
// not match.
TEST_F(MoribelAttacks, SpiralShotsDrawTheirAngleThenTheirCirclingTime) {
    state_.difficulty = 1;
    CMoribel* boss = placeMoribel();
    startState(*boss, MoribelSpirals);
    // Frame 1 runs before the seeding, so that aiming the drift takes nothing from the seeded
    // sequence.
    runUntilFrame(*boss, 1);
    clearBullets();
    platform::seedRand(12);
    std::vector<double> angles;
    std::vector<int> holds;
    for (int i = 0; i < 3; ++i) {
        angles.push_back(RandRealTo(2 * kPi));
        holds.push_back(RandInt(120) + 120);
    }
    platform::seedRand(12);
    runUntilFrame(*boss, 2);
    const std::vector<CTurnShot*> shots = bulletsOfType<CTurnShot>();
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i]->m_theta, angles[i]);
        EXPECT_EQ(shots[i]->m_value, holds[i]);
    }
}

// --- Laser rings ---

struct RingsCase {
    // A phase lasts 6 frames and a cycle 28 phases, 168 frames. The state runs four cycles and
    // ends at frame 672.
    int difficulty;
    int bigRing;    // phases 0-6, three of them lasers
    int smallRing;  // phases 8-22
    int fanBase;    // fans hold this + m_fanBonus - 1 bullets
    int fanDrop;    // the bonus shrinks by this + 1 after the attack
};

// Difficulty 4 repeats the numbers of difficulty 2; the largest rings and fans belong to
// difficulty 3.
const RingsCase kRingsCases[] = {
    {0, 20, 16, 0, 3}, {1, 24, 20, 1, 2}, {2, 30, 24, 2, 1}, {3, 34, 28, 3, 0}, {4, 30, 24, 2, 1},
};

TEST_F(MoribelAttacks, LaserRingsFireRingsOfBulletsWithThreeSlidingLasers) {
    for (const RingsCase& c : kRingsCases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelLaserRings);
        // A speed other than zero, so that the zero found after the ring frame shows that the ring
        // stops her.
        boss->m_vx = 1;
        for (int t = 6; t <= 36; t += 6) {  // phases 1 to 6 (phase 0 of the first cycle is frame 0)
            frameAlone(*boss, t);
            EXPECT_EQ(boss->m_vx, 0) << "she stands while the rings go out";
            // The aim can be taken after the frame here, since she does not move while firing. The
            // dash and fan tests have to take it before.
            const double h = boss->AngleTo(*player);
            const std::vector<CLaser*> beams = lasers();
            const std::vector<CTama*> bullets = plainBulletsOfKind(TamaSmall);
            ASSERT_EQ(beams.size(), 3u) << t;
            ASSERT_EQ(int(bullets.size()), c.bigRing - 3);
            EXPECT_TRUE(soundRequested(SeSpecialShot));
            // At difficulty 0 the step is 18 degrees. The lasers lie at the aim, at +18 and at
            // +342, which is 18 degrees to the other side, so the player is in the middle of the
            // three.
            const double step = 2 * kPi / c.bigRing;
            const double laserAngles[] = {h, h + step, h + step * (c.bigRing - 1)};
            for (int i = 0; i < 3; ++i) {
                const CLaser& beam = *beams[std::size_t(i)];
                // Compared as an angle difference, because the same direction may be expressed a
                // full turn apart.
                EXPECT_NEAR(angleDiff(beam.GetAngle(), laserAngles[i]), 0, 1e-12) << i;
                EXPECT_EQ(beam.m_width, 5);
                EXPECT_EQ(beam.m_height, 60);
                EXPECT_EQ(beam.GetGrowFrames(), 1);
                EXPECT_EQ(beam.m_fullEnd, 1000);
                EXPECT_TRUE(beam.m_fromOrigin);
                EXPECT_EQ(beam.GetAnchor(), nullptr);
                // The slide speed in pixels a frame that SlideLaser reads.
                EXPECT_EQ(beam.m_param, 4);
                EXPECT_EQ(beam.m_laserBehavior, moribel::SlideLaser);
                EXPECT_EQ(beam.m_x, boss->m_x);
                EXPECT_EQ(beam.m_y, boss->CentreY()) << "the origin is her centre";
                EXPECT_EQ(beam.m_colorR + beam.m_colorG + beam.m_colorB, 3 * 255);
            }
            for (std::size_t k = 0; k < bullets.size(); ++k) {
                // Bullets take the places the lasers leave free. With 20 places, k = 0 to 16 gives
                // steps 2 to 18, and step 19 is the third laser.
                const double a = h + step * double(k + 2);
                EXPECT_NEAR(bullets[k]->m_vx, 3 * std::cos(a), 1e-12) << k;
                EXPECT_NEAR(bullets[k]->m_vy, 3 * std::sin(a), 1e-12) << k;
            }
        }
    }
}

// Covers the second part of the first cycle: one dash frame, then small rings fired while she is
// under way.
TEST_F(MoribelAttacks, LaserRingsDashAcrossThenSmallRingsEveryTwelveFrames) {
    for (const RingsCase& c : kRingsCases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(100, 200);
        startState(*boss, MoribelLaserRings);
        runUntilFrame(*boss, 41);
        const double cy = boss->CentreY();
        frameAlone(*boss, 42);  // phase 7: the dash
        // The dash heads from (100, cy) to (340, cy / 2), up and to the right. The bare cosine and
        // sine expected below mean a speed of one pixel a frame.
        const double a = std::atan2(0.5 * cy - cy, 340 - 100.0);
        EXPECT_NEAR(boss->m_vx, std::cos(a), 1e-12);
        EXPECT_NEAR(boss->m_vy, std::sin(a), 1e-12);
        EXPECT_STREQ(boss->GetAnim().wanted(), "Right");
        // The dash itself raises the bonus, here from 0 to 1, before the fans of the same cycle
        // read it.
        EXPECT_EQ(boss->m_fanBonus, 1);
        EXPECT_TRUE(bulletTable[0] == nullptr);
        int rings = 0;
        // Frame 137 is the last of phase 22; the fans begin with phase 23 at frame 138.
        for (int t = 43; t <= 137; ++t) {
            const double x = boss->m_x;
            const double h = boss->AngleTo(*player);  // aimed before she moves
            frameAlone(*boss, t);
            // On multiples of 12 she neither moves nor fires. Phase 8 at frame 48 is such a frame,
            // so the first ring comes in phase 9 at frame 54, and the seventh at frame 126.
            const bool skipped = t % 12 == 0;
            EXPECT_EQ(boss->m_x == x, skipped) << t << ": she moves except on the skipped frames";
            const std::vector<CTama*> ring = plainBulletsOfKind(TamaMiddle);
            if (t % 6 != 0 || skipped) {
                ASSERT_TRUE(ring.empty()) << t;
                continue;
            }
            ++rings;
            ASSERT_EQ(int(ring.size()), c.smallRing) << t;
            // Counted from 1, so the last bullet has gone a full turn and is the one aimed at the
            // player. With 16 bullets the first flies 22.5 degrees off the aim.
            for (int j = 1; j <= c.smallRing; ++j) {
                const double b = h + 2 * kPi * j / c.smallRing;
                EXPECT_NEAR(ring[std::size_t(j - 1)]->m_vx, 1.5 * std::cos(b), 1e-12);
                EXPECT_NEAR(ring[std::size_t(j - 1)]->m_vy, 1.5 * std::sin(b), 1e-12);
            }
        }
        EXPECT_EQ(rings, 7) << "phases 9, 11, ... 21";
    }
}

TEST_F(MoribelAttacks, TheFansWidenWithEveryDashAndStopInTheFourthCycle) {
    for (const RingsCase& c : kRingsCases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelLaserRings);
        for (int cycle = 0; cycle < 4; ++cycle) {
            for (int phase = 23; phase <= 25; ++phase) {
                // Phases 23 to 25 are frames 138, 144 and 150 of the first cycle, and the same
                // frames 168 later in the next.
                const int t = 168 * cycle + 6 * phase;
                runUntilFrame(*boss, t - 1);
                const double h = boss->AngleTo(*player);  // aimed before she moves
                frameAlone(*boss, t);
                // Starting from a bonus of 0, the dash of each cycle makes it cycle + 1, so m is
                // fanBase + cycle: 0, 1, 2 at difficulty 0 and 3, 4, 5 at difficulty 3. The fourth
                // cycle still dashes but fires no fan.
                const int m = cycle < 3 ? std::max(c.fanBase + boss->m_fanBonus - 1, 0) : 0;
                const std::vector<CTama*> fan = plainBulletsOfKind(TamaSmall);
                ASSERT_EQ(int(fan.size()), m) << "cycle " << cycle << " phase " << phase;
                EXPECT_EQ(boss->m_fanBonus, cycle + 1);
                for (int i = 0; i < m; ++i) {
                    // The fan is not centred: bullet i = m / 2 flies at the player. With m = 4 the
                    // offsets are -0.228, -0.114, 0 and 0.114 radians, and a lone bullet is 0.192
                    // off. With m = 0 the loop does not run, so nothing is divided by zero.
                    const double a = h + (0.2 * m + 3) * 0.12 * (i - 0.5 * m) / m;
                    EXPECT_NEAR(fan[std::size_t(i)]->m_vx, 0.9 * std::cos(a), 1e-12);
                    EXPECT_NEAR(fan[std::size_t(i)]->m_vy, 0.9 * std::sin(a), 1e-12);
                }
                // An empty fan makes no sound either.
                EXPECT_EQ(soundRequested(SeSpecialShot), m > 0);
            }
        }
        runUntilFrame(*boss, 672);
        EXPECT_EQ(boss->m_state, MoribelRest);
        // Four dashes bring the bonus to 4, and the end of the attack takes off fanDrop + 1: 4 - 4
        // = 0 at difficulty 0, 4 - 1 = 3 at difficulty 3.
        EXPECT_EQ(boss->m_fanBonus, std::clamp(4 - c.fanDrop - 1, 0, 6));
        clearBullets();
    }
}

struct BonusCase {
    int difficulty;
    int before, after;
};

// The limits apply after the drop, not at each dash. From 6 at difficulty 0 the sum is 6 + 4 - 4 =
// 6, while a cap at every dash would leave 6 - 4 = 2. From 4 at difficulty 3 it is 4 + 4 - 1 = 7,
// cut to 6.
TEST_F(MoribelAttacks, TheFanBonusStaysWithinZeroAndSix) {
    const BonusCase cases[] = {{0, 0, 0}, {0, 6, 6}, {1, 0, 1}, {1, 5, 6}, {3, 0, 3}, {3, 4, 6}, {2, 6, 6}, {4, 2, 4}};
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " from " << c.before);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelLaserRings);
        boss->m_fanBonus = c.before;
        // The table is emptied after each frame so that bullets do not pile up over the 672
        // frames.
        for (int t = 1; t <= 672; ++t) {
            runUntilFrame(*boss, t);
            clearBullets();
        }
        EXPECT_EQ(boss->m_fanBonus, c.after);
        // The change to the rest has set the timer back to zero.
        EXPECT_EQ(boss->m_stateTimer, 0);
    }
}

// Frame 12 is phase 2, when a big ring is due. A sweep between frames 11 and 12 holds back the
// ring but not the stop.
TEST_F(MoribelAttacks, NoBigRingInAFrameWithASweep) {
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelLaserRings);
    runUntilFrame(*boss, 11);
    boss->m_vx = 1;
    // Removes what the ring of frame 6 left, so that the counts below concern frame 12.
    clearBullets();
    sweepOneBullet();
    runUntilFrame(*boss, 12);
    EXPECT_TRUE(lasers().empty());
    EXPECT_EQ(plainBulletsOfKind(TamaSmall).size(), 1u) << "only the swept bullet";
    EXPECT_EQ(boss->m_vx, 0) << "she still stops";
}

// --- Rain from the edges ---

struct RainCase {
    // Difficulty 4 again has the numbers of difficulty 2.
    int difficulty;
    int fromEdges;  // every 8 frames after frame 120
    int ring;       // every 32 frames
};

TEST_F(MoribelAttacks, EdgeRainAndDriftingRingsByDifficulty) {
    const RainCase cases[] = {{0, 2, 12}, {1, 4, 16}, {2, 6, 20}, {3, 8, 24}, {4, 6, 20}};
    for (const RainCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelEdgeRain);
        for (int t = 1; t <= 599; ++t) {
            const double x = boss->m_x;
            frameAlone(*boss, t);
            const std::vector<CTama*> shots = plainBulletsOfKind(TamaBullet6);
            int edge = 0, ring = 0;
            for (CTama* shot : shots) {
                // Edge bullets start at x = 570 or at a centre height of -90, both outside the
                // field, while ring bullets start at her centre. The start position is therefore
                // enough to tell them apart.
                const bool fromEdge = shot->m_x > 480 || shot->CentreY() < 0;
                edge += fromEdge;
                ring += !fromEdge;
                EXPECT_EQ(shot->m_behavior, moribel::FaceVelocity);
                EXPECT_STREQ(shot->GetAnim().wanted(), "green");
                EXPECT_NEAR(angleDiff(shot->GetAnim().angle(), std::atan2(shot->m_vy, shot->m_vx)), 0, 1e-12)
                    << "drawn along its flight";
                if (fromEdge) {
                    EXPECT_DOUBLE_EQ(std::hypot(shot->m_vx, shot->m_vy), 6);
                    // The upper limit lies far above the starting speed of 6, so the limit that
                    // matters for these bullets is the lower one, 1.5.
                    EXPECT_NEAR(std::hypot(shot->m_maxVx, shot->m_maxVy), 1024 * std::sqrt(2.0), 1e-9);
                    EXPECT_NEAR(std::hypot(shot->m_minVx, shot->m_minVy), 1.5, 1e-12);
                    EXPECT_TRUE(shot->m_vx < 0 && shot->m_vy > 0) << "down and to the left";
                } else {
                    EXPECT_DOUBLE_EQ(std::hypot(shot->m_vx, shot->m_vy), 2);
                    // Ring bullets leave in a circle, but this pull bends them all down and to the
                    // left, the way the edge rain falls.
                    EXPECT_EQ(shot->m_ax, -0.012);
                    EXPECT_EQ(shot->m_ay, 0.012);
                    EXPECT_DOUBLE_EQ(shot->m_maxVx, 1.5 * std::cos(kPi / 4));
                    EXPECT_EQ(shot->m_x, x) << "from her centre before she moves";
                }
            }
            // Frame 120 itself fires nothing, although it is a multiple of 8; the first edge
            // volley is in frame 128.
            ASSERT_EQ(edge, t % 8 == 0 && t > 120 ? c.fromEdges : 0) << t;
            ASSERT_EQ(ring, t % 32 == 0 ? c.ring : 0) << t;
            // Every second edge volley is silent: 128 sounds and 136 does not. Rings sound from
            // frame 32 on.
            EXPECT_EQ(soundRequested(SeSpecialShot), (t > 120 && t % 16 == 0) || t % 32 == 0) << t;
        }
        const double x = boss->m_x;
        runUntilFrame(*boss, 799);
        EXPECT_EQ(boss->m_x, x) << "she stands after frame 599";
        EXPECT_TRUE(plainBulletsOfKind(TamaBullet6).empty()) << "no more rain";
        // Another look is set by hand, so that finding Front afterwards shows that the end of the
        // state puts it back.
        boss->SetAnim("Left", false);
        runUntilFrame(*boss, 800);
        EXPECT_EQ(boss->m_state, MoribelRest);
        EXPECT_EQ(boss->m_vx, 0);
        EXPECT_EQ(boss->m_vy, 0);
        EXPECT_STREQ(boss->GetAnim().wanted(), "Front");
    }
}

TEST_F(MoribelAttacks, EdgeRainKeepsTheRestsDriftUntilFrame64ThenDriftsAgainEvery64) {
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelEdgeRain);
    // Set by hand in place of the drift the preceding rest would leave. The state must carry it on
    // for 63 frames, to (258.9, 124.8).
    boss->m_vx = 0.3;
    boss->m_vy = -0.4;
    runUntilFrame(*boss, 63);
    EXPECT_NEAR(boss->m_x, 240 + 63 * 0.3, 1e-9);
    EXPECT_NEAR(boss->m_y, 150 - 63 * 0.4, 1e-9);
    runUntilFrame(*boss, 64);
    EXPECT_DOUBLE_EQ(std::hypot(boss->m_vx, boss->m_vy), 0.5);
    clearBullets();
}

// The edge bullet's draws: the angle, then the point along the edges.
TEST_F(MoribelAttacks, EdgeRainDrawsItsAngleThenItsEdgePoint) {
    state_.difficulty = 1;
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelEdgeRain);
    // Frame 136 is a multiple of 8 but not of 32 or 64, so neither a ring nor a new drift falls
    // into the seeded frame and the edge bullets have the draws to themselves.
    runUntilFrame(*boss, 135);
    clearBullets();
    platform::seedRand(77);
    std::vector<double> angles;
    std::vector<int> along;
    for (int i = 0; i < 4; ++i) {
        // 135 degrees, down and to the left, give or take 11.25.
        angles.push_back(RandRealSym(kPi / 16) + 3 * kPi / 4);
        along.push_back(RandSym(480));
    }
    platform::seedRand(77);
    runUntilFrame(*boss, 136);
    const std::vector<CTama*> shots = plainBulletsOfKind(TamaBullet6);
    ASSERT_EQ(shots.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const int g = along[i];
        EXPECT_DOUBLE_EQ(shots[i]->GetAnim().angle(), angles[i]);
        // One number runs along both edges. From -90 upwards it is a height on the right edge at x
        // = 570; below that it is a place on the top edge, so -300 becomes (360, -90). The two
        // meet at the corner (570, -90).
        EXPECT_EQ(shots[i]->m_x, g >= -90 ? 570 : g + 660);
        EXPECT_EQ(shots[i]->CentreY(), g >= -90 ? g : -90);
    }
}

// A draw of exactly -90 still starts on the right edge; -91 on the top edge.
TEST_F(MoribelAttacks, EdgeRainStartsAtTheRightEdgeDownToMinus90ThenAtTheTop) {
    state_.difficulty = 0;  // two bullets a frame
    for (int wanted : {-90, -91}) {
        SCOPED_TRACE(wanted);
        std::uint32_t seed = 1;
        for (;; ++seed) {  // a seed whose first edge bullet draws `wanted`
            platform::seedRand(seed);
            // This angle is thrown away. It must be drawn all the same, because the bullet draws
            // its angle before its point.
            RandRealSym(kPi / 16);
            if (RandSym(480) == wanted) break;
        }
        ClearObjectTables();
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelEdgeRain);
        runUntilFrame(*boss, 135);
        clearBullets();
        // The search and the first 135 frames have moved the generator on, so the found seed is
        // set again just before the volley.
        platform::seedRand(seed);
        runUntilFrame(*boss, 136);
        const std::vector<CTama*> shots = plainBulletsOfKind(TamaBullet6);
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0]->m_x, wanted == -90 ? 570 : 569);
        // Both draws give the same height at the corner, so x alone tells the edges apart: 570, or
        // -91 + 660 = 569.
        EXPECT_EQ(shots[0]->CentreY(), -90);
        EXPECT_EQ(shots[0]->m_state, 0) << "it waits outside the field";
    }
}

// --- Mercury ---

struct MercuryCase {
    // The ring number is the m_count each mercury body is given.
    int difficulty;
    int perVolley;
    int ring;
};

TEST_F(MoribelAttacks, MercuryFallsToAlternateSidesByDifficulty) {
    const MercuryCase cases[] = {{0, 1, 8}, {1, 2, 8}, {2, 3, 10}, {3, 4, 14}, {4, 3, 10}};
    for (const MercuryCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelMercury);
        int volleys = 0;
        // Runs past frame 600 so that a volley too many, due at 620, would be noticed.
        for (int t = 1; t <= 620; ++t) {
            frameAlone(*boss, t);
            const std::vector<CMercuryPoison*> bodies = bulletsOfType<CMercuryPoison>();
            if (t % 20 != 0 || t > 600) {
                ASSERT_TRUE(bodies.empty()) << t;
                continue;
            }
            ++volleys;
            const int k = t / 20;
            // The tilt from straight down shrinks as the volleys go on, from 29.3 degrees at k = 1
            // to 9 degrees at k = 30. Odd volleys turn past 90 degrees and fall to the left, even
            // ones to the right.
            const double tilt = (1 - 0.7 * k / 30) * kPi / 6;
            const double h = kPi / 2 + (k % 2 == 1 ? tilt : -tilt);
            ASSERT_EQ(int(bodies.size()), c.perVolley) << t;
            EXPECT_TRUE(soundRequested(SeSpecialShot));
            for (int i = 1; i <= c.perVolley; ++i) {
                const CMercuryPoison& body = *bodies[std::size_t(i - 1)];
                // Spreads a volley out along one line, at speeds strictly between 0 and 4: three
                // bodies fly at 1, 2 and 3, a single one at 2.
                const double speed = 4.0 * i / (c.perVolley + 1);
                EXPECT_NEAR(body.m_vx, speed * std::cos(h), 1e-12);
                EXPECT_NEAR(body.m_vy, speed * std::sin(h), 1e-12);
                EXPECT_EQ(body.m_count, c.ring);
                EXPECT_EQ(body.m_spawnX, boss->m_x);
                EXPECT_EQ(body.m_spawnY, boss->CentreY());
                EXPECT_STREQ(body.m_ring.front()->GetAnim().wanted(), k % 2 == 1 ? "purple" : "aqua");
            }
        }
        EXPECT_EQ(volleys, 30);
        EXPECT_EQ(boss->m_x, 240);
        EXPECT_EQ(boss->m_y, 150) << "she does not move";
        runUntilFrame(*boss, 781);
        EXPECT_EQ(boss->m_state, MoribelMercury);
        runUntilFrame(*boss, 782);
        EXPECT_EQ(boss->m_state, MoribelRest);
        clearBullets();
    }
}

// The first volley is due in frame 20, and the sweep just before it cancels it.
TEST_F(MoribelAttacks, NoMercuryInAFrameWithASweep) {
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelMercury);
    runUntilFrame(*boss, 19);
    sweepOneBullet();
    runUntilFrame(*boss, 20);
    EXPECT_TRUE(bulletsOfType<CMercuryPoison>().empty());
}

}  // namespace
}  // namespace bosstest
