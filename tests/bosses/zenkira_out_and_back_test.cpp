// QuickDraw3, the dash out of the field and back: she walks out past the
// nearer edge in 90 frames (the side edges for her alone, the top or bottom
// for her double and for the pair dash), waits under slow motion, lines up
// with the player (not on Easy), announces herself and crosses back in one
// step; in the pair dash she and her double flank the player.
#include <gtest/gtest.h>

#include "objects/enemy_factory.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

class OutAndBack : public ZenkiraTest {
protected:
    OutAndBack() {
        boss_ = placeZenkira(300, 300);
        boss_->m_phantom.SetMode(PhantomAttacking);
        boss_->m_phantom.SetMode(PhantomDouble);
        twin_ = &boss_->m_phantom;
        twin_->m_x = 200;
        twin_->m_y = 200;
    }
    // Frames of one of them alone, t running from its current value to `until`.
    static void runAI(CZenkiraBase& self, int until) {
        while (self.m_stateTimer < until && self.m_state != ZenkiraCutAfterReturn) {
            self.ZenkiraAI();
            drawQueue.discard();
        }
    }
    CZenkira* boss_ = nullptr;
    CHanYuurei* twin_ = nullptr;
};

struct ExitCase {
    const char* name;
    bool real;
    int state;
    bool sideways;  // out past the left or right edge (else the top or bottom)
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class OutAndBackExits : public OutAndBack, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(OutAndBackExits, SheWalksOutPastTheNearerEdgeInNinetyFrames) {
    const ExitCase c = GetParam();
    CZenkiraBase& self = c.real ? static_cast<CZenkiraBase&>(*boss_) : *twin_;
    startState(self, c.state);
    const double x = self.m_x, cy = self.CentreY();
    platform::seedRand(8);
    const int spread = RandSym(190);
    platform::seedRand(8);
    self.ZenkiraAI();
    const double far = 96 + 250;
    const double tx = c.sideways ? 240 + (x >= 240 ? far : -far) : 240 + spread;
    const double ty = c.sideways ? 240 + spread : 240 + (cy < 240 ? -far : far);
    EXPECT_EQ(self.m_targetX, tx);
    EXPECT_EQ(self.m_targetY, ty);
    EXPECT_DOUBLE_EQ(self.m_vx, (tx - x) / 90);
    EXPECT_DOUBLE_EQ(self.m_vy, (ty - cy) / 90);
    EXPECT_NE(animName(self).find("Walk"), std::string::npos);
    runAI(self, 89);
    EXPECT_TRUE(self.IsOffScreen(0)) << "out of the field";
    EXPECT_FALSE(state_.slowMotion);
    self.ZenkiraAI();
    EXPECT_EQ(self.m_vx, 0);
    EXPECT_EQ(self.m_vy, 0);
    EXPECT_TRUE(state_.slowMotion) << "she waits outside under slow motion";
}

INSTANTIATE_TEST_SUITE_P(
    WhoAndWhich, OutAndBackExits,
    ::testing::Values(ExitCase{"SheAloneGoesSideways", true, ZenkiraOutAndBack, true},
                      ExitCase{"HerDoubleGoesUpOrDown", false, ZenkiraOutAndBack, false},
                      ExitCase{"ThePairDashGoesUpOrDown", true, ZenkiraPairDash, false},
                      ExitCase{"TheDoubleInThePairDash", false, ZenkiraPairDash, false}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

struct LineUpCase {
    int difficulty;
    int frame;  // the frame she lines up in; 0 = never
};

void PrintTo(const LineUpCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", frame " << c.frame;
}

class OutAndBackLineUp : public OutAndBack, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(OutAndBackLineUp, OutsideTheFieldSheLinesUpWithThePlayerBeforeTheDash) {
    const LineUpCase c = GetParam();
    state_.difficulty = c.difficulty;
    startState(*boss_, ZenkiraOutAndBack);
    runAI(*boss_, 90);
    const double waitingY = boss_->m_y;
    player->m_x = 150;
    player->m_y = 333;
    for (int t = 91; t < 100; ++t) {
        boss_->ZenkiraAI();
        const bool lined = c.frame != 0 && t >= c.frame;
        EXPECT_EQ(boss_->m_y, lined ? player->CentreY() + 48 : waitingY) << t;
    }
    // The double, out past the top or bottom, lines up in x the same frame.
    startState(*twin_, ZenkiraOutAndBack);
    runAI(*twin_, 90);
    const double waitingX = twin_->m_x;
    runAI(*twin_, 99);
    EXPECT_EQ(twin_->m_x, c.frame != 0 ? player->m_x : waitingX);
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, OutAndBackLineUp,
                         ::testing::Values(LineUpCase{0, 0},  // its frame is the 90th, taken by the wait
                                           LineUpCase{1, 92}, LineUpCase{2, 95}, LineUpCase{3, 98},
                                           LineUpCase{4, 95}));

TEST_F(OutAndBack, ThePairDashDoesNotLineUp) {
    startState(*boss_, ZenkiraPairDash);
    runAI(*boss_, 90);
    const double x = boss_->m_x, y = boss_->m_y;
    player->m_x = 100;
    runAI(*boss_, 110);
    EXPECT_EQ(boss_->m_x, x);
    EXPECT_EQ(boss_->m_y, y);
}

struct BackCase {
    const char* name;
    bool real;
    int state;
    int length;  // frames until the announcement
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class OutAndBackReturn : public OutAndBack, public ::testing::WithParamInterface<BackCase> {};

TEST_P(OutAndBackReturn, SheAnnouncesHerselfThenCrossesBackInOneStep) {
    const BackCase c = GetParam();
    CZenkiraBase& self = c.real ? static_cast<CZenkiraBase&>(*boss_) : *twin_;
    player->m_x = 260;
    startState(self, c.state);
    runAI(self, c.length - 1);
    EXPECT_TRUE(state_.slowMotion);
    self.ZenkiraAI();
    EXPECT_FALSE(state_.slowMotion);
    EXPECT_EQ(state_.bossEntering, c.real ? &self : nullptr) << "only she has an entrance";
    state_.bossEntering = nullptr;
    self.ZenkiraAI();
    ASSERT_EQ(self.m_state, c.state) << "one frame of stillness after the entrance";
    const double x = self.m_x, y = self.m_y;
    self.ZenkiraAI();
    EXPECT_EQ(self.m_state, ZenkiraCutAfterReturn);
    EXPECT_EQ(self.m_stateTimer, 0);
    // One step to 53 pixels inside the far edge (half her height and 5).
    const double d = 48 + 5;
    if (x < 0 || x > 480) {
        EXPECT_EQ(self.m_x, x < 0 ? 480 - d : d);
        EXPECT_EQ(self.m_y, y);
        EXPECT_EQ(self.m_vy, 0);
        EXPECT_EQ(animName(self), "LeftQuickDraw3");
    } else {
        EXPECT_NEAR(self.CentreY(), y < 0 ? 480 - d : d, 1e-9);
        EXPECT_EQ(self.m_vx, 0);
        EXPECT_EQ(animName(self), y < 0 ? "FrontQuickDraw3" : "BackQuickDraw3");
        if (c.state == ZenkiraPairDash) {
            EXPECT_EQ(self.m_x, c.real ? 260 - 36 : 260 + 36) << "the pair flanks the player";
        }
    }
    EXPECT_EQ(self.m_prevX == self.m_x && self.m_prevCy == self.CentreY(), false) << "the step is her last movement";
}

INSTANTIATE_TEST_SUITE_P(
    WhoAndWhich, OutAndBackReturn,
    ::testing::Values(BackCase{"SheAlone", true, ZenkiraOutAndBack, 100},
                      BackCase{"HerDouble", false, ZenkiraOutAndBack, 100},
                      BackCase{"SheInThePair", true, ZenkiraPairDash, 110},
                      BackCase{"TheDoubleInThePair", false, ZenkiraPairDash, 110}),
    [](const testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(OutAndBack, LeavingTheFieldCallsTheIntruderInForASideDash) {
    state_.difficulty = 4;
    StageBossKind = StageZenkira;
    CKasrinEx* intruder = placeIntruder();
    for (const int state : {int(ZenkiraOutAndBack), int(ZenkiraPairDash)}) {
        intruder->m_callRequest = 0;
        startState(*boss_, state);
        boss_->ZenkiraAI();
        EXPECT_EQ(intruder->m_callRequest, -1);
        EXPECT_EQ(intruder->m_callDelay, state == ZenkiraOutAndBack ? 100 : 110);
    }
}

}  // namespace
}  // namespace bosstest
