// Pelune and the witch who breaks into her shrine on Extra: when she calls
// the witch in, and the visit itself, with Pelune waiting at the left and
// adding her green wedges while the witch's beam burns.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class PeluneIntruder : public PeluneTest {
protected:
    PeluneIntruder() {
        useShippedTable(kMagicCircleSheet, "img/tama/circle.csv", 32, 32);
        useShippedTable(TamaLittleStar, "img/tama/littlestar.csv", 12, 12);
        useShippedTable(TamaStar, "img/tama/star.csv", 32, 32);
        useShippedTable(kKasrinSheet, "img/Kasrin/kasrin.csv", 42, 71);
        useShippedTable(kKasrinDashSheet, "img/Kasrin/kasrin-h.csv", 70, 80);
        state_.difficulty = 4;
        fillMap(CellWall);
        for (int column = 0; column < 10; ++column) setCell(column, 29, CellDirty);
        stageMap->prepare(4, 2);
        StageBossKind = StagePelune;
        pelune_ = placePelune(400, 420);
        intruder_ = new CKasrinEx();
        AddEnemy(intruder_, -100, -100, "");
        IntruderBoss = intruder_;
        // Waiting off the field after a dash, the door long broken.
        intruder_->m_doorBreakTime = 5;
        intruder_->m_x = 300;
        intruder_->m_y = -60;
        intruder_->m_stateTimer = 50;
        player->m_x = 300;
        player->m_y = 440;
    }
    ~PeluneIntruder() override {
        StageBossKind = -1;
        IntruderBoss = nullptr;
        state_.bossEntering = nullptr;
    }
    void cleanCells(int count) {
        for (int column = 0; column < 10; ++column) setCell(column, 29, column < count ? CellClean : CellDirty);
        state_.updateCleaning();
    }
    // Her choice frame, alone; returns the pick.
    int nextChoice() {
        pelune_->m_state = PeluneChoose;
        pelune_->m_stateTimer = 0;
        pelune_->m_walkTimer = 1000;
        run(*pelune_, 1);
        clearBullets();
        return pelune_->m_state;
    }
    CPelune* pelune_ = nullptr;
    CKasrinEx* intruder_ = nullptr;
};

TEST_F(PeluneIntruder, CallsHerInAtSeventyPercentWhileSheWaitsOffTheField) {
    platform::seedRand(70);
    cleanCells(7);
    // Her first choices at 70 % are the ones forced earlier: the ring burst and the shrink.
    intruder_->m_y = 200;  // on the field: no call yet
    EXPECT_EQ(nextChoice(), PeluneRingBurst);
    EXPECT_EQ(nextChoice(), PeluneShrink);
    for (int i = 0; i < 100; ++i) ASSERT_NE(nextChoice(), PeluneIntruderVisit);
    EXPECT_EQ(intruder_->m_callRequest, 0);

    intruder_->m_y = -60;  // off the field again
    EXPECT_EQ(nextChoice(), PeluneIntruderVisit) << "the first choice she may call, she calls";
    EXPECT_EQ(intruder_->m_callRequest, 1);
    EXPECT_EQ(intruder_->m_callDelay, 1);
    EXPECT_EQ(pelune_->m_walkTimer, -100) << "she asks for her walk to the left spot";
    for (int i = 0; i < pelune_->m_dollCount; ++i) EXPECT_EQ(pelune_->m_dolls[std::size_t(i)].m_state, DollGuard);

    // Later calls come by chance, never twice in a row.
    intruder_->m_callRequest = 0;
    int calls = 0, previous = PeluneIntruderVisit;
    for (int i = 0; i < 300; ++i) {
        const int pick = nextChoice();
        EXPECT_FALSE(pick == PeluneIntruderVisit && previous == PeluneIntruderVisit);
        calls += pick == PeluneIntruderVisit;
        previous = pick;
    }
    EXPECT_GT(calls, 10);
}

struct NoCallCase {
    const char* why;
    int cleanCells;    // tenths of the ground
    int intruderState;
    double intruderY;  // below 0: off the field
    bool exists;
};
std::ostream& operator<<(std::ostream& out, const NoCallCase& c) { return out << c.why; }

class NoCall : public PeluneIntruder, public ::testing::WithParamInterface<NoCallCase> {};

TEST_P(NoCall, SheNeverCallsTheWitch) {
    const NoCallCase c = GetParam();
    platform::seedRand(71);
    cleanCells(c.cleanCells);
    intruder_->m_state = c.intruderState;
    intruder_->m_y = c.intruderY;
    if (!c.exists) IntruderBoss = nullptr;
    for (int i = 0; i < 200; ++i) ASSERT_NE(nextChoice(), PeluneIntruderVisit) << i;
    EXPECT_EQ(intruder_->m_callRequest, 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, NoCall,
                         ::testing::Values(NoCallCase{"below seventy percent", 6, IntruderWaiting, -60, true},
                                           NoCallCase{"she is dashing", 10, IntruderDashing, -60, true},
                                           NoCallCase{"she is on the field", 10, IntruderWaiting, 300, true},
                                           NoCallCase{"no witch on this stage", 10, IntruderWaiting, -60, false}));

TEST_F(PeluneIntruder, WaitsAtTheLeftWhileTheWitchsBeamBurnsAddingGreenWedges) {
    platform::seedRand(12);
    cleanCells(10);
    intruder_->m_y = 200;
    nextChoice();  // the forced ring burst and shrink, while the witch is still about
    nextChoice();
    intruder_->m_y = -60;
    pelune_->m_state = PeluneChoose;
    pelune_->m_stateTimer = 0;
    worldFrame();
    ASSERT_EQ(pelune_->m_state, PeluneIntruderVisit);
    ASSERT_EQ(intruder_->m_state, IntruderVisiting) << "she heard the call at once";

    int walking = 0, standing = 0, volleys = 0, lastVolley = -1;
    while (walking + standing < 2000) {
        const double witchVy = intruder_->m_vy;  // what Pelune sees: she updates before the witch
        const int timer = pelune_->m_stateTimer;
        worldFrame();
        state_.bossEntering = nullptr;
        sweeplist::finishFrame();
        if (pelune_->m_state != PeluneIntruderVisit) break;
        if (pelune_->m_walkTimer > 1) {
            ++walking;
            EXPECT_EQ(pelune_->m_stateTimer, 0);
            continue;
        }
        ++standing;
        EXPECT_EQ(pelune_->m_vx, 0);
        EXPECT_EQ(pelune_->m_vy, 0);
        EXPECT_NEAR(pelune_->m_x, 80, 3);
        EXPECT_NEAR(pelune_->m_y, 282, 3);
        EXPECT_EQ(pelune_->m_stateTimer, timer + 1);
        std::vector<CTama*> wedges;  // fired in this frame
        for (CTama* wedge : bulletsOfKind(TamaWedge))
            if (wedge->m_age == 0 && std::string(wedge->GetAnim().wanted()) == "green") wedges.push_back(wedge);
        if (witchVy != 0) {
            EXPECT_TRUE(wedges.empty()) << "only while the witch stands";
            continue;
        }
        EXPECT_STREQ(pelune_->GetAnim().wanted(), "RightStop") << "she faces the way the beam burns";
        if (wedges.empty()) continue;
        ASSERT_EQ(wedges.size(), 4u);
        EXPECT_GT(pelune_->m_stateTimer, 60);
        EXPECT_EQ(pelune_->m_stateTimer % 10, 0);
        if (lastVolley >= 0) {
            EXPECT_EQ(pelune_->m_stateTimer - lastVolley, 10);
        }
        lastVolley = pelune_->m_stateTimer;
        ++volleys;
        for (const CTama* wedge : wedges) {
            // They set off to the left, slow down and come back across the field at up to 6.
            EXPECT_EQ(wedge->m_vx, -5);
            EXPECT_EQ(wedge->m_ax, 0.15);
            EXPECT_EQ(wedge->m_maxVx, 6);
            EXPECT_LE(std::fabs(wedge->m_vy), 2.9 + 1e-9);
            EXPECT_EQ(wedge->m_x, pelune_->m_x);
        }
    }
    EXPECT_GE(walking, 100) << "the walk to the left spot";
    EXPECT_GT(volleys, 50) << "all through the witch's beam";
    EXPECT_EQ(pelune_->m_state, PeluneChoose) << "the witch left upward";
    EXPECT_LT(intruder_->m_vy, 0);
    EXPECT_EQ(pelune_->m_stateTimer, 120);
}

TEST_F(PeluneIntruder, ASweptBulletHoldsHerWedges) {
    pelune_->m_state = PeluneIntruderVisit;
    pelune_->m_walkTimer = 1;
    pelune_->m_stateTimer = 69;  // the next frame is a volley frame
    intruder_->m_vy = 0;
    auto* swept = new CTama(400, 100, 1, 0, nullptr, TamaSmall);
    swept->m_swept = true;
    AddBullet(swept);
    UpdateBulletTable();
    run(*pelune_, 1);
    EXPECT_EQ(pelune_->m_stateTimer, 70);
    EXPECT_TRUE(bulletsOfKind(TamaWedge).empty());
    sweeplist::clear();
    pelune_->m_stateTimer = 69;
    run(*pelune_, 1);
    EXPECT_EQ(bulletsOfKind(TamaWedge).size(), 4u);
}

}  // namespace
}  // namespace bosstest
