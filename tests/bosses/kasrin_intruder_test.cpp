// The Extra intruder: her placement, when she breaks in on each kind of
// stage, the stage bosses' calls, the shrine door she blasts open (and the
// door's shake and flight drawn by the stage) and her visit from the top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/sound.h"
#include "kasrin_fixture.h"
#include "objects/enemy_factory.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// Steps the intruder by herself and follows m_state and m_stateTimer from the wait into a dash,
// the breaking of the door or a visit, and on to what comes next. StageBossKind is set before she
// is placed, because her starting place and the length of her wait depend on it. CallIn leaves a
// request, which her following updates act on or drop. The player is not updated in these loops,
// so m_age stands still as the clock for m_doorBreakTime, which the stage compares with it when
// drawing the door.
class KasrinIntruder : public KasrinTest {
protected:
    KasrinIntruder() {
        state_.difficulty = 4;
        player->m_x = 300;
        player->m_y = 400;
        // The shot at the door sets its break time 90 frames ahead of this age, which gives the
        // 1090 expected below.
        player->m_age = 1000;
    }
    // Updates until her state changes (or `limit` updates); returns how many updates that took.
    static int updatesUntilStateChanges(CKasrinEx& intruder, int limit) {
        // The update that brings the change is counted, so a change in the first one returns 1,
        // and -1 means the state held up to the limit. Bullets are cleared after each update, her
        // laser included, so tests that look for the beam use run() instead.
        const int state = intruder.m_state;
        for (int n = 1; n <= limit; ++n) {
            intruder.Update();
            drawQueue.discard();
            clearBullets();
            if (intruder.m_state != state) return n;
        }
        return -1;
    }
};

TEST_F(KasrinIntruder, WaitsOffTheFieldOnTheDashSheetFreeOfWallsAndBounds) {
    // Starting from 7 shows that the 0 checked below comes from placing her.
    FreezeCounter = 7;
    CKasrinEx* intruder = placeIntruder();
    EXPECT_EQ(intruder->m_x, -100);
    EXPECT_EQ(intruder->m_y, -100);
    EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinDashSheet));
    EXPECT_EQ(intruder->GetAnim().layer(), LayerCharacters);
    EXPECT_STREQ(intruder->GetAnim().wanted(), "FrontWalk");
    EXPECT_EQ(intruder->m_width, 70);
    EXPECT_EQ(intruder->m_height, 80);
    EXPECT_FALSE(intruder->m_clampToField);
    EXPECT_FALSE(intruder->m_mapCollision);
    EXPECT_EQ(intruder->m_doorBreakTime, 0);
    EXPECT_EQ(intruder->m_dashSide, DashLineUp);
    EXPECT_EQ(intruder->m_callRequest, 0);
    EXPECT_GE(intruder->m_dashDelay, 2) << "a first side dash can start at once";
    EXPECT_EQ(FreezeCounter, 0);
    EXPECT_EQ(intruder->m_state, IntruderWaiting);
    EXPECT_EQ(intruder->m_circleCount, 7) << "the circles stay attached off the field, never updated";
    EXPECT_EQ(intruder->m_circles[0].m_x, -100);
}

TEST_F(KasrinIntruder, OnThePuppeteersShrineSheStandsBehindTheDoor) {
    StageBossKind = StagePelune;
    CKasrinEx* intruder = placeIntruder();
    EXPECT_EQ(intruder->m_x, kShrineDoorX);
    EXPECT_EQ(intruder->m_y, 150);
    // At the shrine she has the walking sheet from the start; on the other stages she waits on the
    // dash sheet.
    EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinSheet));
    EXPECT_EQ(intruder->GetAnim().layer(), LayerGround) << "hidden behind the building";
    EXPECT_EQ(intruder->m_width, 42);
    EXPECT_EQ(intruder->m_height, 71);
}

struct ArrivalCase {
    int stageBossKind;
    int updates;  // until she leaves the wait; -1 never
    int state;    // the state she leaves it for
};

TEST_F(KasrinIntruder, BreaksInByTheKindOfStage) {
    const ArrivalCase cases[] = {
        {-1, 501, IntruderDashing}, {StageFrizel, 501, IntruderDashing}, {StageZenkira, 501, IntruderDashing},
        {StagePelune, 101, IntruderBreakingDoor}, {StageMoribel, -1, IntruderWaiting},
        {StageKurvela, -1, IntruderWaiting},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.stageBossKind);
        ClearObjectTables();
        StageBossKind = c.stageBossKind;
        CKasrinEx* intruder = placeIntruder();
        // The wait ends once the timer passes 500, or 100 at the closed shrine door, hence 501 and
        // 101. With StageMoribel and StageKurvela she does not come by herself and the helper
        // returns -1.
        EXPECT_EQ(updatesUntilStateChanges(*intruder, 3000), c.updates);
        EXPECT_EQ(intruder->m_state, c.state);
        // Leaving the wait puts the timer back to 0; while she stays it gains one per update.
        EXPECT_EQ(intruder->m_stateTimer, c.updates < 0 ? 3000 : 0);
    }
}

TEST_F(KasrinIntruder, AfterEachDashSheWaits501FramesWhereverItEnded) {
    StageBossKind = StageFrizel;
    CKasrinEx* intruder = placeIntruder();
    ASSERT_EQ(updatesUntilStateChanges(*intruder, 600), 501);
    const int dashFrames = updatesUntilStateChanges(*intruder, 600);
    // The delay includes the set-up and the start frame; then come 33 moves and the update that
    // ends the dash. A delay of 150 gives 184 updates.
    EXPECT_EQ(dashFrames, intruder->m_dashDelay + 34);
    EXPECT_EQ(intruder->m_state, IntruderWaiting);
    EXPECT_TRUE(intruder->IsOffScreen(0)) << "a dash from an edge ends beyond the opposite one";
    EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinSheet));
    EXPECT_EQ(updatesUntilStateChanges(*intruder, 600), 501);
}

struct CallCase {
    int stageBossKind;
    int request, delay;
    int state;  // right after the call is heard
};

TEST_F(KasrinIntruder, StageBossesCallHerInByTheKindOfStage) {
    // Request 1 brings a visit or a dash depending on the stage, and -1 the side dash on the
    // swordswoman's stage. With StageFrizel and StageKurvela the call passes unheard.
    const CallCase cases[] = {
        {StagePelune, 1, 1, IntruderVisiting},   {StageMoribel, 1, 0, IntruderDashing},
        {StageZenkira, 1, 1, IntruderDashing},   {StageZenkira, -1, 30, IntruderSideDash},
        {StageZenkira, 0, 30, IntruderWaiting}  /* 0 is no request */, {StageFrizel, 1, 1, IntruderWaiting},
        {StageKurvela, 1, 1, IntruderWaiting},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.stageBossKind << " request " << c.request);
        ClearObjectTables();
        StageBossKind = c.stageBossKind;
        CKasrinEx* intruder = placeIntruder();
        intruder->m_doorBreakTime = 5;  // on the shrine, the door is already open
        run(*intruder, 3);
        // CallIn just records the request; the state changes in the update after it.
        intruder->CallIn(c.request, c.delay);
        EXPECT_EQ(intruder->m_callRequest, c.request);
        EXPECT_EQ(intruder->m_callDelay, c.delay);
        run(*intruder, 1);
        EXPECT_EQ(intruder->m_state, c.state);
        if (c.state == IntruderVisiting) {
            EXPECT_EQ(intruder->m_x, kShrineDoorX);
            EXPECT_EQ(intruder->m_y, 0);
            // The timer starts below zero to make room for her walk in from the top.
            EXPECT_EQ(intruder->m_stateTimer, -120);
            EXPECT_EQ(intruder->GetAnim().set(), &animSet(kKasrinSheet));
            EXPECT_EQ(intruder->GetAnim().layer(), LayerGround);
        }
        if (c.state == IntruderWaiting) {
            run(*intruder, 1);
            EXPECT_EQ(intruder->m_callRequest, 0) << "an unheard call is dropped in the next frame";
            EXPECT_EQ(intruder->m_state, IntruderWaiting);
        }
    }
}

TEST_F(KasrinIntruder, ACallWhileSheIsBusyIsLost) {
    // On this stage she does not break in by herself, so leaving the wait can be put down to a
    // call.
    StageBossKind = StageMoribel;
    CKasrinEx* intruder = placeIntruder();
    run(*intruder, 2);
    intruder->CallIn(1, 0);
    ASSERT_EQ(updatesUntilStateChanges(*intruder, 10), 1);
    ASSERT_EQ(intruder->m_state, IntruderDashing);
    run(*intruder, 50);
    intruder->CallIn(1, 0);  // during the dash
    ASSERT_GT(updatesUntilStateChanges(*intruder, 400), 0);
    ASSERT_EQ(intruder->m_state, IntruderWaiting);
    EXPECT_EQ(updatesUntilStateChanges(*intruder, 2000), -1) << "the call made while she dashed was dropped";
    // A call made before the first frame of the wait is dropped too.
    intruder->m_stateTimer = 0;
    intruder->CallIn(1, 0);
    // A call that is heard takes effect in a single update, so 100 without a change are enough.
    EXPECT_EQ(updatesUntilStateChanges(*intruder, 100), -1);
}

TEST_F(KasrinIntruder, BlastsTheShrineDoorOpenWalksThroughAndDashesStraightDown) {
    StageBossKind = StagePelune;
    CKasrinEx* intruder = placeIntruder();
    ASSERT_EQ(updatesUntilStateChanges(*intruder, 200), 101);
    // The door laser aims 118 frames, announces itself in the 119th and fires in the 120th.
    for (int t = 1; t <= 120; ++t) {
        run(*intruder, 1);
        // The pointer is taken back after each check, so a second announcement in a later update
        // would be noticed.
        ASSERT_EQ(state_.bossEntering == intruder, t == 119) << t;
        state_.bossEntering = nullptr;
        // The break time is the player's age of 1000 plus 90, and it stays 0 until the shot.
        ASSERT_EQ(intruder->m_doorBreakTime, t < 120 ? 0 : 1090) << t;
        if (t < 119) {
            ASSERT_STREQ(intruder->GetAnim().wanted(), t < 2 ? "FrontK1" : "FrontK2");
        }
    }
    ASSERT_EQ(lasers().size(), 1u);
    // y grows downward, so a quarter turn of pi / 2 points down the field.
    EXPECT_DOUBLE_EQ(lasers().front()->GetAngle(), kPi / 2) << "straight down";
    EXPECT_EQ(lasers().front()->m_param, 0);
    EXPECT_TRUE(bulletsOfKind(TamaStar).empty()) << "no rain of stars";
    // She keeps her place until the laser attack is over (frame 800), then walks down
    // half a pixel a frame until her feet pass the door line.
    int walked = 0;
    while (intruder->m_state == IntruderBreakingDoor) {
        const double y = intruder->m_y;
        run(*intruder, 1);
        // The update that ends this state also moves her, but it leaves the loop before being
        // counted as walked.
        if (intruder->m_state != IntruderBreakingDoor) break;
        if (intruder->m_stateTimer < 800) {
            ASSERT_EQ(intruder->m_y, 150);
        } else {
            ASSERT_EQ(intruder->m_y, y + 0.5);
            ++walked;
        }
        ASSERT_LT(intruder->m_stateTimer, 2000);
    }
    // From 150, 52 steps of 0.5 lead to 176, which is not yet past the door line; the 53rd reaches
    // 176.5 and changes the state.
    EXPECT_EQ(walked, 52);
    EXPECT_EQ(intruder->m_y, 176.5);
    EXPECT_EQ(intruder->m_state, IntruderDashing);
    EXPECT_EQ(intruder->m_dashSide, DashDown);
    EXPECT_STREQ(intruder->GetAnim().wanted(), "FrontStop");
    EXPECT_EQ(intruder->GetAnim().layer(), LayerCharacters);
    // The dash keeps her place: only its delay is drawn.
    platform::seedRand(8);
    // With the side preset no draw is spent on it, so the delay is the first draw after the seed.
    // The set-up runs in the update after the state change, which is why seeding here is early
    // enough.
    const int delay = RandInt(60) + 120;
    platform::seedRand(8);
    run(*intruder, 1);
    EXPECT_EQ(intruder->m_dashDelay, delay);
    EXPECT_EQ(intruder->m_x, kShrineDoorX);
    EXPECT_EQ(intruder->m_y, 176.5);
    EXPECT_EQ(intruder->m_vy, 20);
    EXPECT_EQ(intruder->m_targetX, kShrineDoorX);
    EXPECT_EQ(intruder->m_targetY, 10) << "the warning blinks at the top edge above her";
    // Once the door is broken the 500-frame rule applies.
    while (intruder->m_state == IntruderDashing) run(*intruder, 1);
    // 33 moves of 20 from 176.5 take her to 836.5, far below the field.
    EXPECT_GT(intruder->m_y, 480);
    EXPECT_EQ(updatesUntilStateChanges(*intruder, 600), 501);
}

// The door's pieces the stage queues for the frame: the door (if any) and the building's front.
struct DoorPiece {
    // When this is false the other fields are zero and say nothing about a door.
    bool queued;
    double x, y, angle;
    int layer;
};
DoorPiece queuedDoor() {
    for (int i = 0; i < drawQueue.count(); ++i) {
        const DrawEntry& entry = drawQueue.entry(i);
        // The door and the building's front come from the same image, and the source width of 64
        // picks out the door. The first match is returned, so callers discard the queue before
        // drawing another frame.
        if (entry.image == game->images.doorImage && entry.player && entry.player->sourceW() == 64)
            return {true, entry.x, entry.y, entry.player->angle(), entry.layer};
    }
    return {false, 0, 0, 0, 0};
}

TEST_F(KasrinIntruder, TheDoorShakesWhileTheBeamGrowsThenFliesOff) {
    state_.images.doorImage = 77;
    state_.stageImagePath = "./img/stage/stage3_0.png";
    StageBossKind = StagePelune;
    CKasrinEx* intruder = placeIntruder();
    // With a break time of 0 the player's age makes no difference, however large it is.
    for (int age : {100, 5000}) {  // intact
        player->m_age = age;
        drawQueue.discard();
        stageMap->drawStageBackground();
        const DoorPiece door = queuedDoor();
        ASSERT_TRUE(door.queued);
        EXPECT_EQ(door.x, 112);
        EXPECT_EQ(door.y, 176);
        EXPECT_EQ(door.layer, LayerGround);
    }
    intruder->m_doorBreakTime = 1090;
    for (int age : {1000, 1051, 1090}) {  // the beam grows: the door shakes
        player->m_age = age;
        drawQueue.discard();
        stageMap->drawStageBackground();
        const DoorPiece door = queuedDoor();
        ASSERT_TRUE(door.queued);
        // The shake is worked out from the age without random draws and stays within 2 pixels
        // either way. At age 1051, 17 * 1051 % 5 is 2 and leaves x at 112, while 289 * 1051 % 5 is
        // 4 and moves y to 178. Age 1090 itself still shakes.
        EXPECT_EQ(door.x, 112 + (17 * age) % 5 - 2) << age;
        EXPECT_EQ(door.y, 176 + (289 * age) % 5 - 2) << age;
        EXPECT_EQ(door.angle, 0);
        EXPECT_EQ(door.layer, LayerGround);
    }
    for (int age : {1091, 1100, 1120}) {  // knocked out: it flies down, turning, above everything on the ground
        player->m_age = age;
        drawQueue.discard();
        stageMap->drawStageBackground();
        const DoorPiece door = queuedDoor();
        ASSERT_TRUE(door.queued) << age;
        EXPECT_EQ(door.x, 112);
        // Fall and turn count from the break time: age 1100 gives y 276 and angle 5, and age 1120
        // gives y 476, still drawn.
        EXPECT_EQ(door.y, 176 + (age - 1090) * 10);
        EXPECT_DOUBLE_EQ(door.angle, (age - 1090) * 0.5);
        EXPECT_EQ(door.layer, LayerBullets);
    }
    player->m_age = 1121;  // 176 + 310 is off the field
    drawQueue.discard();
    stageMap->drawStageBackground();
    EXPECT_FALSE(queuedDoor().queued);
    drawQueue.discard();
}

TEST_F(KasrinIntruder, VisitsFromTheTopStandsThroughHerLaserAndLeavesUpward) {
    StageBossKind = StagePelune;
    CKasrinEx* intruder = placeIntruder();
    // A non-zero time stands for a door already open, so the visit can be tested without playing
    // the blast first.
    intruder->m_doorBreakTime = 5;
    intruder->m_x = 400;  // wherever her last dash left her
    intruder->m_y = 600;
    run(*intruder, 2);
    intruder->CallIn(1, 1);
    run(*intruder, 1);
    ASSERT_EQ(intruder->m_state, IntruderVisiting);
    int walkingIn = 0, standing = 0, leaving = 0;
    while (intruder->m_state == IntruderVisiting) {
        run(*intruder, 1);
        state_.bossEntering = nullptr;
        // The phase is read from her velocity after the update, so the update that ends the visit
        // still counts as leaving.
        if (intruder->m_vy == 2) ++walkingIn;
        else if (intruder->m_vy == 0) ++standing;
        else if (intruder->m_vy == -2) ++leaving;
        if (standing == 0) {
            EXPECT_EQ(intruder->m_x, kShrineDoorX);
        }
        // She enters at y 0 and makes 121 steps of 2, and the first standing frame adds nothing to
        // the 242.
        if (walkingIn == 121 && standing == 1) {
            EXPECT_EQ(intruder->m_y, 242);
        }
        if (standing == 200) {
            ASSERT_EQ(lasers().size(), 1u);
            EXPECT_DOUBLE_EQ(lasers().front()->GetAngle(), 0) << "her beam points right";
        }
        ASSERT_LT(walkingIn + standing + leaving, 2000);
    }
    EXPECT_EQ(walkingIn, 121);
    // Counting up from -120, the walk in takes the timer to 1, standing lasts from 2 to 799, and
    // she leaves from 800 on, the same frame at which she starts walking after the door laser.
    EXPECT_EQ(standing, 798);
    EXPECT_EQ(leaving, 122);
    // From 242, 121 steps of 2 bring her to exactly 0, which is not yet beyond the top; the 122nd
    // gives -2 and ends the visit.
    EXPECT_LT(intruder->m_y, 0);
    EXPECT_EQ(intruder->m_state, IntruderDashing);
    EXPECT_EQ(intruder->m_dashSide, DashLineUp) << "the dash lines up with the player";
}

}  // namespace
}  // namespace bosstest
