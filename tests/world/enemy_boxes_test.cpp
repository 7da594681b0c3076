// Where an enemy's sprite cell is drawn, as the headless report lists it
// ("enemyBoxes"): the cell placed as the sheet draws it (bottom centre at the
// feet, raised by the lift), the source rectangle when one is shown, scaled
// about its middle; every enemy of the table in table order, with its class.
#include <gtest/gtest.h>

#include <string>

#include "app/report.h"
#include "objects/enemy.h"
#include "objects/kedama.h"
#include "objects/object_tables.h"
#include "world/state_probe.h"
#include "world_fixture.h"

namespace {

constexpr int kSheet = 27;  // the magician's slot: 50 x 75 cells

class EnemyBoxes : public worldtest::WorldTest {
protected:
    EnemyBoxes() { worldtest::setUpSheet(kSheet, 50, 75, {worldtest::row("Front", 0)}); }
    CEnemy& placed(double x, double y, double lift) {
        auto* enemy = new CEnemy();
        EXPECT_TRUE(AddEnemy(enemy, 0, 0, ""));
        enemy->GetAnim().bind(kSheet, LayerCharacters, 0);
        enemy->m_x = x;
        enemy->m_y = y;
        enemy->GetAnim().setLift(lift);
        return *enemy;
    }
};

struct BoxCase {
    const char* what;
    double x, y, lift, scale;
    int left, top, right, bottom;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.what; }

TEST_F(EnemyBoxes, TheCellLiesWhereTheSheetDrawsIt) {
    const BoxCase cases[] = {
        {"feet on whole pixels", 240, 120, 0, 1, 215, 45, 265, 120},
        {"fractions cut as drawn", 100.9, 200.7, 0, 1, 75, 125, 125, 200},
        {"raised by the bob", 240, 120, 5, 1, 215, 40, 265, 115},
        {"lowered by the bob", 240, 120, -4.5, 1, 215, 49, 265, 124},
        {"half above the field", 240, 30, 0, 1, 215, -45, 265, 30},
        {"scaled about its middle", 240, 120, 0, 2, 190, 8, 290, 158},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearObjectTables();
        CEnemy& enemy = placed(c.x, c.y, c.lift);
        enemy.GetAnim().setScale(c.scale);
        const SpriteBox box = DrawnCell(enemy);
        EXPECT_EQ(box.className, "CEnemy");
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.right, c.right);
        EXPECT_EQ(box.bottom, c.bottom);
    }
}

TEST_F(EnemyBoxes, AShownSourceRectangleIsTheCell) {
    CEnemy& enemy = placed(240, 300, 0);
    enemy.GetAnim().setSourceRect(0, 0, 20, 30);
    const SpriteBox box = DrawnCell(enemy);
    EXPECT_EQ(box.right - box.left, 20);
    EXPECT_EQ(box.bottom - box.top, 30);
    EXPECT_EQ(box.left, 230);
    EXPECT_EQ(box.bottom, 300);
}

TEST_F(EnemyBoxes, TheReportListsEveryEnemyInTableOrderWithItsClass) {
    EXPECT_NE(FormatReport({}).find("\"enemyBoxes\": []"), std::string::npos) << "no enemy, an empty list";
    placed(240, 120, 5);
    worldtest::setUpSheet(1, 32, 32, {worldtest::row("normal", 0)});
    ASSERT_TRUE(AddEnemy(new CKedama(), 100, 200, ""));
    const std::string report = FormatReport({});
    const std::string expected =
        "\"enemyBoxes\": [{\"class\": \"CEnemy\", \"left\": 215, \"top\": 40, \"right\": 265, \"bottom\": 115}, "
        "{\"class\": \"CKedama\", \"left\": 84, \"top\": 168, \"right\": 116, \"bottom\": 200}]";
    EXPECT_NE(report.find(expected), std::string::npos) << report;
    EXPECT_EQ(report.back(), '}') << "the report is still one JSON object";
}

}  // namespace
