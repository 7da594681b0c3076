// Kurvela's laser star: three stars in one attack, the shape of each (sixteen
// bent arms of red beams with a node on every joint, and a big centre node),
// beams born dead far outside the field, and the bursts of the nodes with
// their difficulty table, aimed in the first and third star and scattered in
// the second.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "app/sound.h"
#include "kurvela_fixture.h"
#include "objects/random_helpers.h"
#include "platform/random.h"

namespace bosstest {
namespace {

class KurvelaStar : public KurvelaTest {};

TEST_F(KurvelaStar, ThreeStarsFiftyFramesIntoEachPeriodThenHerWalk) {
    platform::seedRand(70);
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, 1);
    kurvela->m_x = 240;  // in the middle of the field, where no edge stops her drifts
    kurvela->m_y = 240 + 37;
    begin(*kurvela, KurvelaLaserStar);
    std::vector<int> starFrames, rounds;
    int updates = 0;
    double x = kurvela->m_x;
    while (kurvela->m_state == KurvelaLaserStar) {
        clearBullets();
        run(*kurvela, 1);
        ++updates;
        const int t = updates;  // the attack's clock after this update
        const auto lasers = allOf<CLaser>();
        if (!lasers.empty()) {
            starFrames.push_back(t);
            rounds.push_back(int(lasers.back()->m_value));
            EXPECT_EQ(kurvela->m_vx, 0);
            EXPECT_EQ(kurvela->m_vy, 0);
        }
        // She drifts from frame 220 and 440 until the next star, and stands otherwise.
        const int r = t % 220;
        const bool drifting = t >= 220 && t < 660 && r < 50;
        if (drifting) {
            EXPECT_NE(kurvela->m_x, x) << t;
        } else if (t < 660) {
            EXPECT_EQ(kurvela->m_x, x) << t;
        }
        x = kurvela->m_x;
        ASSERT_LT(updates, 1000);
    }
    EXPECT_EQ(starFrames, (std::vector<int>{50, 270, 490}));
    EXPECT_EQ(rounds, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(updates, 660);
    EXPECT_EQ(kurvela->m_state, KurvelaWalking);
    EXPECT_EQ(kurvela->m_stateTimer, 0);
}

// The beams of one star, computed from her centre as the attack describes them.
struct Beam {
    double x, y;
    int width, length;
    double angle;
    bool fromOrigin;
    bool node;
};

std::vector<Beam> expectedStar(double cx, double cy) {
    std::vector<Beam> beams;
    for (int k = 0; k < 16; ++k) {
        const double m = k * kPi / 8, s = k % 2 == 0 ? 1 : -1;
        const double a2 = m + s * kPi / 4, a3 = m + 5 * s * kPi / 8, a4 = m + s * kPi / 2;
        const double p1x = cx + 180 * std::cos(m), p1y = cy + 180 * std::sin(m);
        const double p2x = p1x + 150 * std::cos(a2), p2y = p1y + 150 * std::sin(a2);
        const double p3x = p2x + 300 * std::cos(a3), p3y = p2y + 300 * std::sin(a3);
        beams.push_back({cx, cy, 25, 180, m, true, false});
        beams.push_back({p1x, p1y, 25, 150, a2, true, false});
        beams.push_back({p2x, p2y, 25, 300, a3, true, false});
        beams.push_back({p3x, p3y, 25, 300, a4, true, false});
        beams.push_back({p1x, p1y, 35, 35, 0, false, true});
        beams.push_back({p2x, p2y, 35, 35, 0, false, true});
        beams.push_back({p3x, p3y, 35, 35, 0, false, true});
    }
    beams.push_back({cx, cy, 90, 90, 0, false, true});
    return beams;
}

// Whether a beam's far end lies more than its size outside the field.
bool farOutside(const Beam& beam) {
    const double ex = beam.x + (beam.fromOrigin ? beam.length * std::cos(beam.angle) : 0);
    const double ey = beam.y + (beam.fromOrigin ? beam.length * std::sin(beam.angle) : 0);
    const double size = std::max(beam.width, beam.length);
    return ex <= -size || ex >= 480 + size || ey <= -size || ey >= 480 + size;
}

class StarShape : public KurvelaStar, public ::testing::WithParamInterface<int> {};

TEST_P(StarShape, SixteenBentArmsOfRedBeamsWithNodesOnTheirJoints) {
    CKurvela* kurvela = placeKurvela();
    standAt(*kurvela, GetParam());
    begin(*kurvela, KurvelaLaserStar);
    kurvela->m_stateTimer = 49;
    run(*kurvela, 1);  // t = 50: the first star
    const std::vector<Beam> expected = expectedStar(kurvela->m_x, kurvela->CentreY());
    ASSERT_EQ(expected.size(), 113u);
    int born = 0, bornDead = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Beam& beam = expected[i];
        ASSERT_TRUE(bulletTable[i]) << i;
        const auto* laser = dynamic_cast<const CLaser*>(bulletTable[i].get());
        ASSERT_NE(laser, nullptr) << i;
        EXPECT_NEAR(laser->m_x, beam.x, 1e-9) << i;
        EXPECT_NEAR(laser->m_y, beam.y, 1e-9) << i;
        EXPECT_EQ(laser->m_width, beam.width) << i;
        EXPECT_EQ(laser->m_height, beam.length) << i;
        EXPECT_NEAR(laser->m_angle, beam.angle, 1e-12) << i;
        EXPECT_EQ(laser->m_fromOrigin, beam.fromOrigin) << i;
        EXPECT_EQ(laser->m_growFrames, 60) << i;
        EXPECT_EQ(laser->m_fullEnd, 60 + 50) << i;  // 50 frames at full strength
        EXPECT_EQ(laser->m_colorR, 255);
        EXPECT_EQ(laser->m_colorG, 0);
        EXPECT_EQ(laser->m_colorB, 0);
        EXPECT_EQ(laser->m_anchor, nullptr);
        EXPECT_EQ(laser->m_laserBehavior, beam.node ? kurvela::starNode : nullptr) << i;
        EXPECT_EQ(laser->m_value, 0) << i;
        EXPECT_EQ(laser->m_param, i == 112 ? 1 : 0) << i;
        // Every beam but the centre node is born dead when it ends far outside the field.
        const bool dead = i != 112 && farOutside(beam);
        EXPECT_EQ(laser->m_state, dead ? 1 : 0) << i;
        born += 1;
        bornDead += dead;
    }
    EXPECT_FALSE(bulletTable[113]);
    EXPECT_EQ(born, 113);
    if (GetParam() == 0) {
        EXPECT_GT(bornDead, 10) << "from the top edge many arms leave the field";
    }
    // The dead ones are gone at the next pass of the table.
    UpdateBulletTable();
    drawQueue.discard();
    EXPECT_EQ(int(allOf<CLaser>().size()), 113 - bornDead);
}

INSTANTIATE_TEST_SUITE_P(FromEachWaypoint, StarShape, ::testing::Values(0, 1, 2, 3));

struct BurstCase {
    int difficulty;
    int round;  // m_value of the node: odd is the scattered middle star
    int count;
};
std::ostream& operator<<(std::ostream& out, const BurstCase& c) {
    return out << "difficulty " << c.difficulty << " round " << c.round;
}

class NodeBurst : public KurvelaStar, public ::testing::WithParamInterface<BurstCase> {
protected:
    // A node at (x, y) of the given kind, updated until it bursts.
    CLaser* burstNode(double x, double y, int size, int centre) {
        auto* node = new CLaser(nullptr, x, y, size, size, 0, 60, 50, false, 255, 0, 0, kurvela::starNode, 0);
        node->m_value = GetParam().round;
        node->m_param = centre;
        AddBullet(node);
        for (int age = 0; age < 70; ++age) {
            node->Update();
            EXPECT_EQ(LiveBulletCount(), 1) << "burst before its frame, age " << age;
        }
        drawQueue.discard();
        soundStep();
        node->Update();  // age 70: ten frames after full width
        return node;
    }
    // The directions the node must choose, replayed from the generator.
    std::vector<double> expectedDirections(double aim) const {
        const BurstCase& c = GetParam();
        std::vector<double> directions;
        double b = aim;
        for (int i = 0; i < c.count; ++i) {
            if (c.round % 2 != 0) b += RandRealTo(2 * kPi);
            else b += 2 * kPi / c.count;
            directions.push_back(b);
        }
        return directions;
    }
};

TEST_P(NodeBurst, AJointFiresItsCountOfMiddleBullets) {
    state_.difficulty = GetParam().difficulty;
    const double aim = std::atan2(player->CentreY() - 150, player->m_x - 100);
    platform::seedRand(31);
    const std::vector<double> expected = expectedDirections(aim);
    platform::seedRand(31);
    burstNode(100, 150, 35, 0);
    const auto fired = bulletsOfKind(TamaMiddle);
    ASSERT_EQ(int(fired.size()), GetParam().count);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_NEAR(fired[i]->m_vx, 1.2 * std::cos(expected[i]), 1e-12) << i;
        EXPECT_NEAR(fired[i]->m_vy, 1.2 * std::sin(expected[i]), 1e-12) << i;
        EXPECT_DOUBLE_EQ(fired[i]->m_x, 100);
        EXPECT_DOUBLE_EQ(fired[i]->CentreY(), 150);
        EXPECT_EQ(fired[i]->m_behavior, nullptr);
    }
    EXPECT_FALSE(soundRequested(SeSpecialShot));
}

TEST_P(NodeBurst, TheCentreNodeFiresRingsOfSixteen) {
    state_.difficulty = GetParam().difficulty;
    const double aim = std::atan2(player->CentreY() - 200, player->m_x - 240);
    platform::seedRand(32);
    const std::vector<double> expected = expectedDirections(aim);
    platform::seedRand(32);
    burstNode(240, 200, 90, 1);
    EXPECT_TRUE(soundRequested(SeSpecialShot));
    const auto fired = bulletsOfKind(TamaMiddle);
    ASSERT_EQ(int(fired.size()), 16 * GetParam().count);
    for (std::size_t ring = 0; ring < expected.size(); ++ring) {
        const double b = expected[ring];
        for (int j = 0; j < 16; ++j) {
            const CTama& bullet = *fired[ring * 16 + std::size_t(j)];
            EXPECT_NEAR(bullet.m_x, 240 + 27 * std::cos(b + j * kPi / 8), 1e-9) << ring << "/" << j;
            EXPECT_NEAR(bullet.CentreY(), 200 + 27 * std::sin(b + j * kPi / 8), 1e-9) << ring << "/" << j;
            EXPECT_NEAR(bullet.m_vx, 1.2 * std::cos(b), 1e-12);
            EXPECT_NEAR(bullet.m_vy, 1.2 * std::sin(b), 1e-12);
            EXPECT_DOUBLE_EQ(bullet.GetAnim().scale(), j % 2 == 0 ? 1.01 : 1);
            EXPECT_EQ(bullet.m_offMargin, 50);
        }
    }
}

// (3, 5, 7, 9, 11) bullets, or half of that plus one in the odd (scattered) round.
INSTANTIATE_TEST_SUITE_P(ByDifficulty, NodeBurst,
                         ::testing::Values(BurstCase{0, 0, 3}, BurstCase{0, 1, 2}, BurstCase{1, 2, 5},
                                           BurstCase{1, 1, 3}, BurstCase{2, 0, 7}, BurstCase{2, 1, 4},
                                           BurstCase{3, 2, 9}, BurstCase{3, 1, 5}, BurstCase{4, 0, 11},
                                           BurstCase{4, 1, 6}));

TEST_F(KurvelaStar, ANodeBurstsOnlyOnce) {
    auto* node = new CLaser(nullptr, 100, 100, 35, 35, 0, 60, 50, false, 255, 0, 0, kurvela::starNode, 0);
    AddBullet(node);
    int bursts = 0, previous = 1;
    while (node->m_state == 0) {
        node->Update();
        drawQueue.discard();
        const int now = LiveBulletCount();
        bursts += now > previous;
        previous = now;
        ASSERT_LT(node->m_age, 500);
    }
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(node->m_age, 140);  // 60 growing, 50 full, 30 shrinking: gone with the star
}

}  // namespace
}  // namespace bosstest
