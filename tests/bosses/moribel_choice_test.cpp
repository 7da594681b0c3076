// The magician's choice of attack after every rest, the announcing pose that
// opens the boss entrance, the walk to the top before the familiars, and the
// length of every state over long runs of rests and attacks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "moribel_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Steps a CMoribel through Update by hand and follows her from the end of a rest to the chosen
// pattern, which starts at once or after the pose. The choice is read from m_nextPattern, its
// effect from m_state, and m_stateTimer back at 0 marks the start of a new state. Difficulty and
// cleaning rate decide which patterns may come, and a boss remembers her earlier picks, so the
// cases place a fresh one where that memory must be empty. No stage play runs here, so a test that
// needs the boss entrance ended clears state_.bossEntering itself.
class MoribelChoice : public MoribelTest {
protected:
    // One choice: the last frame of a rest. Returns the pattern chosen.
    static int choose(CMoribel& boss) {
        startState(boss, MoribelRest);
        // A rest lasts 700 updates, so the next one is its last and makes the choice. This has to
        // follow startState, which sets the timer to 0.
        boss.m_stateTimer = 699;
        boss.Update();
        // Update queues her drawing and nothing here shows it, so the queue is emptied after every
        // update.
        drawQueue.discard();
        // Set for attacks that start at once as well as for those announced by the pose, so it
        // tells the choice in both cases.
        return boss.m_nextPattern;
    }
};

TEST_F(MoribelChoice, OnExtraTheFirstThreeAre7Then8Then10ThenAnyOfThemNeverTwiceInARow) {
    state_.difficulty = 4;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        ClearObjectTables();
        platform::seedRand(seed);
        CMoribel* boss = placeMoribel();
        std::vector<int> picks;
        for (int i = 0; i < 40; ++i) picks.push_back(choose(*boss));
        EXPECT_EQ(picks[0], MoribelFountain);
        EXPECT_EQ(picks[1], MoribelRingsWhiteOut);
        EXPECT_EQ(picks[2], MoribelToTheTop);
        // After the three forced picks, 37 more are drawn; none of them may bring in a pattern
        // from the other difficulties.
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()),
                  (std::set<int>{MoribelFountain, MoribelRingsWhiteOut, MoribelToTheTop}));
        // The forced picks count like any: the first drawn pick never repeats the walk to the top.
        for (std::size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]) << i;
    }
}

TEST_F(MoribelChoice, MercuryAndBloomsWaitUntilTheGroundIsCleanerThan65PercentThenBloomsComeFirst) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(difficulty);
        // Every difficulty needs a new boss, since the old one has already been allowed mercury
        // and the blooms.
        ClearObjectTables();
        state_.difficulty = difficulty;
        platform::seedRand(100 + difficulty);
        // Exactly 65 is still too dirty; the limit is passed only at 66.
        setCleaningRate(65);
        CMoribel* boss = placeMoribel();
        std::vector<int> early;
        for (int i = 0; i < 60; ++i) early.push_back(choose(*boss));
        EXPECT_EQ(std::set<int>(early.begin(), early.end()),
                  (std::set<int>{MoribelSpirals, MoribelLaserRings, MoribelEdgeRain}));
        setCleaningRate(66);
        EXPECT_EQ(choose(*boss), MoribelBlooms) << "the first choice above 65 %";
        std::vector<int> late = {MoribelBlooms};
        for (int i = 0; i < 100; ++i) late.push_back(choose(*boss));
        EXPECT_EQ(std::set<int>(late.begin(), late.end()),
                  (std::set<int>{MoribelSpirals, MoribelLaserRings, MoribelEdgeRain, MoribelMercury, MoribelBlooms}));
        setCleaningRate(10);
        std::vector<int> dirtyAgain;
        // The rate has dropped far below the limit again, but the patterns it opened are not taken
        // away from her.
        for (int i = 0; i < 60; ++i) dirtyAgain.push_back(choose(*boss));
        EXPECT_TRUE(std::set<int>(dirtyAgain.begin(), dirtyAgain.end()).count(MoribelMercury))
            << "once allowed, mercury stays allowed";
        // Joined in the order they were chosen, so the step from the last early pick to the forced
        // blooms is checked for a repeat too.
        early.insert(early.end(), late.begin(), late.end());
        for (std::size_t i = 1; i < early.size(); ++i) EXPECT_NE(early[i], early[i - 1]) << i;
    }
}

TEST_F(MoribelChoice, BloomsForcedAtHerFirstChoiceAreNotChosenAgainRightAfter) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ClearObjectTables();
        // Runs through difficulties 0 to 3; Extra has no blooms.
        state_.difficulty = int(seed % 4);
        platform::seedRand(seed);
        setCleaningRate(80);  // a practice start on a clean ground: the blooms are her first choice
        CMoribel* boss = placeMoribel();
        ASSERT_EQ(choose(*boss), MoribelBlooms);
        // The forced pick has to be remembered as the last one. If it were not, a later draw could
        // bring the blooms again, and forty seeds give that many chances to show.
        EXPECT_NE(choose(*boss), MoribelBlooms);
    }
}

// A pattern to be chosen and whether the pose comes before it.
struct PoseCase {
    int pattern;
    bool pose;
};

// Which attacks open with the pose: a forced pick puts each one next.
TEST_F(MoribelChoice, LaserRingsBloomsFountainAndRingsOpenWithThePoseTheOthersAtOnce) {
    const PoseCase cases[] = {{MoribelSpirals, false}, {MoribelLaserRings, true}, {MoribelEdgeRain, false},
                              {MoribelMercury, false}, {MoribelBlooms, true}};
    state_.difficulty = 2;
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        ClearObjectTables();
        setCleaningRate(80);
        CMoribel* boss = placeMoribel();
        // A marker: the pose leaves the picture alone until its own first frame, so "Left"
        // survives the choice, while an attack that starts at once has already changed it to
        // "Front".
        boss->SetAnim("Left", false);
        // At 80 % the blooms are forced anyway, so only the other patterns need a force of their
        // own.
        if (c.pattern != MoribelBlooms) boss->m_picker.SetForce(c.pattern, true);  // ahead of the blooms' force
        ASSERT_EQ(choose(*boss), c.pattern);
        EXPECT_EQ(boss->m_state, c.pose ? MoribelPose : c.pattern);
        EXPECT_STREQ(boss->GetAnim().wanted(), c.pose ? "Left" : "Front");
        EXPECT_EQ(boss->m_glow, 0) << "every choice resets the picture";
    }
    // The Extra attacks: the fountain and the rings pose, the walk to the top poses only when it arrives.
    ClearObjectTables();
    state_.difficulty = 4;
    CMoribel* boss = placeMoribel();
    // No force is needed on Extra, where the first three choices come in a fixed order.
    EXPECT_EQ(choose(*boss), MoribelFountain);
    EXPECT_EQ(boss->m_state, MoribelPose);
    EXPECT_EQ(choose(*boss), MoribelRingsWhiteOut);
    EXPECT_EQ(boss->m_state, MoribelPose);
    EXPECT_EQ(choose(*boss), MoribelToTheTop);
    EXPECT_EQ(boss->m_state, MoribelToTheTop);
}

TEST_F(MoribelChoice, ThePoseHoldsSevenFramesAndOpensTheBossEntranceAfterItsSixth) {
    for (int pattern : {MoribelLaserRings, MoribelBlooms, MoribelFountain, MoribelRingsWhiteOut, MoribelFamiliars}) {
        SCOPED_TRACE(pattern);
        ClearObjectTables();
        // The entrance opened for the previous pattern must not be mistaken for one opened by this
        // pose.
        state_.bossEntering = nullptr;
        CMoribel* boss = placeMoribel(200, 300);
        startState(*boss, MoribelPose);
        // The pose does not choose anything; it hands over to whatever stands here.
        boss->m_nextPattern = pattern;
        // A velocity left over from before, so that the zeros and the unchanged position at the
        // end prove that the pose stops her.
        boss->m_vx = 1;
        boss->m_vy = 1;
        for (int t = 1; t <= 5; ++t) {
            runUntilFrame(*boss, t);
            EXPECT_STREQ(boss->GetAnim().wanted(), "test1") << t;
            EXPECT_EQ(state_.bossEntering, nullptr) << t;
        }
        runUntilFrame(*boss, 6);
        EXPECT_EQ(state_.bossEntering, boss);
        EXPECT_EQ(boss->m_state, MoribelPose);
        state_.bossEntering = nullptr;  // stage play ends the entrance
        // The seventh update is the one that leaves the pose, and the attack then begins with its
        // timer at 0.
        boss->Update();
        drawQueue.discard();
        EXPECT_EQ(boss->m_state, pattern);
        EXPECT_EQ(boss->m_stateTimer, 0);
        EXPECT_STREQ(boss->GetAnim().wanted(), "test2");
        EXPECT_EQ(boss->m_vx, 0);
        EXPECT_EQ(boss->m_vy, 0);
        EXPECT_EQ(boss->m_x, 200) << "she does not move in the pose";
        EXPECT_EQ(boss->m_y, 300);
    }
}

TEST_F(MoribelChoice, BeforeTheFamiliarsSheWalksToTheTopIn78StepsAndPoses) {
    state_.difficulty = 4;
    CMoribel* boss = placeMoribel(100, 400);
    startState(*boss, MoribelToTheTop);
    runUntilFrame(*boss, 1);
    // The way from her centre, 37 above her feet, to (240, 60) is divided by 80: 140 / 80 = 1.75
    // across and -303 / 80 = -3.7875 down.
    const double vx = (240 - 100) / 80.0, vy = (60 - (400 - 37)) / 80.0;
    EXPECT_DOUBLE_EQ(boss->m_vx, vx);
    EXPECT_DOUBLE_EQ(boss->m_vy, vy);
    EXPECT_STREQ(boss->GetAnim().wanted(), "Back") << "mostly upward";
    EXPECT_EQ(boss->m_x, 100) << "the first frame does not move";
    // Frames 2 to 79 move her, which makes 78 steps: x ends at 100 + 78 * 1.75 = 236.5 and her
    // feet at 400 - 295.425 = 104.575.
    runUntilFrame(*boss, 79);
    EXPECT_NEAR(boss->m_x, 100 + 78 * vx, 1e-9);
    EXPECT_NEAR(boss->m_y, 400 + 78 * vy, 1e-9);
    runUntilFrame(*boss, 80);
    EXPECT_EQ(boss->m_state, MoribelPose);
    EXPECT_EQ(boss->m_nextPattern, MoribelFamiliars);
    EXPECT_EQ(boss->m_stateTimer, 0);
    EXPECT_NEAR(boss->m_x, 100 + 78 * vx, 1e-9) << "the last frame does not move";
}

// Frames each state lasts, from its first update to the one that leaves it.
const std::map<int, int> kStateFrames = {
    {MoribelRest, 700},    {MoribelPose, 7},      {MoribelSpirals, 480},       {MoribelLaserRings, 672},
    {MoribelEdgeRain, 800}, {MoribelMercury, 782}, {MoribelBlooms, 540},       {MoribelFountain, 520},
    {MoribelRingsWhiteOut, 681}, {MoribelFamiliars, 1200}, {MoribelToTheTop, 80},
};

// One run: the setting and how many updates to watch.
struct CycleCase {
    int difficulty;
    int cleaningRate;
    int updates;
};

// Long runs of her alone (bullets never updated): the states in their order and lengths.
TEST_F(MoribelChoice, RestsAndAttacksTakeTurnsEachForItsLength) {
    // Extra, then a ground above the 65 % limit, then one below it.
    const CycleCase cases[] = {{4, 50, 14000}, {1, 80, 20000}, {0, 20, 12000}};
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ClearObjectTables();
        state_.difficulty = c.difficulty;
        setCleaningRate(c.cleaningRate);
        platform::seedRand(7);
        CMoribel* boss = placeMoribel(240, 150);
        std::vector<std::pair<int, int>> runs;  // state, frames
        int state = boss->m_state, frames = 0;
        for (int i = 0; i < c.updates; ++i) {
            boss->Update();
            drawQueue.discard();
            clearBullets();
            // Stands in for stage play, which would end the entrance.
            state_.bossEntering = nullptr;
            ++frames;
            // The timer is checked as well, so a state that followed itself would still count as
            // two runs. The update that leaves a state has been counted already and belongs to the
            // old one, so a full rest gives 700. A run still going when the loop ends is not
            // recorded, which is why every length can be compared exactly.
            if (boss->m_state != state || boss->m_stateTimer == 0) {
                runs.push_back({state, frames});
                state = boss->m_state;
                frames = 0;
            }
        }
        ASSERT_GT(runs.size(), 8u);
        std::set<int> seen;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto [s, n] = runs[i];
            seen.insert(s);
            // A state without an entry in the table makes at() throw, which fails the test too.
            EXPECT_EQ(n, kStateFrames.at(s)) << "state " << s << " (run " << i << ")";
            // The last run has no successor; -1 switches off the checks on what follows.
            const int next = i + 1 < runs.size() ? runs[i + 1].first : -1;
            // The pose and the walk to the top lead on to something else; after any other state
            // she must rest.
            if (s != MoribelRest && s != MoribelPose && s != MoribelToTheTop && next >= 0) {
                EXPECT_EQ(next, MoribelRest);
            }
            if (s == MoribelRest && next >= 0) {
                EXPECT_NE(next, MoribelRest);
            }
        }
        if (c.difficulty == 4) {
            // These eleven runs take 5302 frames together, well within the 14000 updates of the
            // Extra case.
            const std::vector<int> opening = {MoribelRest,      MoribelPose, MoribelFountain, MoribelRest,
                                              MoribelPose,      MoribelRingsWhiteOut, MoribelRest, MoribelToTheTop,
                                              MoribelPose,      MoribelFamiliars, MoribelRest};
            for (std::size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(runs[i].first, opening[i]) << i;
        } else {
            // Run 0 is the rest she is placed in, so run 1 is what her first choice led to.
            if (c.cleaningRate > 65) {
                EXPECT_EQ(runs[1].first, MoribelPose) << "the blooms come first, announced";
            }
            EXPECT_FALSE(seen.count(MoribelFamiliars) || seen.count(MoribelToTheTop)) << "familiars only on Extra";
            if (c.cleaningRate <= 65) {
                EXPECT_FALSE(seen.count(MoribelMercury) || seen.count(MoribelBlooms));
            }
        }
    }
}

}  // namespace
}  // namespace bosstest
