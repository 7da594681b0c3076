// The swordswoman's QuickDraw: the walk to an edge at the player's height,
// the choice between the dash and the sword by the bullets on that line, the
// stance under slow motion, the dash to the mirrored x in one step, the cut
// with its line that shatters reflecting bullets on her path, two dashes per
// attack, and the garden's bushes cut by a dash.
#include <gtest/gtest.h>

#include <vector>

#include "app/sound.h"
#include "objects/items.h"
#include "objects/random_helpers.h"
#include "platform/random.h"
#include "zenkira_fixture.h"

namespace bosstest {
namespace {

class QuickDrawTest : public ZenkiraTest {
protected:
    // World frames (bullets, then enemies), each ending its collision pass.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) fullFrame();
    }
    // Frames until her state changes (at most `limit`); the frames it took.
    static int framesUntilStateLeaves(const CZenkiraBase& boss, int state, int limit) {
        int n = 0;
        while (boss.m_state == state && n < limit) {
            fullFrame();
            ++n;
        }
        return n;
    }
    // Standing reflecting bullets along a line at centre height y, from x0 in steps.
    static std::vector<CHansya*> rowOfBullets(double y, double x0, double step, int count) {
        std::vector<CHansya*> row;
        for (int i = 0; i < count; ++i) row.push_back(standingHansya(x0 + step * i, y));
        return row;
    }
    static std::vector<int> slotsOf(const std::vector<CHansya*>& bullets) {
        std::vector<int> slots;
        for (const CHansya* bullet : bullets) slots.push_back(bullet->m_slot);
        return slots;
    }
    // The reflecting bullet registered in the slot is still there and alive (shards are plain bullets).
    static bool hansyaAlive(int slot) {
        const auto* bullet = dynamic_cast<const CHansya*>(bulletTable[std::size_t(slot)].get());
        return bullet && bullet->m_state == 0;
    }
    // Her at the right edge on the player's line, in the stance's first frame.
    CZenkira* readyToDraw(double x = 438) {
        CZenkira* boss = placeZenkira(int(x), 300);
        boss->m_y = player->CentreY() + 48;
        startState(*boss, ZenkiraQuickDraw);
        return boss;
    }
};

// --- The walk to the edge ---

TEST_F(QuickDrawTest, SheWaitsThenWalksToTheNearerEdgeAtThePlayersHeight) {
    struct Case {
        int x;
        double edge;
    };
    // The edges are where her 84-pixel cell reaches the field's sides.
    for (const Case c : {Case{360, 438}, Case{240, 438}, Case{239, 42}, Case{100, 42}}) {
        SCOPED_TRACE(c.x);
        ClearObjectTables();
        CZenkira* boss = placeZenkira(c.x, 420);
        startState(*boss, ZenkiraToEdge);
        frames(59);
        EXPECT_EQ(boss->m_x, c.x) << "she stands for 59 frames";
        fullFrame();
        EXPECT_EQ(boss->m_targetX, c.edge);
        EXPECT_EQ(boss->m_targetY, player->CentreY());
        EXPECT_NEAR(std::hypot(boss->m_vx, boss->m_vy), 4, 1e-9);
        const double a = std::atan2(boss->m_targetY - (420 - 48), c.edge - c.x);
        EXPECT_NEAR(std::atan2(boss->m_vy, boss->m_vx), a, 1e-9) << "her centre heads for the player's line";
        framesUntilStateLeaves(*boss, ZenkiraToEdge, 200);
        EXPECT_NEAR(boss->CentreY(), player->CentreY(), 4) << "she arrived on the player's line";
        EXPECT_NEAR(boss->m_x, c.edge, 4);
    }
}

TEST_F(QuickDrawTest, MoreThanFifteenBulletsOnThePlayersLineBringTheDrawUnderSlowMotion) {
    struct Case {
        int onTheLine;     // live bullets within 50 pixels of the line
        int justOutside;   // bullets exactly 50 away (not counted)
        int dead;          // dead bullets on the line (not counted)
        bool quickDraw;
    };
    const Case cases[] = {{16, 0, 0, true}, {15, 5, 5, false}, {15, 0, 0, false}, {30, 0, 0, true}, {0, 40, 0, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.onTheLine << " " << c.justOutside << " " << c.dead);
        ClearObjectTables();
        SlowMotionOff();
        CZenkira* boss = placeZenkira(400, int(player->CentreY()) + 48);
        const double line = player->CentreY();
        rowOfBullets(line + 49, 20, 20, c.onTheLine);
        rowOfBullets(line - 50, 20, 20, c.justOutside);
        for (CHansya* bullet : rowOfBullets(line, 20, 20, c.dead)) bullet->m_state = 1;
        startState(*boss, ZenkiraToEdge);
        boss->m_stateTimer = 60;  // the walk is set up; she stands 40 pixels from the edge
        boss->m_targetX = 440;
        boss->m_targetY = line;
        boss->m_vx = 4;
        boss->m_x = 440;
        platform::seedRand(31);
        const int swordDraw = RandInt(2);
        platform::seedRand(31);
        boss->Update();
        drawQueue.discard();
        EXPECT_EQ(boss->m_vx, 0);
        EXPECT_EQ(boss->m_dirName, "Left") << "at the right edge she turns to the field";
        if (c.quickDraw) {
            EXPECT_EQ(boss->m_state, ZenkiraQuickDraw);
            EXPECT_TRUE(state_.slowMotion);
        } else {
            EXPECT_EQ(boss->m_state, swordDraw != 0 ? ZenkiraSeedLine : ZenkiraSwordFan);
            EXPECT_FALSE(state_.slowMotion);
        }
    }
}

TEST_F(QuickDrawTest, AWalkThatTakesTooLongIsGivenUp) {
    CZenkira* boss = placeZenkira(300, 300);
    // A wall between her and the right edge.
    for (int row = 0; row < 30; ++row) setCell(22, row, CellWall);
    startState(*boss, ZenkiraToEdge);
    const int n = framesUntilStateLeaves(*boss, ZenkiraToEdge, 400);
    EXPECT_EQ(n, 121);
    EXPECT_EQ(boss->m_state, ZenkiraWander);
    EXPECT_LT(boss->m_x, 352) << "the wall held her";
}

// --- The stance and the dash ---

TEST_F(QuickDrawTest, TheStanceFacesTheFieldThenTheEntranceThenTheDashToTheMirroredX) {
    struct Case {
        double from, to;
        bool mirrored;
    };
    for (const Case c : {Case{438, 42, false}, Case{42, 438, true}, Case{300, 180, false}}) {
        SCOPED_TRACE(c.from);
        ClearObjectTables();
        state_.bossEntering = nullptr;
        CZenkira* boss = readyToDraw(c.from);
        SlowMotionOn();
        fullFrame();
        EXPECT_EQ(animName(*boss), "LeftQuickDraw");
        EXPECT_EQ(boss->GetAnim().flip(), c.mirrored) << "she faces across the field";
        EXPECT_FALSE(boss->m_mapCollision);
        frames(8);
        EXPECT_TRUE(state_.slowMotion) << "slow motion lasts nine frames of the stance";
        EXPECT_EQ(state_.bossEntering, nullptr);
        fullFrame();
        EXPECT_FALSE(state_.slowMotion);
        EXPECT_EQ(state_.bossEntering, boss) << "the entrance freeze comes before the dash";
        state_.bossEntering = nullptr;
        EXPECT_EQ(boss->m_x, c.from);
        fullFrame();
        EXPECT_EQ(boss->m_state, ZenkiraCut);
        EXPECT_EQ(boss->m_x, c.to) << "one step to the mirrored x";
        EXPECT_EQ(boss->m_prevX, c.from) << "her last movement is the whole dash";
        EXPECT_TRUE(soundRequested(SeDash));
    }
}

struct ShardCase {
    int difficulty;
    int shards;
};

void PrintTo(const ShardCase& c, std::ostream* out) {
    *out << "difficulty " << c.difficulty << ", shards " << c.shards;
}

class QuickDrawShatters : public QuickDrawTest, public ::testing::WithParamInterface<ShardCase> {};

TEST_P(QuickDrawShatters, ReflectingBulletsOnHerPathShatterIntoRedShards) {
    const ShardCase c = GetParam();
    state_.difficulty = c.difficulty;
    CZenkira* boss = readyToDraw(438);
    const double line = boss->CentreY();
    // Six on her path (two near where she stops), two well off it.
    std::vector<int> onPath = slotsOf(rowOfBullets(line + 10, 80, 60, 6));
    onPath.push_back(standingHansya(30, line - 40)->m_slot);  // within her 45-pixel cut where she ends
    const std::vector<int> offPath = slotsOf(rowOfBullets(line - 100, 100, 200, 2));
    frames(11);  // the stance and the dash
    ASSERT_EQ(boss->m_state, ZenkiraCut);
    frames(4);
    for (int slot : onPath) EXPECT_FALSE(hansyaAlive(slot)) << slot;
    for (int slot : offPath) EXPECT_TRUE(hansyaAlive(slot)) << "off her path it stays";
    EXPECT_EQ(countLook(TamaSmall, "red"), int(onPath.size()) * c.shards);
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, QuickDrawShatters,
                         ::testing::Values(ShardCase{0, 3}, ShardCase{1, 4}, ShardCase{2, 5}, ShardCase{3, 6},
                                           ShardCase{4, 5}));

TEST_F(QuickDrawTest, PlainBulletsAreNotShatteredByTheDraw) {
    CZenkira* boss = readyToDraw(438);
    auto* plain = new CTama(240, boss->CentreY(), 0, 0, [](CTama&) {}, TamaSmall);
    AddBullet(plain);
    frames(16);
    EXPECT_EQ(plain->m_state, 0);
    EXPECT_EQ(countLook(TamaSmall, "red"), 0);
}

struct LineCase {
    double vx, vy;
    double angle;
    int length;
};

TEST_F(QuickDrawTest, TheCutLeavesALineBackAlongTheDashAsLongAsTheDash) {
    const LineCase cases[] = {{-400, 0, 0, 400}, {400, 0, kPi, 400}, {0, 300.7, -kPi / 2, 300}, {0, -250, kPi / 2, 250}};
    for (const LineCase c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << " " << c.vy);
        ClearObjectTables();
        CZenkira* boss = placeZenkira(240, 300);
        startState(*boss, ZenkiraCut);
        boss->m_vx = c.vx;
        boss->m_vy = c.vy;
        boss->Update();
        drawQueue.discard();
        const std::vector<CLaser*> found = lasers();
        ASSERT_EQ(found.size(), 1u);
        CLaser& line = *found[0];
        EXPECT_EQ(boss->m_slashLaser, &line) << "the QuickDraw's line reflects";
        EXPECT_NEAR(line.GetAngle(), c.angle, 1e-12);
        EXPECT_EQ(line.m_x, 240);
        EXPECT_EQ(line.m_y, boss->CentreY());
        EXPECT_EQ(line.m_width, 5);
        EXPECT_TRUE(line.m_fromOrigin);
        EXPECT_EQ(line.m_value, c.length);
        EXPECT_EQ(line.m_colorR + line.m_colorG + line.m_colorB, 3 * 255);
        EXPECT_EQ(boss->m_vx, 0);
        EXPECT_EQ(boss->m_vy, 0);
        EXPECT_EQ(boss->m_slashRadius, 45);
        EXPECT_EQ(boss->m_hitRadius, 30);
        line.Update();
        drawQueue.discard();
        EXPECT_EQ(line.m_height, c.length) << "full length from its first update";
        EXPECT_EQ(line.m_laserBehavior, nullptr);
    }
}

TEST_F(QuickDrawTest, TheLineOfTheDashBackInIsNotHerReflector) {
    CZenkira* boss = placeZenkira(240, 300);
    startState(*boss, ZenkiraCutAfterReturn);
    boss->m_vx = -300;
    boss->Update();
    drawQueue.discard();
    EXPECT_EQ(lasers().size(), 1u);
    EXPECT_EQ(boss->m_slashLaser, nullptr);
}

TEST_F(QuickDrawTest, TheCutPosesAtFiveFramesAndTwoDrawsEndTheAttack) {
    CZenkira* boss = placeZenkira(240, 300);
    startState(*boss, ZenkiraCut);
    boss->m_vx = -200;
    for (int t = 1; t <= 59; ++t) {
        fullFrame();
        EXPECT_FALSE(boss->m_clampToField) << t;
        EXPECT_EQ(boss->m_slashRadius, t < 5 ? 45 : 0) << t;
        EXPECT_EQ(boss->m_hitRadius, t < 5 ? 30 : 5) << t;
        if (t >= 5) {
            EXPECT_EQ(animName(*boss), "FrontQuickDrawLast") << t;
        }
    }
    fullFrame();
    EXPECT_EQ(boss->m_state, ZenkiraToEdge) << "after the first dash she walks to an edge again";
    EXPECT_TRUE(boss->m_clampToField);
    EXPECT_TRUE(boss->m_mapCollision);
    EXPECT_EQ(boss->m_dashCount, 1);

    startState(*boss, ZenkiraCut);
    boss->m_vx = 200;
    for (int t = 1; t < 60; ++t) EXPECT_EQ(boss->ZenkiraAI(), ZenkiraFrameDone);
    EXPECT_EQ(boss->ZenkiraAI(), ZenkiraDashesDone) << "two dashes: the attack is over";
    EXPECT_EQ(boss->m_state, ZenkiraWander);
}

TEST_F(QuickDrawTest, ACutEndingInAWallLeavesHerFreeOfWalls) {
    CZenkira* boss = placeZenkira(240, 300);
    for (int column = 0; column < 30; ++column) setCell(column, 18, CellWall);
    startState(*boss, ZenkiraCut);
    boss->m_vx = -1;
    boss->m_stateTimer = 59;
    boss->Update();
    drawQueue.discard();
    EXPECT_FALSE(boss->m_mapCollision);
    EXPECT_TRUE(boss->m_clampToField);
}

// --- The bushes ---

TEST_F(QuickDrawTest, ADashThroughABushCutsItAndItsGroundBecomesDirt) {
    placeZenkira();
    // The bushes stand on wall cells, as in the garden's stage file.
    for (int row = 3; row <= 5; ++row)
        for (int column = 15; column <= 19; ++column) setCell(column, row, CellWall);
    stageMap->prepare(1, 3);
    const int floor = state_.cleanableCells;
    struct Case {
        int x, y;
        double vx, vy;
        bool cut;
    };
    const Case cases[] = {
        {100, 50, 300, 0, true},    // across its row
        {100, 96, 300, 0, false},   // just below its foot line
        {100, 48, 300, 0, false},   // just above its top
        {241, 400, 0, -300, true},  // down its columns
        {320, 400, 0, -300, false}, // just beside them
        {280, 70, 0, 0, false},     // standing on it cuts nothing
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        ResetBushes(3);
        EXPECT_EQ(BushCut(0, c.x, c.y, c.vx, c.vy), c.cut);
        EXPECT_EQ(bushes[0].intact, !c.cut);
    }
    for (int row = 3; row <= 5; ++row)
        for (int column = 15; column <= 19; ++column) EXPECT_EQ(stageMap->cell(column, row), CellDirty);
    EXPECT_EQ(stageMap->cell(14, 4), CellDirty);
    EXPECT_EQ(stageMap->cell(20, 4), CellDirty);
    EXPECT_EQ(state_.cleanableCells, floor + 15) << "its fifteen cells now count";
    ResetBushes(3);
    bushes[0].intact = false;
    EXPECT_FALSE(BushCut(0, 100, 50, 300, 0)) << "a cut bush is not cut again";
}

TEST_F(QuickDrawTest, CuttingTheThirdBushDropsAnExtraLifeWhereItStood) {
    CZenkira* boss = placeZenkira(440, 300);
    player->m_age = 500;
    // Her first dash cuts the middle bush; a later one the top bush, the last cut the bottom one.
    const struct {
        double y;
        int bush;
        bool lifeDropped;
    } dashes[] = {{230, 1, false}, {80, 0, false}, {370, 2, true}};
    for (const auto& dash : dashes) {
        startState(*boss, ZenkiraCut);
        boss->m_y = dash.y + 48;
        boss->m_vx = -400;
        boss->Update();
        drawQueue.discard();
        EXPECT_FALSE(bushes[std::size_t(dash.bush)].intact);
        EXPECT_EQ(bushes[std::size_t(dash.bush)].cutFrame, 500);
        std::vector<CTama*> items;
        for (auto& slot : bulletTable)
            if (slot && slot->m_behavior == ItemBehavior) items.push_back(slot.get());
        ASSERT_EQ(items.size(), dash.lifeDropped ? 1u : 0u);
        if (dash.lifeDropped) {
            EXPECT_EQ(items[0]->m_value, ItemExtraLife);
            EXPECT_EQ(items[0]->m_x, 312);
            EXPECT_EQ(items[0]->CentreY(), 384);
        }
    }
}

TEST_F(QuickDrawTest, ACutBushBlinksForFortyFrames) {
    placeZenkira();
    player->m_age = 1000;
    BushCut(1, 100, 230, 300, 0);
    std::vector<int> shown;
    for (int since = 0; since < 48; ++since) {
        drawQueue.discard();
        QueueBushes(1000 + since);
        shown.push_back(drawQueue.count() - 2);  // the two standing bushes are always there
    }
    drawQueue.discard();
    for (int since = 0; since < 48; ++since)
        EXPECT_EQ(shown[std::size_t(since)], since < 40 && since % 8 < 4 ? 1 : 0) << since;
}

}  // namespace
}  // namespace bosstest
