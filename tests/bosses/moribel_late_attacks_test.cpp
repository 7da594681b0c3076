// The magician's announced attacks, each with its difficulty table as a table
// of cases: blooms, the fountain with its drops, the rings around the player
// with the white-out, and the familiars of the Extra course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "moribel_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Checks the announced attacks by stepping the boss frame by frame and looking at what a frame
// leaves in the bullet table. Expected counts, places and speeds are worked out again from the
// frame number and compared. Bullets are told apart by behavior function or by sheet, and they are
// not updated here, so they are seen just as they were fired. Her position is read before the
// frame runs, because shots start from where she stood before moving. The tests of random places
// reseed and repeat her draws in the same order.
class MoribelLateAttacks : public MoribelTest {
protected:
    MoribelLateAttacks() {
        player->m_x = 300;
        player->m_y = 420;
        config.seVolume = 100;  // lets the sound step take the pending requests
    }
    ~MoribelLateAttacks() override {
        // config outlives the fixture, so the volume is set to 0 here for the tests that follow.
        config.seVolume = 0;
        soundStep();
    }
    // Like runFrameAlone, but it also takes the pending sound requests before frame t, so that
    // soundRequested afterwards speaks of that frame alone. Her timer must not be past t - 1 yet,
    // or earlier shots are cleared without frame t being run on its own.
    static void frameAlone(CMoribel& boss, int t) {
        runUntilFrame(boss, t - 1);
        clearBullets();
        soundStep();
        runUntilFrame(boss, t);
    }
    // Compares the function pointer, which tells apart bullets that share a sheet. The table keeps
    // the bullets, so the result must not be used after clearBullets.
    static std::vector<CTama*> withBehavior(TamaBehavior behavior) {
        std::vector<CTama*> found;
        for (auto& slot : bulletTable)
            if (slot && slot->m_behavior == behavior) found.push_back(slot.get());
        return found;
    }
};

// --- Blooms ---

struct BloomCase {
    // Time is cut into slots of `every` frames, and the first three of each seven slots fire. On
    // Easy a slot is 6 frames, so a full group comes at t = 42, 48 and 54 and the next one starts
    // at 84.
    int difficulty;
    int every;   // frames between blooms within a group
    int shards;  // bullets a bloom bursts into
};

TEST_F(MoribelLateAttacks, BloomsInGroupsOfThreeLeftRightLeftByDifficulty) {
    const BloomCase cases[] = {{0, 6, 8}, {1, 4, 8}, {2, 3, 8}, {3, 4, 9}, {4, 3, 8}};
    for (const BloomCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        player->m_x = 300;
        player->m_y = 420;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelBlooms);
        int blooms = 0;
        for (int t = 1; t <= 539; ++t) {
            // Taken before the frame because she drifts during it, and both the bloom's place and
            // her choice of direction are measured from the old position.
            const double x = boss->m_x, cy = boss->CentreY();
            frameAlone(*boss, t);
            const std::vector<CTama*> found = withBehavior(moribel::BloomBurst);
            const int g = t / c.every;
            // t starts at 1, so slot 0 has no firing frame and the first group has two blooms, on
            // Easy at t = 6 and 12.
            const bool due = t % c.every == 0 && g % 7 < 3;
            ASSERT_EQ(found.size(), due ? 1u : 0u) << t;
            EXPECT_EQ(soundRequested(SeSpecialShot), due) << t;
            if (t % 60 == 0) {
                EXPECT_NEAR(std::hypot(boss->m_vx, boss->m_vy), 1.0 / 3, 1e-12);
                EXPECT_GE(boss->m_vx * (player->m_x - x), 0) << "she drifts sideways toward the player";
            }
            if (!due) continue;
            ++blooms;
            const CTama& bloom = *found.front();
            EXPECT_EQ(bloom.GetAnim().set(), &animSet(TamaBig));
            EXPECT_STREQ(bloom.GetAnim().wanted(), "green");
            EXPECT_EQ(bloom.m_value, c.shards);
            EXPECT_EQ(bloom.m_vx, 0);
            EXPECT_EQ(bloom.m_vy, 4);
            const double dx = bloom.m_x - x;
            EXPECT_LT(std::fabs(dx), 150);
            // Slots 0 and 2 of a group go left and slot 1 goes right. A drawn distance of 0 is
            // possible, so both comparisons let 0 pass.
            if (g % 7 == 1) {
                EXPECT_GE(dx, 0) << t << ": the middle bloom of a group is on her right";
            } else {
                EXPECT_LE(dx, 0) << t;
            }
            EXPECT_LT(std::fabs(bloom.CentreY() - cy), 40);
        }
        // On Easy 539 / 6 = 89 slots: 12 whole sevens give 36, the remaining slots add 3, and the
        // missing slot 0 takes 1 away, which leaves 38.
        EXPECT_EQ(blooms, (539 / c.every / 7) * 3 + std::min(539 / c.every % 7 + 1, 3) - 1) << "g = 0 never fires";
        const double x = boss->m_x;
        runUntilFrame(*boss, 540);
        EXPECT_EQ(boss->m_state, MoribelRest);
        EXPECT_EQ(boss->m_x, x) << "the last frame does not move";
    }
}

TEST_F(MoribelLateAttacks, ABloomDrawsItsSideDistanceThenItsHeight) {
    state_.difficulty = 1;
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelBlooms);
    // Stops one frame short of the bloom, so that after the reseeding below the first random
    // numbers drawn are those of frame 4.
    runUntilFrame(*boss, 3);
    clearBullets();
    platform::seedRand(31);
    const int dx = RandInt(150);
    const int dy = RandSym(40);
    // The same seed again, so that she draws the two numbers just read. Swapping the two draws in
    // the attack would change both places and fail here.
    platform::seedRand(31);
    const double x = boss->m_x, cy = boss->CentreY();
    runUntilFrame(*boss, 4);  // g = 1: to the right
    const std::vector<CTama*> found = withBehavior(moribel::BloomBurst);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_x, x + dx);
    EXPECT_EQ(found[0]->CentreY(), cy + dy);
}

// --- Fountain and drops ---

struct FountainCase {
    int difficulty;
    int drops;  // drop markers every 8 frames
};

TEST_F(MoribelLateAttacks, FountainGrowsToTwentyFiveAndDropsFallByDifficulty) {
    const FountainCase cases[] = {{0, 1}, {1, 3}, {2, 5}, {3, 6}, {4, 5}};
    for (const FountainCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        CMoribel* boss = placeMoribel(240, 150);
        startState(*boss, MoribelFountain);
        // Given a speed beforehand, so that the check after frame 1 shows the fountain stopping
        // her rather than her having stood still anyway.
        boss->m_vx = 1;
        frameAlone(*boss, 1);
        EXPECT_EQ(boss->m_vx, 0);
        EXPECT_EQ(boss->m_x, 240) << "the first frame stands";
        for (int t = 2; t <= 519; ++t) {
            const double x = boss->m_x, cy = boss->CentreY();
            frameAlone(*boss, t);
            const std::vector<CTama*> jets = plainBulletsOfKind(TamaBullet6);
            const std::vector<CTama*> markers = withBehavior(moribel::DropSpawner);
            EXPECT_FALSE(soundRequested(SeSpecialShot)) << "the fountain is silent";
            if (t % 8 != 0) {
                ASSERT_TRUE(jets.empty() && markers.empty()) << t;
                continue;
            }
            // The fan gains a jet every 40 frames: 16 at t = 8, 17 at t = 40, and 25 from t = 360
            // on, where the cap holds it.
            const int g = std::min(16 + t / 40, 25);
            ASSERT_EQ(int(jets.size()), g) << t;
            ASSERT_EQ(int(markers.size()), c.drops) << t;
            std::vector<double> offsets;  // from straight up, left negative
            for (CTama* jet : jets) {
                EXPECT_EQ(jet->m_x, x);
                EXPECT_EQ(jet->CentreY(), cy);
                EXPECT_DOUBLE_EQ(std::hypot(jet->m_vx, jet->m_vy), 2);
                EXPECT_STREQ(jet->GetAnim().wanted(), "aqua");
                // y grows downward, so straight up is -pi / 2 and adding pi / 2 makes it 0. With
                // 25 jets the offsets run from -pi to pi, so this works only while the animation's
                // angle is not wrapped into one turn.
                offsets.push_back(jet->GetAnim().angle() + kPi / 2);
            }
            EXPECT_LT(offsets[0], 1e-12) << "the left one first";
            std::sort(offsets.begin(), offsets.end());
            EXPECT_NEAR(offsets.front(), -offsets.back(), 1e-12) << "fanned around straight up";
            // Neighbours are pi / 12 apart, so half the fan is (g - 1) half-steps wide: 16 jets
            // reach 112.5 degrees to each side, and 25 close the full circle with the two end jets
            // both pointing straight down.
            EXPECT_NEAR(offsets.back(), (g - 1) * kPi / 24, 1e-12) << t;
            for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i] - offsets[i - 1], kPi / 12, 1e-12);
            for (CTama* marker : markers) {
                EXPECT_EQ(marker->m_vx, 0);
                EXPECT_EQ(marker->m_vy, 0);
                EXPECT_LT(marker->m_x, 480);
                EXPECT_LT(marker->CentreY(), 120);
            }
        }
        // 520 is a multiple of 8 too, but this frame is checked only for the end of the state, not
        // for a volley.
        runUntilFrame(*boss, 520);
        EXPECT_EQ(boss->m_state, MoribelRest);
        clearBullets();
    }
}

TEST_F(MoribelLateAttacks, DropMarkersDrawTheirHeightThenTheirColumn) {
    state_.difficulty = 0;  // one marker a volley
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelFountain);
    runUntilFrame(*boss, 7);
    clearBullets();
    platform::seedRand(8);
    // The height comes first. With the two draws exchanged, the same seed would give other values
    // for both.
    const int yc = RandInt(120);
    const int x = RandInt(480);
    platform::seedRand(8);
    runUntilFrame(*boss, 8);
    const std::vector<CTama*> markers = withBehavior(moribel::DropSpawner);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->m_x, x);
    EXPECT_EQ(markers[0]->CentreY(), yc);
}

TEST_F(MoribelLateAttacks, InTheFountainSheKeepsToTheMiddleBand) {
    // One start in the left third of the 480 wide field and one in the right third. At y 300 her
    // centre is 263, so both also begin in the lower half.
    for (int start : {100, 380}) {
        SCOPED_TRACE(start);
        ClearObjectTables();
        CMoribel* boss = placeMoribel(start, 300);
        startState(*boss, MoribelFountain);
        for (int t = 1; t <= 400; ++t) {
            const double x = boss->m_x, cy = boss->CentreY();
            runUntilFrame(*boss, t);
            clearBullets();
            if (t <= 120) {
                EXPECT_EQ(boss->m_x, x) << "she stands at first";
            }
            if (t <= 120 || t % 40 != 0) continue;
            // Directions lie on a flattened circle: 1 at most sideways, but only 0.5 straight up
            // or down. The first new direction is looked at on frame 160, then one every 40
            // frames.
            EXPECT_NEAR(boss->m_vx * boss->m_vx + 4 * boss->m_vy * boss->m_vy, 1, 1e-12);
            if (cy > 240) {
                EXPECT_LE(boss->m_vy, 0) << "from the lower half she drifts upward";
            }
            if (x < 160) {
                EXPECT_GE(boss->m_vx, 0) << t << ": never further left from the left band";
            }
            if (x > 320) {
                EXPECT_LE(boss->m_vx, 0) << t << ": never further right from the right band";
            }
        }
    }
}

// --- Rings around the player and the white-out ---

struct RingCase {
    // Ring q comes on frame 81 + 10 * q. Each eight rings add two directions: 5, then 7, then 9.
    // Ring 16 thus has 9 directions, doubled to 18 because 16 is even.
    int q;       // the ring's number, 0 to 23
    int bullets;  // n, doubled on even q by the outer ring
};

TEST_F(MoribelLateAttacks, RingsCloseInAroundThePlayerWhateverTheDifficulty) {
    const RingCase cases[] = {{0, 10}, {1, 5}, {7, 5}, {8, 14}, {9, 7}, {16, 18}, {23, 9}};
    for (int difficulty : {0, 3}) {
        for (const RingCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " ring " << c.q);
            ClearObjectTables();
            state_.difficulty = difficulty;
            player->m_x = 200;
            player->m_y = 300;
            CMoribel* boss = placeMoribel(240, 150);
            startState(*boss, MoribelRingsWhiteOut);
            const int t = 81 + 10 * c.q;
            frameAlone(*boss, t);
            const std::vector<CTama*> ring = withBehavior(moribel::RingSplit);
            ASSERT_EQ(int(ring.size()), c.bullets);
            EXPECT_TRUE(soundRequested(SeSpecialShot));
            const int n = 5 + 2 * (c.q / 8);
            // Each ring within a set of eight is turned by a further eighth of the gap between two
            // directions. For n = 5 the gap is 2 * pi / 5, and ring 7 is turned by 7 * pi / 20,
            // just short of a whole gap.
            const double r0 = (c.q % 8) * kPi / (4 * n);
            std::size_t i = 0;
            for (int k = 0; k < n; ++k) {
                const double m = 2 * kPi * k / n + r0;
                // The order matters, since i walks the table as it was filled: for each direction
                // the inner bullet comes first, then the outer one if the ring has it.
                for (double radius : {180.0, 270.0}) {
                    if (radius == 270 && c.q % 2 == 1) continue;
                    const CTama& bullet = *ring[i++];
                    EXPECT_NEAR(bullet.m_x, 200 + radius * std::cos(m), 1e-9);
                    EXPECT_NEAR(bullet.CentreY(), player->CentreY() + radius * std::sin(m), 1e-9);
                    // The kept angle points back at the player: a bullet to the right of the
                    // player, at m = 0, holds -pi, which is to the left.
                    EXPECT_DOUBLE_EQ(bullet.m_param, m - kPi);
                    EXPECT_EQ(bullet.GetAnim().set(), &animSet(TamaMiddle));
                    EXPECT_STREQ(bullet.GetAnim().wanted(), "red");
                    EXPECT_EQ(bullet.m_vx, 0);
                }
            }
        }
    }
}

TEST_F(MoribelLateAttacks, RingsComeEveryTenFramesFrom81To311AndSheStandsStill) {
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelRingsWhiteOut);
    boss->m_vx = 1;
    std::vector<int> ringFrames;
    for (int t = 1; t <= 680; ++t) {
        frameAlone(*boss, t);
        if (!withBehavior(moribel::RingSplit).empty()) ringFrames.push_back(t);
    }
    ASSERT_EQ(ringFrames.size(), 24u);
    EXPECT_EQ(ringFrames.front(), 81);
    EXPECT_EQ(ringFrames.back(), 311);
    EXPECT_EQ(boss->m_x, 240);
    EXPECT_EQ(boss->m_vx, 0);
    runUntilFrame(*boss, 681);
    EXPECT_EQ(boss->m_state, MoribelRest);
}

struct WhiteCase {
    // The cases run on one boss without a restart, so the frames must stay in rising order.
    int t;
    // Rises as 255 * (t - 321) / 150 and falls as 255 * (621 - t) / 150, with the fraction cut
    // off: t = 396 gives 127.5 and so 127, t = 472 gives 253.3 and so 253.
    int alpha;  // -1: no white-out in this frame
};

TEST_F(MoribelLateAttacks, TheFieldFadesToWhiteOver150FramesAndBack) {
    const WhiteCase cases[] = {{320, -1}, {321, 0},   {396, 127}, {471, 255}, {472, 253},
                               {546, 127}, {620, 1},  {621, -1},  {680, -1}};
    CMoribel* boss = placeMoribel(240, 150);
    startState(*boss, MoribelRingsWhiteOut);
    for (const WhiteCase& c : cases) {
        SCOPED_TRACE(c.t);
        runUntilFrame(*boss, c.t - 1);
        drawQueue.discard();
        clearBullets();
        // Called directly because runUntilFrame throws the draw queue away after each update, and
        // the white-out is looked for in that queue.
        boss->Update();
        const DrawEntry* white = nullptr;
        for (int i = 0; i < drawQueue.count(); ++i)
            if (drawQueue.entry(i).layer == LayerOverlay) white = &drawQueue.entry(i);
        if (c.alpha < 0) {
            EXPECT_EQ(white, nullptr);
        } else {
            ASSERT_NE(white, nullptr);
            EXPECT_EQ(white->image, state_.images.whiteScreen);
            EXPECT_EQ(white->x, 240);
            EXPECT_EQ(white->y, 480) << "centred on the field";
            EXPECT_EQ(white->player->sourceW(), 480);
            EXPECT_EQ(white->player->sourceH(), 480);
            EXPECT_EQ(white->player->blendMode(), int(AnimBlend::Alpha));
            EXPECT_EQ(white->player->blendParam(), c.alpha);
        }
        drawQueue.discard();
    }
}

// --- Familiars ---

TEST_F(MoribelLateAttacks, FiveFamiliarsLiveTwelveHundredFramesWhileSheStands) {
    state_.difficulty = 4;
    CMoribel* boss = placeMoribel(240, 98);
    startState(*boss, MoribelFamiliars);
    // The picture the pose leaves her with, so that the change to Front on frame 90 can be seen.
    boss->SetAnim("test2", false);
    runUntilFrame(*boss, 1);
    struct Expected {
        double x, yc;
        TamaBehavior behavior;
    };
    const Expected expected[] = {{96, 68, moribel::FamiliarFan},
                                 {160, 60, moribel::FamiliarScatter},
                                 {240, 96, moribel::FamiliarSpiral},
                                 {320, 60, moribel::FamiliarVolley<false>},
                                 {384, 68, moribel::FamiliarVolley<true>}};
    // Taken in table order, which must match the expected list from left to right; summoning them
    // in another order would fail here.
    const std::vector<CTama*> familiars = bulletsOfKind(TamaCircle);
    ASSERT_EQ(familiars.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(familiars[i]->m_x, expected[i].x);
        EXPECT_EQ(familiars[i]->CentreY(), expected[i].yc);
        EXPECT_EQ(familiars[i]->m_behavior, expected[i].behavior);
        // The life given to a familiar equals the length of her state, 1200 frames.
        EXPECT_EQ(familiars[i]->m_value, 1200);
        EXPECT_FALSE(familiars[i]->m_sweepable);
        EXPECT_TRUE(familiars[i]->m_canHit);
        EXPECT_EQ(familiars[i]->m_vx, 0);
        EXPECT_EQ(familiars[i]->m_state, 0);
    }
    runUntilFrame(*boss, 89);
    EXPECT_STREQ(boss->GetAnim().wanted(), "test2");
    runUntilFrame(*boss, 90);
    EXPECT_STREQ(boss->GetAnim().wanted(), "Front");
    // Only she is updated, so the count of five shows that no more were summoned and says nothing
    // about how the familiars age.
    runUntilFrame(*boss, 1199);
    EXPECT_EQ(bulletsOfKind(TamaCircle).size(), 5u) << "only the first frame summons";
    EXPECT_EQ(boss->m_x, 240);
    EXPECT_EQ(boss->m_y, 98);
    runUntilFrame(*boss, 1200);
    EXPECT_EQ(boss->m_state, MoribelRest);
}

}  // namespace
}  // namespace bosstest
