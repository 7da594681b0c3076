// The last witch's finale: when it starts (at Extra past 65 % clean, or at
// once with a pair side or plain shots, and never in the middle of an
// attack), the flight to the finale point with the blinking marks, the
// music, her orbit, and the crosses and rings she fires from it as plain
// bullets or vacuum shots, a pair in opposite phase.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/sound.h"
#include "kasrin_last_fixture.h"
#include "objects/random_helpers.h"
#include "persist/score_file.h"

namespace bosstest {
namespace {

// Checks when the finale begins, how she flies to her point, and what she fires while circling it.
// Some tests place her and let the pause of 31 frames decide; the others use witchInFinale, which
// sets state, target and timer by hand and skips the flight. A step raises the timer by one before
// shots are chosen, so a test that wants frame 40 starts at 39. Which shots appear follows from
// that frame number, the cycle of 950 frames it falls in, and the placement text.
class LastWitchFinale : public LastWitchTest {
protected:
    // The witch already on her finale point, about to start firing.
    CKasrinLast* witchInFinale(const std::string& text, int timer = 0) {
        CKasrinLast* witch = placeLast(text, 240, 150);
        witch->m_state = LastFinale;
        // Twins stand 120 pixels to either side of the middle: side -1 aims at 120, side 1 at 360,
        // and a lone witch at 240. She herself stays at her placement until the first step puts
        // her on the orbit.
        witch->m_targetX = 240 + witch->m_pairSide * 120;
        witch->m_targetY = kLastFinaleY;
        witch->m_stateTimer = timer;
        return witch;
    }
};

struct FinaleCondition {
    const char* name;
    int difficulty;
    int rate;
    const char* text;
    bool finale;
};

TEST_F(LastWitchFinale, TheFinaleComesAtExtraPastSixtyFivePercentOrAtOnceForAPairOrPlainShots) {
    // The limit is strict: 66 lets the finale start and 65 does not. The rate counts at Extra
    // alone, as the clean Lunatic case shows, while a pair side or plain shots need neither rate
    // nor difficulty.
    const FinaleCondition cases[] = {
        {"Extra, 66 %", 4, 66, "13", true},     {"Extra, 65 %", 4, 65, "13", false},
        {"Lunatic, all clean", 3, 100, "13", false}, {"Easy, plain shots", 0, 0, "2", true},
        {"Normal, left twin", 1, 0, "-1", true},   {"Hard, right twin", 2, 0, "1", true},
        {"Extra, text 3", 4, 10, "3", false},
    };
    for (const FinaleCondition& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        setCleaningRate(c.rate);
        CKasrinLast* witch = placeLast(c.text, 240, 300);
        // The pause lasts 31 frames and its last one chooses between the finale and the first
        // dash.
        for (int i = 0; i < 31; ++i) step(*witch);
        EXPECT_EQ(witch->m_state, c.finale ? LastFinaleApproach : LastFirstDash);
    }
}

TEST_F(LastWitchFinale, AtExtraTheFinaleWaitsForTheEndOfTheRunningDash) {
    state_.difficulty = 4;
    // Low enough for the pause to choose the dashes; the rate is raised later, in the middle of
    // one.
    setCleaningRate(20);
    CKasrinLast* witch = placeLast("13", 240, 300);
    platform::seedRand(8);
    ASSERT_GT(runUntil(*witch, LastDashSeries), 0);
    step(*witch);  // the first series dash lined up
    step(*witch);  // and set up
    setCleaningRate(70);
    int frames = 0;
    // The timer is 0 both after lining up a dash and on entering a new state. The two steps above
    // are needed to get it off 0, and the state check below tells a finale from one more dash
    // lined up.
    while (witch->m_state == LastDashSeries && witch->m_stateTimer != 0) {
        step(*witch);
        ++frames;
    }
    EXPECT_EQ(frames, 59) << "the start, the 57 steps of the run and its end";
    EXPECT_EQ(witch->m_state, LastFinaleApproach);
    EXPECT_EQ(witch->m_stateTimer, 0);
}

TEST_F(LastWitchFinale, SheFliesToHerPointBlinksTheMarksAndTheFinaleBegins) {
    struct ApproachCase {
        const char* text;
        double pointX;
        int finaleAt;  // frames of marks and waiting after arriving
    };
    const ApproachCase cases[] = {{"2", 240, 45}, {"-1", 120, 40}, {"1", 360, 45}};
    for (const ApproachCase& c : cases) {
        SCOPED_TRACE(c.text);
        ClearObjectTables();
        // Cleared so that the entrance checked at the end belongs to this case's witch.
        state_.bossEntering = nullptr;
        CKasrinLast* witch = placeLast(c.text, 240, 400);
        for (int i = 0; i < 31; ++i) step(*witch);
        ASSERT_EQ(witch->m_state, LastFinaleApproach);
        EXPECT_EQ(witch->m_targetX, c.pointX);
        EXPECT_EQ(witch->m_targetY, 120);
        EXPECT_NEAR(std::hypot(witch->m_vx, witch->m_vy), 2, 1e-12);
        EXPECT_TRUE(onDashSheet(*witch));
        // For the lone witch the way is 280 pixels, or 140 frames at speed 2. For a twin it is
        // about 304.6, so she arrives during frame 153.
        const double flight = std::hypot(c.pointX - 240, 120 - 400);
        int flying = 0;
        // Arrival shows as both speeds at 0; the limit inside stops a flight that never gets
        // there.
        while (witch->m_vx != 0 || witch->m_vy != 0) {
            step(*witch);
            ++flying;
            ASSERT_LT(flying, 1000);
        }
        EXPECT_GE(flying, flight / 2);
        EXPECT_LE(flying, flight / 2 + 2);
        // Exact equality holds because she is set onto the point at the end. Steps of 2 pixels
        // along a twin's slanted way would not land on it by themselves.
        EXPECT_EQ(witch->m_x, c.pointX);
        EXPECT_EQ(witch->m_y, 120);

        for (int t = 0; t < c.finaleAt; ++t) {
            SCOPED_TRACE(t);
            ASSERT_EQ(witch->m_state, LastFinaleApproach);
            // The marks live in the draw queue, so they are read between Update and the discard at
            // the end of the pass.
            witch->Update();
            const auto shown = marks();
            // Four frames shown, four hidden, counted from the frame after her arrival. The left
            // twin gets 40 such frames and the others 45.
            if (t % 8 < 4) {
                ASSERT_EQ(shown.size(), 6u);
                for (int i = 0; i < 6; ++i) {
                    EXPECT_EQ(shown[std::size_t(i)]->x, 40 + 80 * i);
                    EXPECT_EQ(shown[std::size_t(i)]->y, 480) << "centred on y 470";
                    EXPECT_EQ(shown[std::size_t(i)]->player->sourceX(), 100);
                    EXPECT_EQ(shown[std::size_t(i)]->player->sourceY(), 25);
                }
            } else {
                EXPECT_TRUE(shown.empty());
            }
            drawQueue.discard();
            EXPECT_STREQ(witch->GetAnim().wanted(), "Front");
        }
        EXPECT_EQ(witch->m_state, LastFinale);
        EXPECT_EQ(state_.bossEntering, witch) << "the finale opens with the boss entrance";
        EXPECT_EQ(witch->m_stateTimer, 0);
    }
}

TEST_F(LastWitchFinale, OnlyTheMiddleOrRightWitchFadesTheStageMusicAndStartsHerTrack) {
    testsupport::ScratchFolder folder("lastwitchmusic");
    const auto previous = std::filesystem::current_path();
    // Score data is reset in this test, so it works from a scratch folder and returns to the old
    // one at the end.
    std::filesystem::current_path(folder.path());
    for (const char* text : {"-1", "1", "2"}) {
        SCOPED_TRACE(text);
        // Reset for each text, since a track already heard with "1" would let the check for "2"
        // pass without her starting it.
        ResetScoreFile();
        ClearObjectTables();
        setMusicFade(0);
        const bool takesOver = text[0] != '-';
        // Close to the finale height of 120, so even a twin's flight of about 61 frames and the
        // marks after it fit into the 200 allowed below.
        CKasrinLast* witch = placeLast(text, 240, 130);
        for (int i = 0; i < 31; ++i) step(*witch);
        ASSERT_EQ(witch->m_state, LastFinaleApproach);
        EXPECT_EQ(musicFadeStep(), takesOver ? -0.01 : 0);
        runUntil(*witch, LastFinale, 200);
        EXPECT_EQ(IsMusicHeard(10), takesOver) << "the last boss's track";
    }
    ResetScoreFile();
    std::filesystem::current_path(previous);
}

TEST_F(LastWitchFinale, HerOrbitIsASlowFigureAroundTheFinalePoint) {
    for (int side : {-1, 0, 1}) {
        SCOPED_TRACE(side);
        ClearObjectTables();
        CKasrinLast* witch = witchInFinale(side == 0 ? "13" : side < 0 ? "-1" : "1");
        const OrbitPosition start = witch->OrbitPoint(0);
        // cos(kPi / 2) is not exactly 0 in floating point, so x needs a tolerance; sin(0) is, so y
        // can be compared directly.
        EXPECT_NEAR(start.x, witch->m_targetX, 1e-12);
        EXPECT_EQ(start.y, witch->m_targetY);
        for (int t : {1, 250, 1000, 5000}) {
            const OrbitPosition p = witch->OrbitPoint(t);
            // The side changes both rates, so the twins move at different paces: 0.0019 and 0.0012
            // for the left one, 0.0027 and 0.0022 for the right one. The unequal rates for x and y
            // keep the path from being a plain ellipse.
            EXPECT_DOUBLE_EQ(p.x, witch->m_targetX + 80 * std::cos(t * (0.0023 + 0.0004 * side) + kPi / 2));
            EXPECT_DOUBLE_EQ(p.y, 120 + 30 * std::sin(t * (0.0017 + 0.0005 * side)));
        }
        platform::seedRand(2);
        for (int frame = 0; frame < 700; ++frame) {
            // Taken before the step, because she is placed by the timer's old value and the timer
            // rises afterwards.
            const OrbitPosition expected = witch->OrbitPoint(witch->m_stateTimer);
            step(*witch);
            ASSERT_EQ(witch->m_x, expected.x);
            ASSERT_EQ(witch->m_y, expected.y);
            EXPECT_LE(std::fabs(witch->m_x - witch->m_targetX), 80);
            EXPECT_LE(std::fabs(witch->m_y - 120), 30);
        }
    }
}

TEST_F(LastWitchFinale, PlainCrossesTurnBothWaysAndPlainRingsTwist) {
    // 40 is the first frame divisible by both 10, when crosses are due, and 8, when rings are.
    CKasrinLast* witch = witchInFinale("2", 39);
    step(*witch);  // t = 40: crosses and a ring together
    const double l = 0.007 * 40;
    std::vector<CTama*> crosses, rings;
    for (auto& slot : bulletTable) {
        if (!slot) continue;
        ASSERT_EQ(dynamic_cast<CVacumoShot*>(slot.get()), nullptr) << "plain shots only";
        (dynamic_cast<CTurnShot*>(slot.get()) ? rings : crosses).push_back(slot.get());
    }
    ASSERT_EQ(crosses.size(), 8u);
    ASSERT_EQ(rings.size(), 10u);
    // Relies on the table keeping the order of firing: shots come in pairs, one from each cross,
    // for each of four directions. One cross is turned by +l and the other, set off by 45 degrees,
    // by -l, with l = 0.28 here.
    for (std::size_t n = 0; n < crosses.size(); ++n) {
        const int i = int(n) / 2, j = int(n) % 2;
        const double a = i * kPi / 2 + (j == 0 ? l : kPi / 4 - l);
        EXPECT_EQ(crosses[n]->GetAnim().set(), &animSet(TamaMiddle));
        EXPECT_STREQ(crosses[n]->GetAnim().wanted(), "red");
        EXPECT_NEAR(crosses[n]->m_vx, 4 * std::cos(a), 1e-12);
        EXPECT_NEAR(crosses[n]->m_vy, 4 * std::sin(a), 1e-12);
        EXPECT_DOUBLE_EQ(crosses[n]->CentreY(), witch->CentreY());
        EXPECT_TRUE(crosses[n]->m_sweepable);
    }
    const double s = std::sin(0.01 * 40);
    // At t = 40 the sine is about 0.389 and w about 0.003. For so small a w, 300 / sin(w) times
    // 0.02 * w is close to 300 * 0.02 = 6, which is why the ring grows 6 pixels a frame whatever
    // the twist.
    const double w = 200 * (s * s * s * s * s) / 600;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        auto* ring = static_cast<CTurnShot*>(rings[i]);
        EXPECT_STREQ(ring->GetAnim().wanted(), "blue");
        EXPECT_FALSE(ring->m_sweepable);
        EXPECT_DOUBLE_EQ(ring->m_radialFactor, 300 / std::sin(w));
        EXPECT_DOUBLE_EQ(ring->m_spin, 0.02 * w);
        EXPECT_NEAR(ring->m_theta, 2 * kPi * double(i) / 10 + l / 2, 1e-12);
        EXPECT_EQ(ring->m_originX, witch->m_x);
        EXPECT_EQ(ring->m_originY, witch->CentreY());
    }
    // A ring grows about 6 pixels a frame.
    for (int frame = 0; frame < 10; ++frame) rings[0]->Update();
    EXPECT_NEAR(static_cast<CTurnShot*>(rings[0])->m_radius, 60, 1);
}

TEST_F(LastWitchFinale, AtTheTurnOfACycleTheRingDoesNotTwistAtAll) {
    // 3800 is 4 * 950, the first start of a later cycle that is also divisible by 8 and so has a
    // ring.
    CKasrinLast* witch = witchInFinale("2", 3799);
    step(*witch);  // t = 3800: r = 0, and a ring is due
    const auto rings = bulletsOf<CTurnShot>();
    ASSERT_EQ(rings.size(), 10u);
    // The sine is 0 here, and a w of 0 would divide by zero in 300 / sin(w). The ring gets 1 /
    // 6000 as w, which leaves the spin tiny but not zero.
    EXPECT_DOUBLE_EQ(rings[0]->m_spin, 0.02 / 6000);
    EXPECT_DOUBLE_EQ(rings[0]->m_radialFactor, 300 / std::sin(1.0 / 6000));
}

TEST_F(LastWitchFinale, SheFiresSixHundredFramesOfEveryNineHundredFifty) {
    CKasrinLast* witch = witchInFinale("2");
    platform::seedRand(1);
    for (int t = 1; t <= 1900; ++t) {
        clearBullets();
        step(*witch);
        const int r = t % 950;
        // The pause depends on r, but the shots are timed by t itself. At t = 950 a new cycle
        // starts with r = 0, yet 950 is not divisible by 8, so 8 cross shots come without a ring.
        const int expected = r >= 600 ? 0 : (t % 10 == 0 ? 8 : 0) + (t % 8 == 0 ? 10 : 0);
        ASSERT_EQ(int(bulletsOfKind(TamaMiddle).size()), expected) << t;
    }
}

TEST_F(LastWitchFinale, NoCrossesInAFrameWithASweptBullet) {
    CKasrinLast* witch = witchInFinale("13", 39);
    CTama swept(100, 100, 1, 0, nullptr, TamaSmall);
    // The step reads the list, so the entry has to be made first. The bullet is a local outside
    // the bullet table and does not enter the count below.
    sweeplist::addSwept(&swept);
    step(*witch);
    sweeplist::finishFrame();
    EXPECT_EQ(bulletsOf<CVacumoShot>().size(), 10u) << "the ring only";
    for (const CVacumoShot* shot : bulletsOf<CVacumoShot>()) EXPECT_TRUE(shot->m_inward);
}

struct PhaseCase {
    const char* text;
    int cycle;  // k = t / 950
    bool plain;
};

TEST_F(LastWitchFinale, ALoneWitchFiresVacuumShotsAndAPairSwapsKindsInOppositePhase) {
    // Side 1 fires vacuum shots in even cycles and plain ones in odd cycles, side -1 the other way
    // round, so the twins never use the same kind in one cycle. "13" and "2" keep their kind.
    const PhaseCase cases[] = {
        {"13", 0, false}, {"13", 1, false}, {"1", 0, false}, {"1", 1, true},  {"-1", 0, true},
        {"-1", 1, false}, {"2", 0, true},   {"2", 1, true},  {"-1", 2, true}, {"1", 2, false},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " cycle " << c.cycle);
        ClearObjectTables();
        // The first frame of the cycle with both crosses and a ring.
        const int t = 40 * (c.cycle * 950 / 40 + 1);
        // The division drops its remainder: cycle 0 gives t = 40, cycle 1 gives 40 * (23 + 1) =
        // 960 and cycle 2 gives 1920. All three lie within the first 600 frames of their cycle,
        // when she fires.
        CKasrinLast* witch = witchInFinale(c.text, t - 1);
        step(*witch);
        const auto vacuum = bulletsOf<CVacumoShot>();
        const auto spirals = bulletsOf<CTurnShot>();
        if (c.plain) {
            EXPECT_TRUE(vacuum.empty());
            EXPECT_EQ(spirals.size(), 10u);
            EXPECT_EQ(int(bulletsOfKind(TamaMiddle).size()), 18);
        } else {
            ASSERT_EQ(vacuum.size(), 18u);
            int inward = 0;
            for (const CVacumoShot* shot : vacuum) {
                inward += shot->m_inward;
                EXPECT_EQ(shot->m_owner, witch);
                EXPECT_STREQ(shot->GetAnim().wanted(), shot->m_inward ? "blue" : "red");
                // Crosses can be swept, the ring cannot, the same as with her plain shots.
                EXPECT_EQ(shot->m_sweepable, !shot->m_inward);
            }
            EXPECT_EQ(inward, 10);
        }
    }
}

TEST_F(LastWitchFinale, HerVacuumShotsMeetHerWhereSheIsTwoHundredFiftyFramesLater) {
    CKasrinLast* witch = witchInFinale("13", 9);
    // Unlike a step of the witch alone, the shots have to travel here too, so whole frames are
    // run.
    fullFrame();  // t = 10: the first crosses
    const auto crosses = [&] {
        std::vector<CVacumoShot*> straight;
        for (CVacumoShot* shot : bulletsOf<CVacumoShot>())
            if (!shot->m_inward) straight.push_back(shot);
        return straight;
    }();
    ASSERT_EQ(crosses.size(), 8u);
    // The one flying down from above the field (the second of the first cross), clear of Tomeri.
    CVacumoShot* shot = crosses[2];
    // Confirms the pick: at t = 10 this shot's angle is kPi / 2 + 0.07, so vy is about 3.99. At 4
    // pixels a frame its 250 frames make a flight of 1000 pixels.
    ASSERT_GT(shot->m_vy, 3.9);
    for (int frame = 0; frame < 251; ++frame) fullFrame();
    ASSERT_EQ(witch->m_stateTimer, 261);
    ASSERT_EQ(bulletTable[std::size_t(shot->m_slot)].get(), shot) << "it lived to the end of its flight";
    EXPECT_EQ(shot->m_state, 1);
    EXPECT_NEAR(shot->m_x, witch->m_x, 1e-9);
    EXPECT_NEAR(shot->CentreY(), witch->CentreY(), 1e-9);
}

}  // namespace
}  // namespace bosstest
