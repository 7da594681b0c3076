// Frizel's attacks other than the freeze: the wandering fire, the standing
// fans with their turning side rows, and the splitting shots, with their
// difficulty tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "boss_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

constexpr double kPi = 3.141592653589793;

double direction(const CTama& bullet) { return std::atan2(bullet.m_vy, bullet.m_vx); }
double speed(const CTama& bullet) { return std::hypot(bullet.m_vx, bullet.m_vy); }

class FrizelPatterns : public BossTest {
protected:
    // Runs her updates without updating the bullets, so everything she fired stays where it was born.
    static void run(CFrizel& frizel, int updates) {
        for (int i = 0; i < updates; ++i) {
            frizel.Update();
            drawQueue.discard();
        }
    }
};

TEST_F(FrizelPatterns, WanderingFireIsQuietAtFirstAimsAquaVolleysAndLasts301Frames) {
    platform::seedRand(2024);
    state_.difficulty = 1;
    CFrizel* frizel = placeFrizel();
    int volleys = 0;
    for (int update = 0; update < 301; ++update) {
        const int t = frizel->m_patternTime;
        ASSERT_EQ(frizel->m_pattern, FrizelWanderingFire) << update;
        frizel->Update();
        drawQueue.discard();
        const auto volley = bulletsOfKind(TamaBullet7);
        if (volley.empty()) continue;
        EXPECT_GT(t, 100);
        EXPECT_EQ(t % 10, 0);
        // 1 or 3 bullets (RandInt(2) gives k = 0 or 1 on Normal), fanned 0.1 apart around the aim.
        ASSERT_TRUE(volley.size() == 1 || volley.size() == 3) << volley.size();
        const CTama& first = *volley.front();
        const double aim = std::atan2(player->CentreY() - first.CentreY(), player->m_x - first.m_x);
        std::set<long> offsets;
        for (CTama* bullet : volley) {
            EXPECT_NEAR(speed(*bullet), 5, 1e-9);
            EXPECT_NEAR(bullet->GetAnim().angle(), direction(*bullet), 1e-9);
            EXPECT_STREQ(bullet->GetAnim().wanted(), "aqua");
            offsets.insert(std::lround((direction(*bullet) - aim) * 10));
        }
        const std::set<long> fan = volley.size() == 1 ? std::set<long>{0} : std::set<long>{-1, 0, 1};
        EXPECT_EQ(offsets, fan);
        ++volleys;
        clearBullets();
    }
    EXPECT_GT(volleys, 0);
    EXPECT_NE(frizel->m_pattern, FrizelWanderingFire);  // the 301st update chose her next attack
    EXPECT_EQ(frizel->m_patternTime, 0);
}

TEST_F(FrizelPatterns, WanderingFireDrawsNothingUpToFrame100) {
    // A seed whose first RandInt(3) says "fire": kept standing (her walk draws
    // nothing), she must spend that draw at frame 110, the first one allowed.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        platform::seedRand(seed);
        if (RandInt(3) == 0) break;
    }
    platform::seedRand(seed);
    state_.difficulty = 1;
    CFrizel* frizel = placeFrizel();
    int firstVolley = -1;
    for (int t = 0; t <= 110 && firstVolley < 0; ++t) {
        frizel->m_walkState = FrizelStanding;
        frizel->m_walkFrames = 0;
        frizel->Update();
        drawQueue.discard();
        if (!bulletsOfKind(TamaBullet7).empty()) firstVolley = t;
    }
    EXPECT_EQ(firstVolley, 110);
}

struct FansCase {
    int difficulty;
    int aimedBullets;  // kind 2, yellow
    int sideBullets;   // kind 7, turning
};
std::ostream& operator<<(std::ostream& out, const FansCase& c) { return out << "difficulty " << c.difficulty; }

class StandingFans : public FrizelPatterns, public ::testing::WithParamInterface<FansCase> {};

TEST_P(StandingFans, FireTheirTableAndKeepHerStill) {
    const FansCase c = GetParam();
    state_.difficulty = c.difficulty;
    platform::seedRand(5);
    CFrizel* frizel = placeFrizel();
    frizel->m_pattern = FrizelStandingFans;
    run(*frizel, 1);
    const double x = frizel->m_x, y = frizel->m_y;
    run(*frizel, 548);
    EXPECT_EQ(frizel->m_pattern, FrizelStandingFans);
    EXPECT_EQ(frizel->m_x, x);
    EXPECT_EQ(frizel->m_y, y);
    EXPECT_EQ(frizel->m_walkState, FrizelStanding);

    const auto aimed = bulletsOfKind(TamaSmall);
    const auto side = bulletsOfKind(TamaBullet7);
    EXPECT_EQ(int(aimed.size()), c.aimedBullets);
    EXPECT_EQ(int(side.size()), c.sideBullets);
    for (CTama* bullet : aimed) {
        EXPECT_STREQ(bullet->GetAnim().wanted(), "yellow");
        EXPECT_NEAR(speed(*bullet), 2.5, 1e-9);
    }
    for (CTama* bullet : side) {
        EXPECT_STREQ(bullet->GetAnim().wanted(), "aqua");
        EXPECT_EQ(bullet->m_behavior, frizel::turnAfterPause);
        // Row position i moves at 1.5 i, leaning down into the lower half.
        EXPECT_NEAR(speed(*bullet), 1.5 * double(bullet->m_value), 1e-9);
        EXPECT_GT(bullet->m_vy, 0);
        EXPECT_NEAR(bullet->GetAnim().angle(), direction(*bullet), 1e-9);
    }
    run(*frizel, 1);  // the 550th frame ends the pattern
    EXPECT_EQ(frizel->m_pattern, FrizelWanderingFire);
    EXPECT_EQ(frizel->m_patternTime, 0);
}

// Aimed fans: Easy none; Normal 5 fans of 3; Hard and Extra 6 of 5; Lunatic 8 of 9.
// Side rows: 11 of 3 pairs on Easy/Normal, 14 of 4 pairs on Hard/Extra, 14 of 5 on Lunatic.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, StandingFans,
                         ::testing::Values(FansCase{0, 0, 66}, FansCase{1, 15, 66}, FansCase{2, 30, 112},
                                           FansCase{3, 72, 140}, FansCase{4, 30, 112}));

TEST_F(FrizelPatterns, SideRowBulletHangsThenTurns) {
    // Row bullet i = 2 of the right-hand row with d = pi/32.
    const double d = kPi / 32;
    auto* bullet = new CTama(240, 100, 3 * std::cos(d), 3 * std::sin(d), frizel::turnAfterPause, TamaBullet7);
    bullet->m_value = 2;
    AddBullet(bullet);
    for (int age = 0; age < 52; ++age) bullet->Update();
    const double x = bullet->m_x, y = bullet->m_y;
    for (int age = 52; age < 70; ++age) {
        bullet->Update();
        EXPECT_DOUBLE_EQ(bullet->m_x, x) << age;
        EXPECT_DOUBLE_EQ(bullet->m_y, y) << age;
    }
    const double vx = bullet->m_vx, vy = bullet->m_vy;
    bullet->Update();  // age 70: the turn
    const double newVx = -vy * 0.9 / 3, newVy = 1.5 * vx / 2;
    EXPECT_DOUBLE_EQ(bullet->m_vx, newVx);
    EXPECT_DOUBLE_EQ(bullet->m_vy, newVy);
    EXPECT_DOUBLE_EQ(bullet->m_x, x + newVx);
    EXPECT_DOUBLE_EQ(bullet->GetAnim().angle(), std::atan2(newVy, newVx));
    drawQueue.discard();
}

TEST_F(FrizelPatterns, LeftRowTurnsTheOtherWay) {
    auto* bullet = new CTama(240, 100, -1.5, 0.3, frizel::turnAfterPause, TamaBullet7);
    bullet->m_value = 1;
    AddBullet(bullet);
    for (int age = 0; age <= 70; ++age) bullet->Update();
    EXPECT_DOUBLE_EQ(bullet->m_vx, 0.3 * 0.9 / 2);  // -s * vy * 0.9 / (i + 1) with s = -1
    EXPECT_DOUBLE_EQ(bullet->m_vy, 1.5 * 1.5);      // 1.5 * s * vx / i
    drawQueue.discard();
}

TEST_F(FrizelPatterns, SplittingShotsFireSixShotsFannedAroundTheAimAndEndAt560) {
    state_.difficulty = 1;
    CFrizel* frizel = placeFrizel();
    frizel->m_pattern = FrizelSplittingShots;
    for (int t = 1; t < 560; ++t) {
        // Kept standing, her walk draws nothing: the shot's draws are the frame's only ones.
        frizel->m_walkState = FrizelStanding;
        frizel->m_walkFrames = 0;
        const std::uint32_t seed = 1000 + std::uint32_t(t);
        platform::seedRand(seed);
        const double g = RandSym(3140) / 16000.0 + 0.02;
        const int side = RandInt(255) % 2 == 1 ? 1 : -1;
        platform::seedRand(seed);
        frizel->Update();
        drawQueue.discard();
        const auto fired = bulletsOfKind(TamaBullet7);
        if (t % 80 != 0) {
            EXPECT_TRUE(fired.empty()) << t;
            continue;
        }
        ASSERT_EQ(fired.size(), 1u) << t;
        const CTama& shot = *fired.front();
        const double aim = std::atan2(player->CentreY() - shot.CentreY(), player->m_x - shot.m_x);
        // The first three lean one way from the aim, growing; the last three the other way, shrinking.
        const int e = t / 80 - 1;
        const double expected = e <= 2 ? aim + g * e : aim - g * (6 - e);
        EXPECT_NEAR(direction(shot), expected, 1e-12) << t;
        EXPECT_NEAR(speed(shot), 3, 1e-12);
        EXPECT_DOUBLE_EQ(shot.m_param, expected);
        EXPECT_DOUBLE_EQ(shot.GetAnim().angle(), expected);
        EXPECT_EQ(shot.m_value, side);
        EXPECT_STREQ(shot.GetAnim().wanted(), "blue");
        EXPECT_EQ(shot.m_behavior, frizel::splitWhileYoung);
        clearBullets();
    }
    EXPECT_EQ(frizel->m_pattern, FrizelSplittingShots);
    frizel->Update();
    EXPECT_EQ(frizel->m_pattern, FrizelWanderingFire);
    EXPECT_EQ(frizel->m_patternTime, 0);
    EXPECT_TRUE(bulletsOfKind(TamaBullet7).empty());
    drawQueue.discard();
}

struct SplitCase {
    int difficulty;
    int bursts;
};
std::ostream& operator<<(std::ostream& out, const SplitCase& c) { return out << "difficulty " << c.difficulty; }

class SplittingShot : public BossTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplittingShot, BurstsAtItsDifficultyIntervalWhileYoung) {
    state_.difficulty = GetParam().difficulty;
    CTama shot(240, 200, 3, 0, frizel::splitWhileYoung, TamaBullet7);
    int bursts = 0;
    for (int age = 0; age < 200; ++age) {
        shot.m_age = age;
        frizel::splitWhileYoung(shot);
        const int added = LiveBulletCount();
        EXPECT_TRUE(added == 0 || added == 6) << age;
        bursts += added == 6;
        clearBullets();
    }
    EXPECT_EQ(bursts, GetParam().bursts);
}

// Older than 5 and younger than (70, 90, 100, 125, 100), every (20, 18, 12, 8, 12) frames.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, SplittingShot,
                         ::testing::Values(SplitCase{0, 3}, SplitCase{1, 4}, SplitCase{2, 8}, SplitCase{3, 15},
                                           SplitCase{4, 8}));

TEST_F(FrizelPatterns, ABurstIsACrossAndTwoWhiteShotsOnItsLeaningSide) {
    CTama shot(240, 200, 3, 0, frizel::splitWhileYoung, TamaBullet7);
    shot.m_param = 0.3;
    shot.m_value = -1;
    shot.m_age = 18;  // Normal: a burst every 18 frames
    frizel::splitWhileYoung(shot);
    struct Expected {
        double angle, speed;
        std::string look;
    };
    const Expected expected[] = {{0.3, 2, "aqua"},          {0.3 + kPi, 2, "aqua"},   {0.3 + kPi / 2, 2.5, "aqua"},
                                 {0.3 - kPi / 2, 2.5, "aqua"}, {0.3 - 0.45, 2, "white"}, {0.3 - 0.45, 3, "white"}};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(bulletTable[std::size_t(i)]) << i;
        const CTama& piece = *bulletTable[std::size_t(i)];
        EXPECT_NEAR(piece.m_vx, expected[i].speed * std::cos(expected[i].angle), 1e-12) << i;
        EXPECT_NEAR(piece.m_vy, expected[i].speed * std::sin(expected[i].angle), 1e-12) << i;
        EXPECT_DOUBLE_EQ(piece.GetAnim().angle(), expected[i].angle) << i;
        EXPECT_EQ(piece.GetAnim().wanted(), expected[i].look) << i;
        EXPECT_EQ(piece.m_behavior, nullptr);
        EXPECT_DOUBLE_EQ(piece.m_x, shot.m_x);
        EXPECT_DOUBLE_EQ(piece.CentreY(), shot.CentreY());
    }
    EXPECT_FALSE(bulletTable[6]);
}

}  // namespace
}  // namespace bosstest
