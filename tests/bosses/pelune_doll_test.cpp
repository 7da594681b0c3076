// The dolls' states and their transitions: her commands, the flights to an
// orbit point, circling her or the player, the aimed shot, the outward fire,
// the slow guard shots, shrinking away; the sight doll; and that a doll never
// touches the player.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "objects/random_helpers.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Puts dolls into a state with SetPattern, or through CommandDolls on their mistress, then updates
// them and checks state, place and bullets. Flights and timed states lead on by themselves: flying
// to the player ends in circling her, a return in circling the mistress, a ring flight in the
// ring, shrinking in vanishing, and an aimed shot in a return. The timer paces the timed states
// and the age paces the repeated fire. Tests read angle and age before an update, because the doll
// acts on the old values and then advances them.
constexpr double kPi = 3.141592653589793;

class DollTest : public PeluneTest {
protected:
    DollTest() {
        state_.difficulty = 1;
        pelune_ = placePelune(360, 300);  // three dolls
        player->m_x = 100;
        player->m_y = 420;
    }
    CDoll& doll(int i = 0) { return pelune_->m_dolls[std::size_t(i)]; }
    // Updates the doll alone. The mistress, the player and the bullets stay exactly as the test
    // left them, so positions can be compared with fixed centres and new shots are still at their
    // starting point.
    void updateDoll(CDoll& d, int times = 1) {
        for (int i = 0; i < times; ++i) {
            d.Update();
            drawQueue.discard();
        }
    }
    CPelune* pelune_ = nullptr;
};

// --- Commands ---

struct CommandCase {
    // The value's meaning depends on the command: a number added to the aimed shot's timer, the
    // wait of a bombing, or the number of dolls sharing a ring.
    int type, value;
    int state, timer;  // the doll's state and timer afterwards
};
std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << "command " << c.type; }

class DollCommand : public DollTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DollCommand, SetsTheStateAndTheCommandsTimer) {
    const CommandCase c = GetParam();
    CDoll& d = doll(2);
    // An unlikely number, to show which commands leave the timer alone.
    d.m_stateTimer = 1234;
    d.SetPattern(c.type, c.value);
    EXPECT_EQ(d.m_state, c.state);
    EXPECT_EQ(d.m_stateTimer, c.timer);
}

// The aimed shot gives 50 + 3 = 53, shrinking a flat 50, and bombing -value - 1, so 10 becomes
// -11. The last three commands do not touch the timer and keep 1234.
INSTANTIATE_TEST_SUITE_P(Table, DollCommand,
                         ::testing::Values(CommandCase{DollAimedShot, 3, DollAimedShot, 53},
                                           CommandCase{DollShrink, 0, DollShrink, 50},
                                           CommandCase{DollBombing, 0, DollBombing, -1},
                                           CommandCase{DollBombing, 10, DollBombing, -11},
                                           CommandCase{DollOutwardFire, 0, DollOutwardFire, 1234},
                                           CommandCase{DollGuard, 0, DollGuard, 1234},
                                           CommandCase{DollOrbitOwner, 0, DollOrbitOwner, 1234}));

TEST_F(DollTest, RingCommandSpacesTheDollsEvenlyAtEighty) {
    // The value is the number of dolls on the ring, which sets the spacing: with 3 they stand at
    // 0, 120 and 240 degrees. At 0.05 a frame a full turn takes about 126 frames.
    for (int i = 0; i < 3; ++i) doll(i).SetPattern(DollToRing, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doll(i).m_orbitRadius, 80);
        EXPECT_DOUBLE_EQ(doll(i).m_orbitSpeed, 0.05);
        EXPECT_DOUBLE_EQ(doll(i).m_orbitAngle, i * 2 * kPi / 3);
    }
}

TEST_F(DollTest, FlyCommandDrawsANewOrbit) {
    platform::seedRand(8);
    // The radius, 60 to 75, must be drawn before the angle; the other order would take different
    // numbers from the same seed.
    const int radius = RandInt(16) + 60;
    // A whole number from 0 to 99 used as radians, so it may amount to many turns.
    const int angle = RandInt(100);
    platform::seedRand(8);
    doll().SetPattern(DollFlyToPlayer, 0);
    EXPECT_EQ(doll().m_state, DollFlyToPlayer);
    EXPECT_EQ(doll().m_orbitRadius, radius);
    EXPECT_EQ(doll().m_orbitAngle, angle);
}

TEST_F(DollTest, HerCommandsGiveTheirValues) {
    platform::seedRand(3);
    pelune_->CommandDolls(PeluneAimedShots);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doll(i).m_stateTimer, 3 + 50) << "the value is her doll count";
    pelune_->CommandDolls(PeluneRingBurst);
    // The ring burst passes the doll count too: a third of a turn between neighbours means a value
    // of 3.
    EXPECT_DOUBLE_EQ(doll(1).m_orbitAngle, 2 * kPi / 3);
    // The bombing: all at once, or one after another five frames apart, by one draw.
    bool together = false, staggered = false;
    // One command shows just one of the two outcomes, so it is repeated until both have surely
    // turned up; the fixed seed keeps the run repeatable.
    for (int i = 0; i < 40; ++i) {
        pelune_->CommandDolls(PeluneBombing);
        const bool allAtOnce = doll(1).m_stateTimer == -1 && doll(2).m_stateTimer == -1;
        // Waits of 0, 5 and 10 frames are stored as -1, -6 and -11, so the first doll starts at
        // once in either case.
        const bool fiveApart = doll(1).m_stateTimer == -6 && doll(2).m_stateTimer == -11;
        EXPECT_EQ(doll(0).m_stateTimer, -1);
        EXPECT_TRUE(allAtOnce || fiveApart);
        together |= allAtOnce;
        staggered |= fiveApart;
    }
    EXPECT_TRUE(together);
    EXPECT_TRUE(staggered);
}

TEST_F(DollTest, AimedShotCommandDrawsOnceEvenThoughTheValueIgnoresIt) {
    platform::seedRand(17);
    // Stands in for the command's single draw. If the command drew nothing, or drew twice, the
    // number after it would differ from next.
    RandInt(2);
    const int next = RandInt(1000000);
    platform::seedRand(17);
    pelune_->CommandDolls(PeluneAimedShots);
    EXPECT_EQ(RandInt(1000000), next);
    platform::seedRand(17);
    pelune_->CommandDolls(PeluneOutwardFire);
    // With nothing drawn, this is the seed's first number, while next was its second.
    EXPECT_NE(RandInt(1000000), next) << "other commands draw nothing";
}

// --- Flights and orbits ---

TEST_F(DollTest, FlightStepsTenPixelsThenSnapsOntoThePoint) {
    CDoll& d = doll();
    // With no radius the orbit point is the centre itself, whatever the angle.
    d.m_orbitRadius = 0;
    d.m_x = 0;
    d.m_y = 0;
    CGameObject& centre = *player;
    centre.m_x = 30;
    centre.m_y = 40 + player->m_height / 2;  // its centre is (30, 40), 50 pixels away
    // The way is a 3-4-5 triangle of 50 pixels, so a step of ten moves 6 across and 8 down. The
    // result stays false while the doll is still under way.
    EXPECT_FALSE(d.MoveToOrbitPoint(centre));
    EXPECT_NEAR(d.m_x, 6, 1e-9);
    EXPECT_NEAR(d.m_y, 8, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.MoveToOrbitPoint(centre));
    // Four steps have brought it to (24, 32). The fifth covers the last ten pixels, returns true
    // and sets the exact coordinates, hence the exact comparisons below.
    EXPECT_TRUE(d.MoveToOrbitPoint(centre));
    EXPECT_EQ(d.m_x, 30);
    EXPECT_EQ(d.m_y, 40);
}

TEST_F(DollTest, CirclesHerWithARadiusGrowingWithItsAge) {
    CDoll& d = doll();
    for (int age = 0; age < 100; ++age) {
        // The update places the doll by this angle and only then adds the speed.
        const double angle = d.m_orbitAngle;
        updateDoll(d);
        // The circle opens by one pixel a frame from 0 until it reaches the doll's own radius, so
        // a doll with a radius of 70 would be at 30 on age 30.
        const double radius = std::min(age, d.m_orbitRadius);
        EXPECT_NEAR(d.m_x, pelune_->m_x + radius * std::cos(angle), 1e-9) << age;
        EXPECT_NEAR(d.m_y, pelune_->CentreY() + radius * std::sin(angle), 1e-9) << age;
        EXPECT_DOUBLE_EQ(d.m_orbitAngle, angle + d.m_orbitSpeed);
        // It faces her: on her right it looks left.
        EXPECT_STREQ(d.GetAnim().wanted(), std::cos(angle) > 0 ? "Left" : "Right") << age;
    }
}

TEST_F(DollTest, FliesToThePlayerAndCirclesHer) {
    CDoll& d = doll();
    d.SetPattern(DollFlyToPlayer, 0);
    int frames = 0;
    // The limit turns a doll that never arrives into a failed check instead of an endless loop.
    while (d.m_state == DollFlyToPlayer && frames < 200) {
        updateDoll(d);
        ++frames;
    }
    ASSERT_EQ(d.m_state, DollOrbitPlayer);
    EXPECT_GT(frames, 10) << "about 250 pixels at 10 a frame";
    for (int i = 0; i < 30; ++i) {
        // The doll places itself from her position of this frame, so the distance stays exact even
        // while she walks.
        player->m_x += 1;  // she moves; the doll keeps its circle around her
        const double angle = d.m_orbitAngle;
        updateDoll(d);
        EXPECT_NEAR(std::hypot(d.m_x - player->m_x, d.m_y - player->CentreY()), d.m_orbitRadius, 1e-9);
        // The orbit angle can be many turns, while atan2 stays within half a turn either way;
        // remainder folds it into the same range, so 7 becomes about 0.717.
        EXPECT_NEAR(std::atan2(d.m_y - player->CentreY(), d.m_x - player->m_x), std::remainder(angle, 2 * kPi), 1e-9);
    }
}

TEST_F(DollTest, ReturnAndRingFlightsEndCirclingHer) {
    // Puts both about 310 pixels to her left. At ten pixels a frame that is some 31 frames, well
    // inside the 60 updates below.
    doll(0).m_x = doll(1).m_x = 50;
    doll(0).SetPattern(DollReturn, 0);
    doll(1).SetPattern(DollToRing, 3);
    for (int i = 0; i < 60; ++i) {
        updateDoll(doll(0));
        updateDoll(doll(1));
    }
    EXPECT_EQ(doll(0).m_state, DollOrbitOwner);
    EXPECT_EQ(doll(1).m_state, DollRing);
    const double angle = doll(1).m_orbitAngle;
    updateDoll(doll(1));
    EXPECT_NEAR(std::hypot(doll(1).m_x - pelune_->m_x, doll(1).m_y - pelune_->CentreY()), 80, 1e-9);
    EXPECT_NEAR(doll(1).m_orbitAngle, angle + 0.05, 1e-12);
}

TEST_F(DollTest, ShrinksIntoHerThenVanishes) {
    CDoll& d = doll();
    // A known radius for the sum below; the shrink command keeps it.
    d.m_orbitRadius = 70;
    d.SetPattern(DollShrink, 0);
    // The command sets 50 and an update counts down before placing the doll, so the first place
    // seen belongs to 49.
    for (int timer = 49; timer > 0; --timer) {
        updateDoll(d);
        EXPECT_EQ(d.m_state, DollShrink) << timer;
        // The integer division drops the fraction: 49 * 70 / 50 gives 68, and at timer 1 one pixel
        // is left.
        const int radius = timer * 70 / 50;
        EXPECT_NEAR(std::hypot(d.m_x - pelune_->m_x, d.m_y - pelune_->CentreY()), radius, 1e-9) << timer;
    }
    updateDoll(d);
    EXPECT_EQ(d.m_state, DollVanished);
    EXPECT_EQ(d.GetAnim().scale(), 0);
    EXPECT_EQ(d.m_shadowIndex, 0);
    // Vanished is a resting state; more updates do not bring the doll back.
    updateDoll(d, 5);
    EXPECT_EQ(d.m_state, DollVanished);
}

// --- Shots ---

struct AimedCase {
    int difficulty;
    int fireAt;  // the timer value at which it fires
};
std::ostream& operator<<(std::ostream& out, const AimedCase& c) { return out << "difficulty " << c.difficulty; }

class AimedShot : public DollTest, public ::testing::WithParamInterface<AimedCase> {};

TEST_P(AimedShot, FiresOnceAtThePlayerAtItsTimeHoldingItsAngle) {
    const AimedCase c = GetParam();
    state_.difficulty = c.difficulty;
    CDoll& d = doll();
    updateDoll(d, 100);  // out on its orbit
    d.SetPattern(DollAimedShot, 3);
    // The doll stands still while aiming, so angle and place are kept here and compared after the
    // timer has run out.
    const double angle = d.m_orbitAngle;
    const double x = d.m_x, y = d.m_y;
    for (int timer = 52; timer >= 0; --timer) {
        updateDoll(d);
        const auto shots = bulletsOfKind(TamaSmall);
        // The bullets are not cleared in between, so a count that stays at 1 from the firing frame
        // on proves a single shot.
        ASSERT_EQ(shots.size(), timer <= c.fireAt ? 1u : 0u) << timer;
        EXPECT_EQ(d.m_state, DollAimedShot);
    }
    // The timer has reached 0 but the state still holds; this further update switches to the
    // return without moving the doll yet.
    updateDoll(d);
    EXPECT_EQ(d.m_state, DollReturn) << "it returns once its timer runs out";
    EXPECT_EQ(d.m_orbitAngle, angle);
    EXPECT_EQ(d.m_x, x);
    EXPECT_EQ(d.m_y, y);
    const CTama& shot = *bulletsOfKind(TamaSmall).front();
    EXPECT_NEAR(speed(shot), 8, 1e-9);
    const double aim = std::atan2(player->CentreY() - d.CentreY(), player->m_x - d.m_x);
    EXPECT_NEAR(direction(shot), aim, 1e-9);
    EXPECT_EQ(shot.m_x, d.m_x);
    EXPECT_EQ(shot.CentreY(), d.CentreY());
}

// The timer counts down from 53, so a larger number fires sooner: 30 is the 23rd update, 12 the
// 41st. Difficulty 4 fires at the same time as 2.
INSTANTIATE_TEST_SUITE_P(Difficulty, AimedShot,
                         ::testing::Values(AimedCase{0, 12}, AimedCase{1, 20}, AimedCase{2, 26}, AimedCase{3, 30},
                                           AimedCase{4, 26}));

struct OutwardCase {
    int difficulty;
    int every;
};
std::ostream& operator<<(std::ostream& out, const OutwardCase& c) { return out << "difficulty " << c.difficulty; }

class OutwardFire : public DollTest, public ::testing::WithParamInterface<OutwardCase> {};

TEST_P(OutwardFire, FiresAlongItsAngleEveryFewFramesWhileCirclingHer) {
    const OutwardCase c = GetParam();
    state_.difficulty = c.difficulty;
    pelune_->m_vx = 0.5;  // she walks: no guard shots mixed in
    CDoll& d = doll();
    d.SetPattern(DollOutwardFire, 0);
    for (int i = 0; i < 120; ++i) {
        // Both are read before the update, since the shot uses them as they were before the doll
        // moved on.
        const int age = d.m_age;
        const double angle = d.m_orbitAngle;
        updateDoll(d);
        const auto shots = bulletsOfKind(TamaSmall);
        ASSERT_EQ(shots.size(), age % c.every == 0 ? 1u : 0u) << age;
        if (shots.empty()) continue;
        const CTama& shot = *shots.front();
        // The shot leaves at speed 1 along the angle and gains 7 / 60 a frame, which brings it to
        // 8 after 60 frames.
        EXPECT_NEAR(shot.m_vx, std::cos(angle), 1e-12);
        EXPECT_NEAR(shot.m_vy, std::sin(angle), 1e-12);
        EXPECT_NEAR(shot.m_maxVx, 8 * std::fabs(std::cos(angle)), 1e-12);
        EXPECT_NEAR(shot.m_maxVy, 8 * std::fabs(std::sin(angle)), 1e-12);
        EXPECT_NEAR(shot.m_vx + 60 * shot.m_ax, 8 * std::cos(angle), 1e-9) << "top speed in 60 frames";
        EXPECT_STREQ(shot.GetAnim().wanted(), "blue");
        // Empties the table so that the next count sees only a new shot.
        clearBullets();
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulty, OutwardFire,
                         ::testing::Values(OutwardCase{0, 10}, OutwardCase{1, 8}, OutwardCase{2, 6},
                                           OutwardCase{3, 4}, OutwardCase{4, 6}));

TEST_F(DollTest, GuardShotsComeEvery45FramesOnlyWhileSheStands) {
    for (int i = 0; i < 3; ++i) doll(i).SetPattern(DollGuard, 0);
    // Both parts of her speed must be 0 for the guard shots to come.
    pelune_->m_vx = pelune_->m_vy = 0;
    int volleys = 0;
    // One frame more than three full waits of 45, so that age 135 is included and a fourth volley
    // comes.
    for (int frame = 0; frame < 136; ++frame) {
        const int age = doll(0).m_age;
        const double angle1 = doll(1).m_orbitAngle;
        for (int i = 0; i < 3; ++i) updateDoll(doll(i));
        const auto shots = bulletsOfKind(TamaSmall);
        ASSERT_EQ(shots.size(), age % 45 == 0 ? 3u : 0u) << age;
        if (shots.empty()) continue;
        ++volleys;
        for (const CTama* shot : shots) EXPECT_NEAR(speed(*shot), 1, 1e-9);
        // Doll 0 aims at the player; the others shoot along their angle.
        int aimed = 0, outward = 0;
        for (const CTama* shot : shots) {
            const double aim = std::atan2(player->CentreY() - shot->CentreY(), player->m_x - shot->m_x);
            aimed += std::fabs(turnDifference(direction(*shot), aim)) < 1e-9;
            outward += std::fabs(turnDifference(direction(*shot), angle1)) < 1e-9;
        }
        // At least one, not exactly one, because a shot along a doll's angle may happen to head
        // for the player as well.
        EXPECT_GE(aimed, 1);
        EXPECT_GE(outward, 1);
        clearBullets();
    }
    EXPECT_EQ(volleys, 4);  // ages 0, 45, 90, 135

    // Walking, she gets no guard shots.
    pelune_->m_vy = 0.25;
    for (int frame = 0; frame < 100; ++frame) updateDoll(doll(0));
    EXPECT_TRUE(bulletsOfKind(TamaSmall).empty());
}

TEST_F(DollTest, GuardShotsHoldWhileABulletIsBeingSwept) {
    doll().SetPattern(DollGuard, 0);
    // She stands and the age is right, so the swept bullet is the only thing that can hold the
    // shot back.
    pelune_->m_vx = pelune_->m_vy = 0;
    // A swept bullet updated earlier in the frame.
    auto* swept = new CTama(200, 200, 1, 0, nullptr, TamaSmall);
    swept->m_swept = true;
    AddBullet(swept);
    // Runs the bullets before the doll, so that the swept bullet has had its update by the time
    // the doll decides whether to fire.
    UpdateBulletTable();
    updateDoll(doll());  // age 0: a guard shot would be due
    int shots = 0;
    // Counts the filled slots other than the swept bullet; the slot is tested first because empty
    // ones hold null.
    for (auto& slot : bulletTable) shots += slot && slot.get() != swept;
    EXPECT_EQ(shots, 0);
}

// --- The sight doll ---

TEST_F(DollTest, SightDollWandersInItsBoxBehindTheWindow) {
    CDoll& sight = pelune_->m_sightDoll;
    platform::seedRand(44);
    bool sawLeft = false, sawRight = false, sawStill = false;
    // A way lasts at most 119 frames, so 3000 frames bring at least 25 draws, enough to see left,
    // right and a pause.
    for (int frame = 0; frame < 3000; ++frame) {
        const double x = sight.m_x, y = sight.m_y;
        const int timer = sight.m_stateTimer;
        updateDoll(sight);
        EXPECT_GE(sight.m_x, 170);
        EXPECT_LE(sight.m_x, 230);
        EXPECT_GE(sight.m_y, 120);
        EXPECT_LE(sight.m_y, 140);
        // The first frame, and frames that begin with the timer at 0 and draw a new way, are left
        // out of the step limit.
        if (frame > 0 && timer > 0) {
            // The doll moves along one axis at a time, so the two distances together are at most
            // half a pixel.
            EXPECT_LE(std::fabs(sight.m_x - x) + std::fabs(sight.m_y - y), 0.5 + 1e-12);
            sawStill |= sight.m_x == x && sight.m_y == y;
        }
        // The std::string makes this compare the letters; two plain character pointers would
        // compare addresses.
        if (sight.m_vx < 0) sawLeft |= std::string(sight.GetAnim().wanted()) == "Left";
        if (sight.m_vx > 0) sawRight |= std::string(sight.GetAnim().wanted()) == "Right";
        EXPECT_EQ(sight.m_age, 0) << "it keeps no age";
    }
    EXPECT_TRUE(sawLeft && sawRight && sawStill);
}

TEST_F(DollTest, SightDollDrawsItsWayThenItsPause) {
    CDoll& sight = pelune_->m_sightDoll;
    // A timer of 0 makes the next update draw a new way at once.
    sight.m_stateTimer = 0;
    platform::seedRand(2);
    // The way is drawn before the pause. Of the five values, 0 and 1 move along x, 2 and 3 along
    // y, and 4 stands still; the pause is 30 to 119 frames.
    const int way = RandInt(5);
    const int pause = RandInt(90) + 30;
    platform::seedRand(2);
    updateDoll(sight);
    // The update that draws the pause does not count it down yet.
    EXPECT_EQ(sight.m_stateTimer, pause);
    const double expectedVx = way == 0 ? 0.5 : way == 1 ? -0.5 : 0;
    const double expectedVy = way == 2 ? 0.5 : way == 3 ? -0.5 : 0;
    EXPECT_EQ(sight.m_vx, expectedVx);
    EXPECT_EQ(sight.m_vy, expectedVy);
}

TEST_F(DollTest, DollsNeverGrazeNorHitThePlayer) {
    player->m_x = 360;
    player->m_y = 300;
    const int gauge = player->m_gauge;
    for (int i = 0; i < 3; ++i) {
        doll(i).SetPattern(DollFlyToPlayer, 0);
        // Must follow the command, which draws a radius of at least 60 and would overwrite this
        // one.
        doll(i).m_orbitRadius = 0;  // onto her very centre
    }
    // Gives the flights time to end, so that the loop below can insist on the circling state from
    // its first frame.
    for (int frame = 0; frame < 100; ++frame)
        for (int i = 0; i < 3; ++i) updateDoll(doll(i));
    for (int frame = 0; frame < 100; ++frame)
        for (int i = 0; i < 3; ++i) {
            updateDoll(doll(i));
            ASSERT_EQ(doll(i).m_state, DollOrbitPlayer);
            // Proves that the doll really overlaps her; otherwise the contact check below could
            // pass merely because nothing was near.
            ASSERT_TRUE(doll(i).HitTestPlayer(true)) << "it is well within grazing reach";
            doll(i).CheckPlayerContact();  // what a move would run
        }
    EXPECT_FALSE(player->m_hitThisFrame);
    // A graze would show in the gauge, so it is compared with its value from before the flights.
    EXPECT_EQ(player->m_gauge, gauge) << "no graze either";
}

}  // namespace
}  // namespace bosstest
