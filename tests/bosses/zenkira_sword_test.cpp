// The swordswoman's sword attacks: the advancing green beam (reflecting
// bullets bounce off it), the sword fan, the seed line with its bursting
// seeds, and the rings from afar, each with its table by difficulty.
#include <gtest/gtest.h>

#include <vector>

#include "app/sound.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

// Drives the boss through one sword attack at a time and checks the bullets and beam it leaves
// against exact geometry. The fixture puts the player straight below her, so the line between them
// is vertical and the expected angles are simple. Tests that count or place bullets step only her
// own update, which keeps every shot at its birthplace; the beam tests use whole frames where
// things must move or collide. Parameterized suites set the difficulty before the attack starts,
// then compare counts and durations with their table.
class SwordTest : public ZenkiraTest {
protected:
    SwordTest() {
        boss_ = placeZenkira(240, 200);
        player->m_x = 240;
        player->m_y = 440;
    }
    // Her updates through the whole attack (until she wanders again), the bullets left where they were born.
    int runAttack(int state) {
        // Returns the number of updates, counting the one that leaves the state, which is what the
        // duration checks rely on. An attack that does not end stops at 1000 and so fails those
        // checks instead of hanging the run. The difficulty must be set before the call.
        startState(*boss_, state);
        int frames = 0;
        do {
            boss_->Update();
            drawQueue.discard();
            ++frames;
        } while (boss_->m_state == state && frames < 1000);
        return frames;
    }
    CZenkira* boss_ = nullptr;
};

// --- The advancing beam ---

TEST_F(SwordTest, TheAdvancingBeamLeavesAtThirtyFramesTowardThePlayerAndAdvances) {
    // She is given a sideways speed after the state starts, so the zero seen after one update
    // proves that the attack itself stops her.
    startState(*boss_, ZenkiraAdvancingBeam);
    boss_->m_vx = 3;
    boss_->Update();
    drawQueue.discard();
    EXPECT_EQ(boss_->m_vx, 0) << "she stands";
    EXPECT_EQ(animName(*boss_), "FrontSlash");
    // The horizontal distance is written as 0.0 because both stand at x = 240; with the player
    // below, the angle is a quarter turn, straight down the screen.
    const double aim = std::atan2(player->CentreY() - boss_->CentreY(), 0.0);
    EXPECT_DOUBLE_EQ(boss_->m_swingAngle, aim);
    // One update has already run, so this loop brings the total to 29 with no laser yet; the
    // single update after it is the thirtieth and must release the beam.
    for (int t = 2; t < 30; ++t) boss_->Update();
    drawQueue.discard();
    EXPECT_TRUE(lasers().empty());
    boss_->Update();
    drawQueue.discard();
    ASSERT_EQ(lasers().size(), 1u);
    CLaser& beam = *lasers()[0];
    EXPECT_EQ(boss_->m_slashLaser, &beam);
    EXPECT_EQ(animName(*boss_), "FrontSlashLast");
    EXPECT_EQ(beam.m_width, 80);
    EXPECT_EQ(beam.m_height, 20);
    EXPECT_FALSE(beam.m_fromOrigin) << "a short wide wave centred on its origin";
    EXPECT_EQ(beam.m_colorG, 255);
    EXPECT_EQ(beam.m_colorR + beam.m_colorB, 0);
    EXPECT_EQ(beam.m_laserBehavior, AdvanceLaser);
    EXPECT_EQ(beam.m_x, 240);
    EXPECT_EQ(beam.m_y, boss_->CentreY());
    const double y0 = beam.m_y;
    for (int i = 0; i < 10; ++i) fullFrame();
    EXPECT_NEAR(beam.m_y - y0, 20, 1e-9) << "two pixels a frame toward the player";
}

TEST_F(SwordTest, TheAdvancingBeamEndsAtFrameHundredTwenty) { EXPECT_EQ(runAttack(ZenkiraAdvancingBeam), 120); }

TEST_F(SwordTest, ReflectingBulletsBounceGrayOffTheAdvancingBeamAndIgnoreItAfterwards) {
    // The wedge climbs half a pixel a frame and is near y = 275 when the beam leaves at frame 30.
    // The beam comes down at 2 pixels a frame, so they close at 2.5 and meet well within the 90
    // frames allowed.
    startState(*boss_, ZenkiraAdvancingBeam);
    // A wedge flying up into the beam's way.
    auto* bullet = new CHansya(240, 290, 0, -0.5, nullptr, TamaWedge);
    bullet->SetAnimAngle(-kPi / 2);
    AddBullet(bullet);
    const int slot = bullet->m_slot;
    // A fixed seed keeps the outcome repeatable; the heading after the bounce is only checked to
    // lie within kPi / 8 of the beam's direction.
    platform::seedRand(5);
    bool bounced = false;
    for (int i = 0; i < 90 && !bounced; ++i) {
        fullFrame();
        // The bullet is looked up by its slot on each pass, so the check follows whatever the
        // table holds there rather than the pointer made above.
        bounced = animName(*bulletTable[std::size_t(slot)]) == "gray";
    }
    ASSERT_TRUE(bounced);
    const CTama& gray = *bulletTable[std::size_t(slot)];
    EXPECT_NEAR(speedOf(gray), 5, 1e-9);
    EXPECT_LT(std::fabs(angleDiff(angleOf(gray.m_vx, gray.m_vy), boss_->m_swingAngle)), kPi / 8 + 1e-9)
        << "off along the beam, toward the player";
    // The reflector remembered is the boss, not the laser object.
    EXPECT_EQ(static_cast<const CHansya&>(gray).m_lastReflector, boss_);
    // Copies are needed here: gray refers to the live bullet, so its own fields change with the
    // next frame.
    const double vx = gray.m_vx, vy = gray.m_vy;
    fullFrame();
    EXPECT_EQ(gray.m_vx, vx) << "it does not bounce on the same beam again";
    EXPECT_EQ(gray.m_vy, vy);
}

// --- The sword fan ---

struct CountCase {
    // Shared by the sword fan and the seed line: count is the total number of bullets one whole
    // attack leaves at that difficulty.
    int difficulty;
    int count;
};

// GoogleTest finds this by the argument's type and uses it to show the case in readable form when
// a parameterized test reports it.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", count " << c.count;
}

class SwordFanByDifficulty : public SwordTest, public ::testing::WithParamInterface<CountCase> {};

// The blade lies at a right angle to the line to the player. Orange wedges leave along the swing
// angle and blue ones the opposite way, in equal numbers: a count of 18 means nine of each.
TEST_P(SwordFanByDifficulty, WedgesFlyOffBothEndsOfTheBlade) {
    state_.difficulty = GetParam().difficulty;
    EXPECT_EQ(runAttack(ZenkiraSwordFan), 60);
    const std::vector<CHansya*> wedges = bulletsOf<CHansya>();
    EXPECT_EQ(int(wedges.size()), GetParam().count);
    int orange = 0;
    const double swing = boss_->m_swingAngle;
    EXPECT_NEAR(angleDiff(swing, std::atan2(player->CentreY() - boss_->CentreY(), 0.0)), kPi / 2, 1e-12);
    for (const CHansya* wedge : wedges) {
        const bool first = std::string(wedge->GetAnim().wanted()) == "orange";
        orange += first;
        EXPECT_TRUE(first || std::string(wedge->GetAnim().wanted()) == "blue");
        EXPECT_EQ(wedge->GetAnim().set(), &animSet(TamaWedge));
        EXPECT_NEAR(speedOf(*wedge), 3.5, 1e-9);
        const double heading = angleOf(wedge->m_vx, wedge->m_vy);
        // The absolute value matters for the blue wedges, since a half turn may come out as plus
        // or minus kPi.
        EXPECT_NEAR(std::fabs(angleDiff(heading, swing)), first ? 0 : kPi, 1e-9) << "across the line to the player";
        // This holds only because the wedges have not been updated since birth; each starts 25
        // pixels from her centre.
        EXPECT_NEAR(std::hypot(wedge->m_x - 240, wedge->CentreY() - boss_->CentreY()), 25, 1e-9);
        EXPECT_EQ(wedge->m_offMargin, 100);
        EXPECT_TRUE(wedge->m_faceMotion);
        // The wedge is drawn pointing at the player (the blue one a little off).
        const double toPlayer = std::atan2(player->CentreY() - wedge->CentreY(), player->m_x - wedge->m_x);
        // The drawn angle is separate from the flight direction: a wedge flies sideways while its
        // picture points at the player, the blue one 0.1 radian off.
        EXPECT_NEAR(angleDiff(wedge->GetAnim().angle(), toPlayer), first ? 0 : 0.1, 1e-9);
    }
    EXPECT_EQ(orange * 2, int(wedges.size()));
    EXPECT_TRUE(soundRequested(SeSpecialShot));
    EXPECT_EQ(animName(*boss_), "FrontSlashLast");
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, SwordFanByDifficulty,
                         ::testing::Values(CountCase{0, 8}, CountCase{1, 18}, CountCase{2, 18}, CountCase{3, 38},
                                           CountCase{4, 18}));

// --- The seed line ---

class SeedLineByDifficulty : public SwordTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SeedLineByDifficulty, SeedsAreLaidInALineAcrossTheWayToThePlayer) {
    state_.difficulty = GetParam().difficulty;
    EXPECT_EQ(runAttack(ZenkiraSeedLine), 30);
    const std::vector<CHansya*> seeds = bulletsOf<CHansya>();
    ASSERT_EQ(int(seeds.size()), GetParam().count);
    // The line is anchored a quarter of the way from her to the player, hence the weights three
    // and one.
    const double px = (3 * 240 + player->m_x) / 4, py = (3 * boss_->CentreY() + player->CentreY()) / 4;
    EXPECT_DOUBLE_EQ(boss_->m_pointX, px);
    EXPECT_DOUBLE_EQ(boss_->m_pointY, py);
    const double s = boss_->m_swingAngle;
    // Every few even frames one seed: j = t / 2 steps of 10 pixels along the swing.
    const int every = GetParam().count == 14 ? 1 : GetParam().count == 7 ? 2 : 4;
    // The first seed comes one full interval in, not at step 0. With 7 seeds j runs 2, 4 up to 14;
    // with 3 seeds it runs 4, 8, 12. The loop expects the seeds in the order they were laid.
    int j = every;
    for (const CHansya* seed : seeds) {
        EXPECT_EQ(seed->m_vx, 0);
        EXPECT_EQ(seed->m_vy, 0);
        EXPECT_EQ(seed->m_behavior, zenkira::SeedBurst);
        EXPECT_EQ(seed->GetAnim().set(), &animSet(TamaSmall));
        EXPECT_NEAR(seed->m_x, px + 10 * j * std::cos(s) + 5 * std::sin(s), 1e-9) << j;
        EXPECT_NEAR(seed->CentreY(), py + 10 * j * std::sin(s) + 5 * std::cos(s), 1e-9) << j;
        j += every;
    }
    // Integer division rounds 14 down to a multiple of the interval: 14 / 4 * 4 is 12, so with 3
    // seeds the last one is at step 12, frame 24.
    EXPECT_EQ(j - every, 14 / every * every) << "the last seed comes by frame 28";
    EXPECT_EQ(boss_->m_vx, 0);
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, SeedLineByDifficulty,
                         ::testing::Values(CountCase{0, 3}, CountCase{1, 7}, CountCase{2, 7}, CountCase{3, 14},
                                           CountCase{4, 7}));

struct BurstCase {
    int difficulty;
    int spread;  // RandSym range of the aim's error (0 = no draw)
};

void PrintTo(const BurstCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", spread " << c.spread;
}

class SeedBurstByDifficulty : public SwordTest, public ::testing::WithParamInterface<BurstCase> {};

// The random draws are predicted by making them here first and then reseeding with the same number
// before the burst. The order must match the burst's own: the aim error if there is one, then the
// four scattered headings.
TEST_P(SeedBurstByDifficulty, ARipeSeedBurstsIntoOneAimedWedgeAndFourScattered) {
    const BurstCase c = GetParam();
    state_.difficulty = c.difficulty;
    auto* seed = new CHansya(100, 200, 0, 0, zenkira::SeedBurst, TamaSmall);
    AddBullet(seed);
    // Ages 0 to 40 make 41 updates without a burst; the next update is the one that bursts.
    for (int age = 0; age <= 40; ++age) {
        seed->Update();
        drawQueue.discard();
    }
    EXPECT_EQ(seed->m_state, 0) << "a seed ripens for 40 frames";
    EXPECT_EQ(bulletsOf<CHansya>().size(), 1u);
    platform::seedRand(61);
    double aim = std::atan2(player->CentreY() - 200, player->m_x - 100.0);
    // A draw of 10 turns the aim by kPi / 30, or six degrees. At spread 0 the draw is skipped
    // altogether, because an extra one would shift all the scattered headings after it.
    if (c.spread > 0) aim += RandSym(c.spread) / 300.0 * kPi;
    std::vector<double> scatter;
    for (int i = 0; i < 4; ++i) scatter.push_back(RandRealTo(2 * kPi));
    platform::seedRand(61);
    seed->Update();
    drawQueue.discard();
    EXPECT_EQ(seed->m_state, 1);
    std::vector<CHansya*> shards = bulletsOf<CHansya>();
    ASSERT_EQ(shards.size(), 5u);
    // The checks by index rely on the aimed shard being listed first and the others following in
    // the order of their draws.
    EXPECT_EQ(std::string(shards[0]->GetAnim().wanted()), "aqua");
    EXPECT_NEAR(angleOf(shards[0]->m_vx, shards[0]->m_vy), aim, 1e-9);
    EXPECT_NEAR(shards[0]->GetAnim().angle(), aim, 1e-9);
    for (int i = 0; i < 4; ++i) {
        const CHansya& shard = *shards[std::size_t(i) + 1];
        EXPECT_EQ(std::string(shard.GetAnim().wanted()), "green");
        EXPECT_NEAR(shard.m_vx, 3 * std::cos(scatter[std::size_t(i)]), 1e-9);
        EXPECT_NEAR(shard.m_vy, 3 * std::sin(scatter[std::size_t(i)]), 1e-9);
    }
    for (const CHansya* shard : shards) {
        EXPECT_NEAR(speedOf(*shard), 3, 1e-9);
        EXPECT_EQ(shard->GetAnim().set(), &animSet(TamaWedge));
        EXPECT_DOUBLE_EQ(shard->m_x, 100);
        EXPECT_DOUBLE_EQ(shard->CentreY(), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, SeedBurstByDifficulty,
                         ::testing::Values(BurstCase{0, 0}, BurstCase{1, 0}, BurstCase{2, 10}, BurstCase{3, 20},
                                           BurstCase{4, 30}));

// --- The rings from afar ---

struct RingCase {
    // Each volley sends perSide bullets from both sides, so difficulty 3 gives 10 * 2 * 16 = 320
    // bullets over 12 * 10 + 10 = 130 updates.
    int difficulty;
    int volleys;
    int perSide;
};

void PrintTo(const RingCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", volleys " << c.volleys << ", perSide " << c.perSide;
}

class RingsByDifficulty : public SwordTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingsByDifficulty, SlowBulletsCloseInFromTwoSidesOfAFarCircle) {
    const RingCase c = GetParam();
    state_.difficulty = c.difficulty;
    EXPECT_EQ(runAttack(ZenkiraRings), 12 * c.volleys + 10);
    const std::vector<CHansya*> bullets = bulletsOf<CHansya>();
    ASSERT_EQ(int(bullets.size()), c.volleys * 2 * c.perSide);
    // The circle's centre: 360 pixels from the player, on her side.
    const double s = std::atan2(boss_->CentreY() - player->CentreY(), 240 - player->m_x);
    EXPECT_DOUBLE_EQ(boss_->m_swingAngle, s);
    EXPECT_NEAR(boss_->m_pointX, player->m_x + 360 * std::cos(s), 1e-9);
    EXPECT_NEAR(boss_->m_pointY, player->CentreY() + 360 * std::sin(s), 1e-9);
    int aqua = 0;
    for (const CHansya* bullet : bullets) {
        EXPECT_NEAR(std::hypot(bullet->m_x - boss_->m_pointX, bullet->CentreY() - boss_->m_pointY), 144, 1e-9);
        EXPECT_NEAR(speedOf(*bullet), 1.1, 1e-9);
        // Headings fanned in sixteenths of a half turn about the way back to the player,
        // the yellow side turned a tenth of a half turn further.
        const int side = std::string(bullet->GetAnim().wanted()) == "aqua" ? 0 : 1;
        // Measures how far the heading is from its side's middle direction, in units of kPi / 16,
        // so a full turn is 32 steps.
        const double steps = angleDiff(angleOf(bullet->m_vx, bullet->m_vy), s + kPi + side * kPi / 10) / (kPi / 16);
        const double step = std::round(steps);
        EXPECT_NEAR(steps, step, 1e-6);
        // At 16 per side the outermost heading is exactly a half turn, which may be measured as 16
        // or -16; 16 is not below 15, so it becomes -16. A heading past the upper end lands far
        // below the range and fails the check.
        const int j = int(step) < c.perSide - 1 ? int(step) : int(step) - 32;  // back into -2m .. 2m - 2
        EXPECT_EQ(j % 2, 0);
        EXPECT_GE(j, -c.perSide);
        EXPECT_LE(j, c.perSide - 2);
        EXPECT_EQ(bullet->m_offMargin, 100);
        aqua += side == 0;
    }
    EXPECT_EQ(aqua * 2, int(bullets.size())) << "aqua from one side, yellow from the other";
    EXPECT_TRUE(soundRequested(SeShot));
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, RingsByDifficulty,
                         ::testing::Values(RingCase{0, 4, 2}, RingCase{1, 6, 6}, RingCase{2, 8, 10},
                                           RingCase{3, 10, 16}, RingCase{4, 12, 10}));

TEST_F(SwordTest, NoVolleyOfRingsWhileABulletIsBeingSwept) {
    startState(*boss_, ZenkiraRings);
    // This bullet lives on the stack and is not passed to AddBullet; it exists only to fill the
    // sweep list during update 10.
    CTama swept(10, 10, 1, 0, nullptr, TamaSmall);
    for (int t = 1; t <= 22; ++t) {
        if (t == 10) sweeplist::addSwept(&swept);
        boss_->Update();
        drawQueue.discard();
        if (t == 10) sweeplist::finishFrame();
    }
    // A volley falls due at update 10 and another 12 later, at 22. The blocked one is dropped, not
    // delayed, or 24 bullets would be here instead of 12. The 6 per side is the table's value for
    // difficulty 1, so the fixture's starting difficulty matters.
    EXPECT_EQ(int(bulletsOf<CHansya>().size()), 2 * 6) << "the first volley was held back; the second came";
}

}  // namespace
}  // namespace bosstest
