// Reflecting bullets against a stand-in for the swordswoman: her cut shatters
// them (or does whatever her state says), a plain beam of hers shatters them,
// her advancing beam bounces them, and a bounced bullet ignores that
// reflector until another one touches it. The list empties at stage start.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/hansya.h"
#include "platform/random.h"
#include "weapons_fixture.h"

namespace objectstest {
namespace {

// The fixture reflector: an enemy that answers the reflector questions from
// fields the test sets.
class FakeSwordswoman : public CEnemy, public Reflector {
public:
    const CGameObject& ReflectorBody() const override { return *this; }
    int ContactRadius() const override { return slashRadius; }
    const CLaser* CurrentLaser() const override { return beam; }
    void Update() override {}

    // Reach of her cut around the path of her last move; 0 means no cut is active.
    int slashRadius = 0;
    // Not owned: the laser belongs to the bullet table, so ClearObjectTables leaves this pointer
    // invalid.
    CLaser* beam = nullptr;
};

// Keeps the player in a corner, away from the bullets, and fixes the seed so that random scatter
// repeats from run to run.
class Reflecting : public WeaponsTest {
protected:
    Reflecting() {
        putPlayerCentre(20, 20);
        platform::seedRand(77);
    }
    FakeSwordswoman* placeSwordswoman(int x, int y) {
        AddEnemy(new FakeSwordswoman(), x, y, "");
        // Takes the last enemy by count, which finds the new one only while the enemy table has no
        // gaps. The table owns her.
        auto* her = static_cast<FakeSwordswoman*>(enemyTable[std::size_t(EnemyCount() - 1)].get());
        // Walls must not shorten a dash, or the cut's path would not be the one the test
        // describes.
        her->m_mapCollision = false;
        return her;
    }
    // Her centre goes from (x0, yc) to (x1, yc) in one move: the cut's path.
    static void dash(FakeSwordswoman& her, double x0, double x1, double yc) {
        her.m_x = x0;
        her.m_y = yc + her.m_height / 2;
        // The cut is tested against this whole move, not against where she ends up, so dash has to
        // come before the bullet's Update.
        her.Move(x1 - x0, 0);
    }
    // Takes the bullet's centre, while m_y holds its bottom edge. The bullet table owns the
    // result.
    CHansya* fire(double x, double yc, double vx, double vy, int kind = TamaWedge) {
        auto* bullet = new CHansya(x, yc, vx, vy, nullptr, kind);
        EXPECT_GE(AddBullet(bullet), 0);
        return bullet;
    }
    // A full-grown beam of hers pointing right from (x, y).
    CLaser* beam(double x, double y, LaserBehavior behavior) {
        auto* laser = new CLaser(nullptr, x, y, 80, 200, 0, 0, 500, true, 0, 255, 0, behavior, 0);
        AddBullet(laser);
        laser->Update();
        return laser;
    }
};

struct ShatterCase {
    int difficulty, shards;
};

// Difficulties 0 to 3 give 3 to 6 shards and difficulty 4 gives 5. She ends at x 40, 200 pixels
// from the bullet, so the hit can come only from her path, which passes 40 away, within the radius
// of 45.
TEST_F(Reflecting, HerCutShattersBulletsOnItsPath) {
    const ShatterCase cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 5}};
    for (const ShatterCase& c : cases) {
        state_.difficulty = c.difficulty;
        // This also empties reflectorList, so she must be entered in it again after every clear.
        ClearObjectTables();
        putPlayerCentre(20, 20);
        FakeSwordswoman* her = placeSwordswoman(440, 212);
        reflectorList[0] = her;
        her->m_state = HansyaShatter;
        her->slashRadius = 45;
        dash(*her, 440, 40, 200);
        CHansya* bullet = fire(240, 240, 0.5, 0);  // 40 below the middle of her path
        bullet->Update();
        EXPECT_EQ(bullet->m_state, 1) << "difficulty " << c.difficulty;
        const std::vector<CTama*> shards = bulletsBut(bullet);
        ASSERT_EQ(int(shards.size()), c.shards) << "difficulty " << c.difficulty;
        for (CTama* shard : shards) {
            EXPECT_STREQ(shard->GetAnim().wanted(), "red");
            EXPECT_EQ(shard->GetAnim().set(), &animSet(TamaWedge)) << "shards keep the bullet's kind";
            // Shards fly at speed 1, whatever the bullet had; this one moved at 0.5.
            EXPECT_NEAR(std::hypot(shard->m_vx, shard->m_vy), 1, 1e-12);
            EXPECT_DOUBLE_EQ(shard->m_x, bullet->m_x);
            EXPECT_DOUBLE_EQ(shard->CentreY(), bullet->CentreY());
            EXPECT_EQ(shard->GetAnim().angle(), 0) << "an unturned bullet gives unturned shards";
        }
    }
}

TEST_F(Reflecting, ATurnedBulletGivesShardsTheirDirections) {
    FakeSwordswoman* her = placeSwordswoman(440, 212);
    reflectorList[0] = her;
    her->m_state = HansyaShatter;
    her->slashRadius = 45;
    dash(*her, 440, 40, 200);
    CHansya* bullet = fire(240, 200, 0, 0.5);
    bullet->SetAnimFull("orange", 1.0, 1, false);
    EXPECT_TRUE(bullet->m_faceMotion);
    bullet->Update();
    const std::vector<CTama*> shards = bulletsBut(bullet);
    ASSERT_EQ(shards.size(), 4u);
    for (CTama* shard : shards) {
        const double heading = std::atan2(shard->m_vy, shard->m_vx);
        // Compares the angles modulo a full turn, so 3/2 pi and -1/2 pi count as equal.
        EXPECT_NEAR(std::remainder(shard->GetAnim().angle() - heading, 2 * kPi), 0, 1e-12);
    }
}

struct CutCase {
    const char* name;
    int radius;
    int state;
    double bulletY;  // her path runs along y 200
    bool shatters;
};

// The cut measures to the bullet's centre without adding the bullet's size: 44.9 from the path
// shatters and 45.1 does not. A zero radius or another state leaves the bullet alone even on the
// path itself.
TEST_F(Reflecting, OnlyAnActiveCutInTheShatteringStateShatters) {
    const CutCase cases[] = {
        {"inside the radius", 45, HansyaShatter, 244.9, true},
        {"just outside the radius", 45, HansyaShatter, 245.1, false},
        {"no radius", 0, HansyaShatter, 200, false},
        {"another state", 45, 0, 200, false},
    };
    for (const CutCase& c : cases) {
        ClearObjectTables();
        putPlayerCentre(20, 20);
        FakeSwordswoman* her = placeSwordswoman(440, 212);
        reflectorList[0] = her;
        her->m_state = c.state;
        her->slashRadius = c.radius;
        dash(*her, 440, 40, 200);
        // The tiny speed matters: a motionless bullet without a behaviour would be dead from the
        // start and look shattered.
        CHansya* bullet = fire(240, c.bulletY, 0, 0.0001);
        bullet->Update();
        EXPECT_EQ(bullet->m_state == 1, c.shatters) << c.name;
        // The shattered bullet keeps its slot until the table is updated, so four shards make five
        // occupied slots.
        EXPECT_EQ(occupiedSlots(), c.shatters ? 1 + 4 : 1) << c.name;
    }
}

// The beam's behaviour decides the outcome here: none shatters, AdvanceLaser bounces. The bullet
// is 30 below the beam's axis in both halves.
TEST_F(Reflecting, HerPlainBeamShattersAndHerAdvancingBeamBounces) {
    FakeSwordswoman* her = placeSwordswoman(100, 300);
    reflectorList[0] = her;
    her->beam = beam(100, 200, nullptr);
    CHansya* shattered = fire(200, 230, 0, 0.5, TamaSmall);  // inside the wide shape only
    shattered->Update();
    EXPECT_EQ(shattered->m_state, 1);

    // The clear destroys her, her beam and the bullet, so the second half must build new ones and
    // not use the old pointers.
    ClearObjectTables();
    putPlayerCentre(20, 20);
    her = placeSwordswoman(100, 300);
    reflectorList[0] = her;
    her->beam = beam(100, 200, AdvanceLaser);
    CHansya* bounced = fire(200, 230, 0, 0.5, TamaSmall);
    // Gives the bullet a behaviour and an acceleration, so the checks below can show that the
    // bounce removes both; otherwise they would bend its new course.
    bounced->m_behavior = [](CTama&) {};
    bounced->m_ax = 0.1;
    bounced->Update();
    EXPECT_EQ(bounced->m_state, 0);
    // The bounce sets the speed to 5, no matter that the bullet came in at 0.5.
    EXPECT_NEAR(std::hypot(bounced->m_vx, bounced->m_vy), 5, 1e-12);
    const double heading = std::atan2(bounced->m_vy, bounced->m_vx);
    EXPECT_LE(std::fabs(heading - her->beam->GetAngle()), kPi / 8) << "along the beam, scattered by pi/8 at most";
    EXPECT_EQ(bounced->m_ax, 0);
    EXPECT_EQ(bounced->m_maxVx, 1024);
    EXPECT_EQ(bounced->m_minVx, -1);
    EXPECT_EQ(bounced->m_behavior, nullptr);
    EXPECT_STREQ(bounced->GetAnim().wanted(), "gray");
    EXPECT_EQ(bounced->m_lastReflector, her);
    // The two slots are the beam and the bullet.
    EXPECT_EQ(occupiedSlots(), 2) << "a bounce makes no shards";
}

// Without this memory a bullet still inside the beam would be bounced again on the next update.
// m_lastReflector holds one reflector, so a touch by the other one still works.
TEST_F(Reflecting, ABouncedBulletIgnoresThatReflectorUntilAnotherTouchesIt) {
    FakeSwordswoman* her = placeSwordswoman(100, 300);
    FakeSwordswoman* double_ = placeSwordswoman(300, 460);
    reflectorList[0] = her;
    reflectorList[1] = double_;
    her->beam = beam(100, 200, AdvanceLaser);
    CHansya* bullet = fire(150, 210, 0, 0.0001);
    bullet->Update();
    ASSERT_EQ(bullet->m_lastReflector, her);
    // Back into her beam: she no longer counts, even with a shattering cut.
    her->m_state = HansyaShatter;
    her->slashRadius = 45;
    dash(*her, 150, 160, 210);
    bullet->m_x = 150;
    bullet->m_y = 210 + bullet->m_height / 2;
    // Stops the bullet so that Update leaves it inside the beam. Zero speed does not kill it here,
    // because that check belongs to construction.
    bullet->m_vx = bullet->m_vy = 0;
    bullet->Update();
    EXPECT_EQ(bullet->m_state, 0);
    // Her double's plain beam does count.
    double_->beam = beam(100, 210, nullptr);
    bullet->Update();
    EXPECT_EQ(bullet->m_state, 1);
}

// The list is read in order. In the second half both beams cover the bullet at (200, 200), but the
// first entry's bounce settles it.
TEST_F(Reflecting, EmptyEntriesAreSkippedAndTheFirstTouchDecides) {
    FakeSwordswoman* her = placeSwordswoman(100, 300);
    FakeSwordswoman* other = placeSwordswoman(300, 460);
    reflectorList[0] = nullptr;
    reflectorList[1] = other;
    other->beam = beam(100, 200, nullptr);
    CHansya* first = fire(200, 200, 0, 0.0001);
    first->Update();
    EXPECT_EQ(first->m_state, 1) << "the second entry acts when the first is empty";

    reflectorList[0] = her;
    her->beam = beam(100, 200, AdvanceLaser);
    CHansya* second = fire(200, 200, 0, 0.0001);
    second->Update();
    EXPECT_EQ(second->m_state, 0) << "bounced by the first entry, so the second's beam did not shatter it";
    EXPECT_EQ(second->m_lastReflector, her);
}

// A bounce takes its direction from the beam. With none, the bullet keeps its velocity and she is
// not remembered, so she can still act on it later.
TEST_F(Reflecting, ABounceWithoutABeamDoesNothing) {
    FakeSwordswoman* her = placeSwordswoman(440, 212);
    reflectorList[0] = her;
    her->m_state = HansyaBounce;
    her->slashRadius = 45;
    dash(*her, 440, 40, 200);
    CHansya* bullet = fire(240, 200, 0, 0.5);
    bullet->Update();
    EXPECT_EQ(bullet->m_state, 0);
    EXPECT_DOUBLE_EQ(bullet->m_vy, 0.5);
    EXPECT_EQ(bullet->m_lastReflector, nullptr);
}

TEST_F(Reflecting, WithoutReflectorsItIsAPlainBullet) {
    CHansya* bullet = fire(240, 200, 1, 2, TamaSmall);
    for (int i = 0; i < 10; ++i) bullet->Update();
    // Ten updates at (1, 2) move the centre from (240, 200) to (250, 220).
    EXPECT_DOUBLE_EQ(bullet->m_x, 250);
    EXPECT_DOUBLE_EQ(bullet->CentreY(), 220);
    EXPECT_EQ(bullet->m_kind, TamaSmall);
}

// The list holds plain pointers to enemies the enemy table owns, so it must be emptied along with
// that table or later bullets would read destroyed objects.
TEST_F(Reflecting, StageStartEmptiesTheReflectorList) {
    reflectorList[0] = placeSwordswoman(100, 100);
    reflectorList[1] = placeSwordswoman(200, 100);
    ClearObjectTables();
    EXPECT_EQ(reflectorList[0], nullptr);
    EXPECT_EQ(reflectorList[1], nullptr);
}

}  // namespace
}  // namespace objectstest
