// The freeze: Frizel's freeze counter over her third attack, the bullets she
// fires for it, and the bullet behaviour that holds and releases them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>

#include "app/config.h"
#include "app/sound.h"
#include "boss_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class Freeze : public BossTest {
protected:
    CFrizel* startFreeze() {
        CFrizel* frizel = placeFrizel();
        frizel->m_pattern = FrizelFreeze;
        return frizel;
    }
    static void herUpdate(CFrizel& frizel) {
        frizel.Update();
        drawQueue.discard();
    }
};

// The counter after Frizel's update in frame t of the freeze.
int expectedCounter(int t) {
    if (t < 170) return 0;
    if (t < 210) return t - 169;  // 1 .. 40: bullets held
    if (t == 210) return -1;      // the release frame
    if (t < 320) return 209 - t;  // -2 .. -110: drifting
    return 0;
}

TEST_F(Freeze, CounterHoldsFortyFramesReleasesOnceAndTheAttackEndsAt320) {
    platform::seedRand(3);
    CFrizel* frizel = startFreeze();
    for (int t = 1; t <= 320; ++t) {
        ASSERT_EQ(frizel->m_pattern, FrizelFreeze) << t;
        herUpdate(*frizel);
        ASSERT_EQ(FreezeCounter, expectedCounter(t)) << "frame " << t;
    }
    EXPECT_EQ(frizel->m_pattern, FrizelWanderingFire);
    EXPECT_EQ(frizel->m_patternTime, 0);
}

TEST_F(Freeze, FiringClearsALeftOverCounter) {
    CFrizel* frizel = startFreeze();
    FreezeCounter = -57;  // as after an earlier freeze that was cut short
    for (int t = 1; t < 5; ++t) herUpdate(*frizel);
    EXPECT_EQ(FreezeCounter, -57);
    herUpdate(*frizel);  // frame 5: the first bullet
    EXPECT_EQ(FreezeCounter, 0);
}

struct VolleyCase {
    int difficulty;
    int bullets;   // over frames 5 to 149
    int topSpeed;  // 2 + the largest RandInt result
};
std::ostream& operator<<(std::ostream& out, const VolleyCase& c) { return out << "difficulty " << c.difficulty; }

class FreezeVolley : public Freeze, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(FreezeVolley, FiresItsCountInSixColoursAroundTheAim) {
    const VolleyCase c = GetParam();
    state_.difficulty = c.difficulty;
    platform::seedRand(11);
    CFrizel* frizel = startFreeze();
    std::map<int, int> speeds;
    for (int t = 1; t <= 149; ++t) {
        // Kept standing so that each new bullet's aim is measured from where she fired it.
        frizel->m_walkState = FrizelStanding;
        frizel->m_walkFrames = 0;
        herUpdate(*frizel);
    }
    int count = 0;
    for (int slot = 0; slot < kBulletSlots; ++slot) {
        const CTama* bullet = bulletTable[std::size_t(slot)].get();
        if (!bullet) continue;
        ++count;
        EXPECT_EQ(bullet->m_behavior, FreezeBehavior);
        EXPECT_EQ(bullet->GetAnim().set(), &animSet(TamaSmall));
        static const char* const colours[] = {"blue", "red", "green", "aqua", "purple", "yellow"};
        EXPECT_STREQ(bullet->GetAnim().wanted(), colours[slot % 6]) << slot;
        const double aim = std::atan2(player->CentreY() - bullet->CentreY(), player->m_x - bullet->m_x);
        EXPECT_LE(std::fabs(std::atan2(bullet->m_vy, bullet->m_vx) - aim), 3139.0 / 2200 + 1e-9);
        const double speed = std::hypot(bullet->m_vx, bullet->m_vy);
        EXPECT_NEAR(speed, std::round(speed), 1e-9);
        speeds[int(std::lround(speed))] += 1;
    }
    EXPECT_EQ(count, c.bullets);
    EXPECT_EQ(speeds.begin()->first, 2);
    EXPECT_EQ(speeds.rbegin()->first, c.topSpeed);
}

// Two bullets a frame once t passes (200, 200, 120, 40, 120); speed 2 + RandInt(min(t / 10, cap)).
INSTANTIATE_TEST_SUITE_P(ByDifficulty, FreezeVolley,
                         ::testing::Values(VolleyCase{0, 145, 4}, VolleyCase{1, 145, 6}, VolleyCase{2, 174, 8},
                                           VolleyCase{3, 254, 10}, VolleyCase{4, 174, 8}));

TEST_F(Freeze, BehaviorHoldsWhiteThenReleasesIntoARandomDrift) {
    const std::int8_t savedVolume = config.seVolume;
    config.seVolume = 10;  // lets soundStep take the requests
    soundStep();
    auto* bullet = new CTama(200, 200, 2, 1, FreezeBehavior, TamaSmall);
    bullet->m_ax = 0.1;
    bullet->m_minVx = 0.5;
    bullet->m_maxVy = 3;
    AddBullet(bullet);
    bullet->Update();  // counter 0: flies as usual
    EXPECT_DOUBLE_EQ(bullet->m_x, 202.1);

    FreezeCounter = 1;
    const double x = bullet->m_x, y = bullet->m_y;
    bullet->Update();
    EXPECT_EQ(bullet->m_x, x);
    EXPECT_EQ(bullet->m_y, y);
    EXPECT_EQ(bullet->m_ax, 0);
    EXPECT_EQ(bullet->m_minVx, -1);
    EXPECT_EQ(bullet->m_maxVy, 1024);
    EXPECT_STREQ(bullet->GetAnim().wanted(), "white");
    EXPECT_FALSE(bullet->GetAnim().paused());
    EXPECT_TRUE(soundRequested(SeFreeze));
    soundStep();

    for (FreezeCounter = 2; FreezeCounter <= 40; ++FreezeCounter) {
        bullet->Update();
        ASSERT_EQ(bullet->m_x, x);
        ASSERT_EQ(bullet->m_y, y);
        ASSERT_TRUE(bullet->GetAnim().paused());  // white, on its cell
    }
    EXPECT_FALSE(soundRequested(SeFreeze));  // the sound is for the first held frame only
    EXPECT_EQ(bullet->m_state, 0);           // a held bullet lives on

    platform::seedRand(555);
    const double a = RandRealTo(6.283185307179586);
    platform::seedRand(555);
    FreezeCounter = -1;
    bullet->Update();
    EXPECT_NEAR(bullet->m_maxVx, std::fabs(2.5 * std::cos(a)), 1e-12);
    EXPECT_NEAR(bullet->m_maxVy, std::fabs(2.5 * std::sin(a)), 1e-12);
    // It set off at 0.25 and gains speed each frame along that direction.
    const double step = std::hypot(bullet->m_x - x, bullet->m_y - y);
    EXPECT_GT(step, 0.25);
    EXPECT_LT(step, 0.25 + 2.25 / 120 + 1e-12);
    EXPECT_NEAR(std::atan2(bullet->m_y - y, bullet->m_x - x), std::atan2(std::sin(a), std::cos(a)), 1e-9);
    for (FreezeCounter = -2; FreezeCounter > -150; --FreezeCounter) bullet->Update();
    // After 120 frames it drifts at 2.5 in the drawn direction.
    EXPECT_NEAR(std::hypot(bullet->m_vx, bullet->m_vy), 2.5, 1e-9);

    // A bullet left from this freeze stops again in the next one.
    FreezeCounter = 1;
    bullet->Update();
    const double x2 = bullet->m_x, y2 = bullet->m_y;
    FreezeCounter = 2;
    bullet->Update();
    EXPECT_EQ(bullet->m_x, x2);
    EXPECT_EQ(bullet->m_y, y2);
    drawQueue.discard();
    soundStep();
    config.seVolume = savedVolume;
}

TEST_F(Freeze, HerBulletsStandStillOnTheFieldWhileTheCounterRuns) {
    platform::seedRand(8);
    state_.difficulty = 3;
    player->m_x = 60;  // off to the side, so the volley crosses the field
    player->m_y = 200;
    CFrizel* frizel = startFreeze();
    for (int t = 1; t <= 170; ++t) worldFrame();  // frame 170: the counter becomes 1
    ASSERT_EQ(FreezeCounter, 1);
    std::map<CTama*, std::pair<double, double>> held;
    for (int t = 171; t <= 210; ++t) {
        worldFrame();
        for (auto& slot : bulletTable) {
            if (!slot || slot->m_behavior != FreezeBehavior) continue;
            auto [it, fresh] = held.try_emplace(slot.get(), slot->m_x, slot->m_y);
            EXPECT_EQ(slot->m_x, it->second.first);
            EXPECT_EQ(slot->m_y, it->second.second);
            EXPECT_STREQ(slot->GetAnim().wanted(), "white");
            EXPECT_EQ(slot->m_state, 0);
        }
    }
    ASSERT_GT(held.size(), 20u);
    ASSERT_EQ(FreezeCounter, -1);
    worldFrame();  // frame 211: the bullets read -1 and set off
    int moving = 0;
    for (auto& [bullet, position] : held) {
        const double moved = std::hypot(bullet->m_x - position.first, bullet->m_y - position.second);
        EXPECT_GT(moved, 0.24);
        EXPECT_LT(moved, 0.3);
        moving += 1;
    }
    EXPECT_EQ(moving, int(held.size()));
    EXPECT_EQ(frizel->m_pattern, FrizelFreeze);
}

}  // namespace
}  // namespace bosstest
