// Mercury: the invisible body's slow-down and swing-back, the ring of bullets
// it drags around the spawn point, ring bullets that hit and get swept like
// any bullet, and a body that ends (and takes its ring along) once every ring
// bullet is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/collision.h"
#include "objects/mercury_poison.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

// Fires a body into the bullet table and steps it by hand, watching the ring of bullets that it
// owns outside the table. Each Update moves the body and then places the ring from the body's
// position relative to the spawn point, so the ring only lives, moves, grazes and joins the sweep
// list through its owner. Ring bullets end one by one through their own state. Once none is left
// the body ends too, and destroying the body destroys whatever its ring still holds.
class Mercury : public WeaponsTest {
protected:
    // The player starts in a corner, so only tests that move her there bring her into contact with
    // the ring.
    Mercury() { putPlayerCentre(20, 20); }
    CMercuryPoison* fire(double x, double y, double angle, int count, bool purple, double speed) {
        auto* body = new CMercuryPoison(x, y, angle, count, purple, speed);
        // A full table answers -1, so this also makes sure that the body really went in before a
        // test starts using it.
        EXPECT_GE(AddBullet(body), 0);
        return body;
    }
};

TEST_F(Mercury, TheBodyIsAnInvisibleHarmlessMoverWithItsRingOutsideTheTable) {
    CMercuryPoison* body = fire(240, 100, kPi / 2, 8, true, 2);
    EXPECT_EQ(occupiedSlots(), 1);
    EXPECT_FALSE(body->m_canHit);
    EXPECT_EQ(body->m_x, 240);
    EXPECT_EQ(body->m_y, 100) << "the spawn point is the body's feet";
    ASSERT_EQ(body->m_ring.size(), 8u);
    for (const auto& bullet : body->m_ring) {
        EXPECT_STREQ(bullet->GetAnim().wanted(), "purple");
        // A slot of -1 marks a bullet that holds no place in the table; here the body's list is
        // its owner.
        EXPECT_EQ(bullet->m_slot, -1);
        EXPECT_EQ(bullet->m_state, 0);
    }
    CMercuryPoison* aqua = fire(240, 100, kPi / 2, 3, false, 2);
    EXPECT_STREQ(aqua->m_ring[0]->GetAnim().wanted(), "aqua");
}

TEST_F(Mercury, SlowsSidewaysToAStopThenSwingsBackIn15Frames) {
    const double angle = kPi / 2 + 0.4, speed = 3;  // down and to the left
    // The starting speed is about -1.17 sideways and 2.76 down, so slowing down means that the
    // sideways speed rises towards 0.
    const double vx0 = std::cos(angle) * speed, vy0 = std::sin(angle) * speed;
    CMercuryPoison* body = fire(240, 100, angle, 8, false, speed);
    int stopFrame = 0;
    // The loop ends on the first frame with exactly 0 sideways speed, which requires the slowing
    // to be clamped there and not to overshoot.
    for (int frame = 1; frame <= 95 && stopFrame == 0; ++frame) {
        body->Update();
        ASSERT_LE(body->m_vx, 0) << "never reverses while slowing, frame " << frame;
        if (body->m_vx == 0) stopFrame = frame;
        if (frame >= 10) {
            // The downward speed loses a tenth and then holds, here going from about 2.76 to 2.49.
            EXPECT_DOUBLE_EQ(body->m_vy, 0.9 * vy0) << "held at its minimum, frame " << frame;
        }
    }
    // Two frames are allowed because rounding can leave a sliver of speed after the 90th step,
    // which takes one more to remove.
    EXPECT_GE(stopFrame, 90);
    EXPECT_LE(stopFrame, 91);
    ASSERT_NE(body->m_behavior, nullptr);
    body->Update();  // the swing starts
    EXPECT_EQ(body->m_behavior, nullptr) << "the behaviour removes itself";
    EXPECT_EQ(body->m_minVx, -1);
    EXPECT_GT(body->m_vx, 0);
    EXPECT_LT(body->m_vx, -vx0);
    // Together with the update above these are the 15 steps of the swing, so the loop starts at 1.
    for (int i = 1; i < 15; ++i) body->Update();
    EXPECT_NEAR(body->m_vx, -vx0, 1e-9) << "back at its starting sideways speed, the other way";
    EXPECT_DOUBLE_EQ(body->m_vy, 0.9 * vy0);
    // One step more shows that the speed is capped; without a limit the swing would carry on past
    // its starting value.
    body->Update();
    EXPECT_NEAR(body->m_vx, -vx0, 1e-9) << "and it stays there";
}

TEST_F(Mercury, WithNoSidewaysSpeedItSwingsAtOnce) {
    // Fired exactly straight down (cos(pi/2) is not exactly 0 in floating
    // point, so the test sets the exact case up by hand).
    CMercuryPoison* body = fire(240, 100, kPi / 2, 8, false, 2);
    body->m_vx = body->m_ax = 0;
    body->m_param = 0;
    body->Update();
    EXPECT_EQ(body->m_behavior, nullptr);
    for (int i = 0; i < 20; ++i) body->Update();
    EXPECT_EQ(body->m_x, 240) << "no sideways motion to swing back to";
    EXPECT_GT(body->m_y, 100);
}

TEST_F(Mercury, TheRingTurnsAroundTheSpawnPointThroughTheBody) {
    const int count = 8;
    CMercuryPoison* body = fire(240, 100, kPi / 2 - 0.5, count, false, 2.5);
    int done = 0;
    // The frame numbers count from the spawn and the updates add up across rounds, so they have to
    // be in rising order.
    for (int frame : {1, 30, 60}) {
        while (done < frame) {
            body->Update();
            ++done;
        }
        // The expected ring is rebuilt from the body alone: its distance from the spawn point is
        // the radius and its direction is the starting angle. With 8 bullets each lies 45 degrees
        // further on, and the eighth comes full circle back onto the body. Heights use the centre
        // because m_y is at the feet.
        const double dx = body->m_x - 240, dy = body->CentreY() - 100;
        const double d = std::hypot(dx, dy), phi = std::atan2(dy, dx);
        for (int i = 0; i < count; ++i) {
            const CTama& bullet = *body->m_ring[std::size_t(i)];
            ASSERT_EQ(bullet.m_state, 0) << "frame " << frame << ", bullet " << i;
            const double a = phi + (i + 1) * 2 * kPi / count;
            EXPECT_NEAR(bullet.m_x, 240 + std::cos(a) * d, 1e-9) << "frame " << frame << ", bullet " << i;
            EXPECT_NEAR(bullet.CentreY(), 100 + std::sin(a) * d, 1e-9) << "frame " << frame << ", bullet " << i;
        }
        const CTama& last = *body->m_ring.back();
        EXPECT_NEAR(last.m_x, body->m_x, 1e-9) << "the last ring bullet sits on the body";
        EXPECT_NEAR(last.CentreY(), body->CentreY(), 1e-9);
    }
}

TEST_F(Mercury, RingBulletsHitAndAreSweptLikeAnyBullet) {
    // An age above 0 is needed to tell a graze stamp from the untouched value of 0.
    player->m_age = 50;
    CMercuryPoison* body = fire(240, 100, kPi / 2, 8, false, 2);
    // The ring starts with a small radius. These updates spread it out before one bullet is
    // picked.
    for (int i = 0; i < 20; ++i) body->Update();
    CTama& first = *body->m_ring[0];
    putPlayerCentre(first.m_x, first.CentreY());
    // The ring moves before it is tested, but one frame's step is small enough to keep the bullet
    // within grazing range.
    body->Update();
    EXPECT_EQ(first.m_grazeStamp, 50) << "a ring bullet grazes the player";
    EXPECT_EQ(body->m_grazeStamp, 0) << "the body never touches her";

    // In this state she is neither grazed nor hit, which leaves the sweep as the only effect to
    // look at.
    player->m_playerState = PlayerDamaged;
    RunCollisionPass();
    body->Update();  // ring bullets enter the sweep list
    player->m_barrierActive = true;
    RunCollisionPass();
    player->m_barrierActive = false;
    EXPECT_TRUE(first.m_swept) << "near the barrier";
    // The position is saved after the sweep. The body moves on in the next update and would drag
    // the bullet along if it still placed swept ones.
    const double x = first.m_x, y = first.m_y;
    body->Update();
    EXPECT_EQ(first.m_x, x) << "a swept ring bullet stays where it was swept";
    EXPECT_EQ(first.m_y, y);
    // Earlier updates may have queued sprites of their own, so the queue is emptied to count this
    // one call alone.
    drawQueue.discard();
    body->Draw();
    int drawn = 0;
    // The barrier may have swept neighbours of the first bullet too, so the expected number is
    // counted from the ring and not fixed at 7.
    for (const auto& bullet : body->m_ring) drawn += !bullet->m_swept && bullet->m_state == 0 ? 1 : 0;
    EXPECT_EQ(drawQueue.count(), drawn) << "swept ring bullets are not drawn, the body never";
}

TEST_F(Mercury, EndsOnceEveryRingBulletIsGoneAndTakesThemAlong) {
    CMercuryPoison* body = fire(240, 100, kPi / 2, 3, false, 2);
    bool gone[3] = {false, false, false};
    // Swapping in tracked bullets makes their destruction visible through the flags.
    for (int i = 0; i < 3; ++i) body->m_ring[std::size_t(i)] = std::make_unique<TrackedTama>(240, 94, &gone[i]);
    body->Update();
    body->m_ring[0]->m_state = 1;
    body->m_ring[1]->m_state = 1;
    // Two of three have ended, and the body must carry on until the last one is gone as well.
    body->Update();
    EXPECT_EQ(body->m_state, 0) << "one ring bullet still lives";
    body->m_ring[2]->m_state = 1;
    body->Update();
    EXPECT_EQ(body->m_state, 1);
    // Ending only sets the state; the table update is what frees the slot, and the ring goes with
    // the body.
    UpdateBulletTable();
    EXPECT_EQ(occupiedSlots(), 0);
    EXPECT_TRUE(gone[0] && gone[1] && gone[2]);
}

TEST_F(Mercury, ARingThatFliesOffTheFieldEndsTheBody) {
    CMercuryPoison* body = fire(240, 100, kPi / 2 + 0.3, 6, false, 4);
    int frames = 0;
    // The limit turns a ring that never leaves the field into a failed check, not an endless loop.
    while (body->m_state == 0 && frames < 2000) {
        body->Update();
        ++frames;
    }
    EXPECT_EQ(body->m_state, 1);
    EXPECT_LT(frames, 2000);
}

TEST_F(Mercury, WithoutRingBulletsItEndsAtOnce) {
    CMercuryPoison* body = fire(240, 100, kPi / 2, 0, false, 2);
    // With no ring bullets at all, none is alive on the very first update, so the body ends there.
    body->Update();
    EXPECT_EQ(body->m_state, 1);
}

TEST_F(Mercury, StageStartDestroysTheRingWithTheBody) {
    CMercuryPoison* body = fire(240, 100, kPi / 2, 2, false, 2);
    bool gone[2] = {false, false};
    for (int i = 0; i < 2; ++i) body->m_ring[std::size_t(i)] = std::make_unique<TrackedTama>(240, 94, &gone[i]);
    // No bullet has ended here, so this shows that clearing the table destroys a ring that is
    // still flying.
    ClearObjectTables();
    EXPECT_TRUE(gone[0] && gone[1]);
}

TEST_F(Mercury, SpawnedIntoANearlyFullTableTheWholeRingStillFlies) {
    // Leaves a single slot free. The body takes it, and its 14 ring bullets need none.
    fillBulletTable(1);
    CMercuryPoison* body = fire(240, 100, kPi / 2, 14, true, 2);
    EXPECT_EQ(body->m_slot, kBulletSlots - 1);
    for (int i = 0; i < 30; ++i) body->Update();
    for (const auto& bullet : body->m_ring) EXPECT_EQ(bullet->m_state, 0);
    // A distance above 30 shows that the ring was really carried outwards and not just left alive
    // at the spawn point.
    EXPECT_GT(std::hypot(body->m_ring[0]->m_x - 240, body->m_ring[0]->CentreY() - 100), 30);
    auto* late = new CMercuryPoison(240, 100, kPi / 2, 14, true, 2);
    EXPECT_EQ(AddBullet(late), -1) << "the full table refuses the next one, ring and all";
}

}  // namespace
}  // namespace objectstest
