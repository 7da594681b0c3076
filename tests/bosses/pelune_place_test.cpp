// Pelune's placement: how many dolls she gets from the stage text and the
// difficulty, where the dolls start, their orbits and the order of their
// draws, and the sight doll's looks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "objects/random_helpers.h"
#include "pelune_fixture.h"
#include "platform/random.h"

namespace bosstest {
namespace {

// One row of the count table: the stage text handed to the placement, the difficulty (0 to 4) and
// the count expected after the limits are applied.
struct CountCase {
    std::string text;
    int difficulty;
    int dolls;
};
// googletest prints the parameter through this when a case fails. The expected count is left out
// because the failed comparison shows it anyway.
std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << "\"" << c.text << "\" on difficulty " << c.difficulty;
}

// Joins the fixture, which supplies state_ and placePelune, with the table's parameter. Each row
// runs as its own test on a fresh fixture.
class DollCount : public PeluneTest, public ::testing::WithParamInterface<CountCase> {};

// The sum is limited last, after the share is added: "9" on difficulty 3 makes 9 + 3 = 12 and ends
// at 10, "0" on difficulty 0 makes -2 and ends at 1.
TEST_P(DollCount, IsTheTextsNumberPlusTheDifficultysShareWithinOneToTen) {
    const CountCase c = GetParam();
    // Must be set before the placement, because the count is checked straight after it with no
    // update in between.
    state_.difficulty = c.difficulty;
    const CPelune* pelune = placePelune(360, 300, c.text);
    EXPECT_EQ(pelune->m_dollCount, c.dolls);
}

// A text without a number still gets the share: "" on difficulty 3 is 0 + 3 = 3. The two overlong
// numbers are paired with shares that pull the sum back towards zero, -2 for the positive one and
// +3 for the negative one.
INSTANTIATE_TEST_SUITE_P(
    TextAndDifficulty, DollCount,
    ::testing::Values(
        // Her stage's "3" on each difficulty: -2, 0, +1, +3, +1.
        CountCase{"3", 0, 1}, CountCase{"3", 1, 3}, CountCase{"3", 2, 4}, CountCase{"3", 3, 6}, CountCase{"3", 4, 4},
        // At least one doll, at most ten.
        CountCase{"0", 0, 1}, CountCase{"9", 3, 10}, CountCase{"-5", 1, 1}, CountCase{"12", 1, 10},
        // The number is read as the standard conversion reads it; no number is 0.
        CountCase{" 7dolls", 1, 7}, CountCase{"+4", 2, 5}, CountCase{"", 3, 3}, CountCase{"dolls", 1, 1},
        // A number too long for an int saturates instead of wrapping round to few dolls.
        CountCase{"99999999999999999999", 0, 10}, CountCase{"-99999999999999999999", 3, 1}));

TEST_F(PeluneTest, PlacementSetsHerLookCellAndPattern) {
    CPelune* pelune = placePelune(360, 300);
    EXPECT_EQ(pelune->m_x, 360);
    EXPECT_EQ(pelune->m_y, 300);
    EXPECT_EQ(pelune->m_width, 50);
    EXPECT_EQ(pelune->m_height, 75);
    EXPECT_EQ(pelune->m_shadowIndex, 1);
    EXPECT_TRUE(pelune->m_canHit) << "her body grazes and hits";
    EXPECT_TRUE(pelune->m_clampToField);
    EXPECT_EQ(pelune->m_state, PeluneChoose);
    EXPECT_EQ(pelune->m_stateTimer, 100);
    EXPECT_EQ(pelune->m_walkTimer, 0);
    EXPECT_EQ(pelune->m_prevCol, 1);
    EXPECT_EQ(pelune->m_prevRow, 1);
    EXPECT_EQ(pelune->GetAnim().set(), &animSet(kPeluneSheet));
    EXPECT_EQ(pelune->GetAnim().layer(), LayerCharacters);
    EXPECT_EQ(pelune->GetAnim().depth(), 0);
    EXPECT_STREQ(pelune->GetAnim().wanted(), "FrontWalk3");
}

// Column and row are judged separately, and 240 itself still belongs to cell 0, where a plain
// division by 240 would already give 1.
TEST_F(PeluneTest, PreviousCellCountsOnlyBeyond240) {
    const CPelune* left = placePelune(240, 240);
    EXPECT_EQ(left->m_prevCol, 0);
    EXPECT_EQ(left->m_prevRow, 0);
    const CPelune* right = placePelune(250, 100);
    EXPECT_EQ(right->m_prevCol, 1);
    EXPECT_EQ(right->m_prevRow, 0);
}

TEST_F(PeluneTest, DollsStartAtHerUpperBodyCirclingHerFromRadiusZero) {
    state_.difficulty = 3;  // six dolls
    CPelune* pelune = placePelune(360, 300);
    ASSERT_EQ(pelune->m_dollCount, 6);
    for (int i = 0; i < pelune->m_dollCount; ++i) {
        const CDoll& doll = pelune->m_dolls[std::size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(doll.m_owner, pelune);
        EXPECT_EQ(doll.m_dollIndex, i);
        EXPECT_EQ(doll.m_state, DollOrbitOwner);
        EXPECT_EQ(doll.m_age, 0);
        EXPECT_EQ(doll.m_stateTimer, 0);
        // Her centre is 263; a third of her height up, then half a doll down.
        EXPECT_EQ(doll.m_x, 360);
        // Her y is at her feet, so the centre is 300 - 37 = 263, with 75 / 2 cut to a whole
        // number. The doll's y is at its foot too, hence the half doll added: 250 puts its centre
        // at 238, which is 263 - 25.
        EXPECT_EQ(doll.m_y, 263 - 25 + 12);
        EXPECT_EQ(doll.m_width, 24);
        EXPECT_EQ(doll.m_height, 24);
        EXPECT_FALSE(doll.m_canHit) << "a doll never touches the player";
        EXPECT_FALSE(doll.m_clampToField);
        EXPECT_FALSE(doll.m_mapCollision);
        EXPECT_FALSE(doll.m_showMarker);
        EXPECT_EQ(doll.m_shadowIndex, 2);
        EXPECT_EQ(doll.GetAnim().set(), &animSet(kDollSheet));
        EXPECT_EQ(doll.GetAnim().layer(), LayerCharacters);
        EXPECT_EQ(doll.GetAnim().depth(), 37) << "half her height: sorted with her feet";
        EXPECT_EQ(doll.GetAnim().lift(), 0);
        EXPECT_EQ(doll.GetAnim().blendMode(), 0);
        EXPECT_STREQ(doll.GetAnim().wanted(), "Right");
        // The full radius is already drawn here, although the doll still stands at her own x with
        // age 0.
        EXPECT_GE(doll.m_orbitRadius, 60);
        EXPECT_LE(doll.m_orbitRadius, 75);
    }
    // Unused dolls are never set up.
    EXPECT_EQ(pelune->m_dolls[6].m_owner, nullptr);
    // Six dolls fill indexes 0 to 5, so index 6 is the first one left alone; it keeps a width of
    // 32 instead of the 24 that placement gives.
    EXPECT_EQ(pelune->m_dolls[6].m_width, 32);
}

TEST_F(PeluneTest, SightDollIsHalfSeenOnTheGroundLayerWithoutShadow) {
    const CPelune* pelune = placePelune();
    const CDoll& sight = pelune->m_sightDoll;
    EXPECT_EQ(sight.m_dollIndex, kSightDollIndex);
    EXPECT_EQ(sight.m_owner, pelune);
    EXPECT_EQ(sight.GetAnim().layer(), LayerGround);
    EXPECT_EQ(sight.GetAnim().depth(), 0);
    EXPECT_EQ(sight.m_shadowIndex, 0);
    EXPECT_EQ(sight.GetAnim().blendMode(), int(AnimBlend::Alpha));
    EXPECT_EQ(sight.GetAnim().blendParam(), 128);
    EXPECT_FALSE(sight.m_canHit);
    EXPECT_FALSE(pelune->SightDollActive()) << "out only once she has run on her stage";
}

// Replays the draws by hand from a seed, then seeds the same again and lets the placement make
// them. Any draw added, dropped or moved shifts the later values and fails the comparison.
TEST_F(PeluneTest, EachDollDrawsItsOrbitInOrderThenTheSightDollDoes) {
    state_.difficulty = 1;  // three dolls
    platform::seedRand(777);
    struct Orbit {
        int radius;
        int angle;
        double speed;
    };
    std::vector<Orbit> expected;
    // Three dolls and, as the fourth round, the sight doll.
    for (int doll = 0; doll < 4; ++doll) {
        const int radius = RandInt(16) + 60;
        const int angle = RandInt(100);
        // Each draw has its own statement because C++ does not fix the order in which the operands
        // of one expression are evaluated. With a = 9 and a negative sense the speed is -(0.0225 +
        // 0.05) = -0.0725.
        const int a = RandInt(10);
        const double sense = RandInt(2) ? 1 : -1;
        expected.push_back({radius, angle, sense * (a / 400.0 + 0.05)});
    }
    // The number that follows the sixteen orbit draws, kept to show later that the placement
    // stopped exactly there.
    const int afterwards = RandInt(1000000);
    platform::seedRand(777);
    CPelune* pelune = placePelune();
    for (int i = 0; i < 4; ++i) {
        const CDoll& doll = i < 3 ? pelune->m_dolls[std::size_t(i)] : pelune->m_sightDoll;
        SCOPED_TRACE(i);
        EXPECT_EQ(doll.m_orbitRadius, expected[std::size_t(i)].radius);
        EXPECT_EQ(doll.m_orbitAngle, expected[std::size_t(i)].angle);
        EXPECT_DOUBLE_EQ(doll.m_orbitSpeed, expected[std::size_t(i)].speed);
    }
    EXPECT_EQ(RandInt(1000000), afterwards) << "placement draws nothing else";
}

// Rolls one doll's orbit again and again. The steps 0 to 9 give magnitudes from 0.05 to 0.0725,
// and the fixed seed makes every run see the same rolls.
TEST_F(PeluneTest, OrbitSpeedsSpanBothSensesFromFiveHundredthsUp) {
    platform::seedRand(31);
    CPelune* pelune = placePelune();
    CDoll& doll = pelune->m_dolls[0];
    bool clockwise = false, counter = false;
    for (int i = 0; i < 400; ++i) {
        doll.RandomizeOrbit();
        const double magnitude = std::fabs(doll.m_orbitSpeed);
        // The tiny margin absorbs floating-point rounding at the ends of the range.
        EXPECT_GE(magnitude, 0.05 - 1e-12);
        EXPECT_LE(magnitude, 0.05 + 9 / 400.0 + 1e-12);
        // Equal to its own floor means that the angle starts as a whole number.
        EXPECT_EQ(doll.m_orbitAngle, std::floor(doll.m_orbitAngle));
        EXPECT_LT(doll.m_orbitAngle, 100);
        // The flags only ever turn on, so one roll in each sense is enough for the checks after
        // the loop.
        clockwise |= doll.m_orbitSpeed > 0;
        counter |= doll.m_orbitSpeed < 0;
    }
    EXPECT_TRUE(clockwise);
    EXPECT_TRUE(counter);
}

}  // namespace
}  // namespace bosstest
