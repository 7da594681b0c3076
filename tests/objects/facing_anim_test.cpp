// Facing a sprite along a direction, and the leading number of a stage text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "objects/place_text.h"
#include "objects_fixture.h"

namespace objectstest {
namespace {

// Checks how a direction becomes an animation name plus a mirror flag, and how numbers are read
// from the start of a text. The facing tests use a bullet on the stack and read back the wanted
// name and flip. The text tests are plain functions without the fixture.
class FacingAnim : public ObjectsTest {};

// A direction with y growing downwards, the pose suffix, and the name and flip expected for them.
struct FacingCase {
    double dx, dy;
    const char* suffix;
    const char* name;
    bool mirrored;
};

TEST_F(FacingAnim, NamesTheSideAndMirrorsOnlyTheLeftFacingPoses) {
    const FacingCase cases[] = {
        {1, 0.2, "Walk", "RightWalk", false},   // mostly horizontal
        {-1, 0.2, "Walk", "LeftWalk", false},
        {0.2, 1, "Walk", "FrontWalk", false},   // mostly vertical
        {0.2, -1, "Walk", "BackWalk", false},
        {1, 1, "Walk", "FrontWalk", false},     // a tie counts as vertical
        {-1, -1, "Stop", "BackStop", false},
        {0, 0, "", "Front", false},             // no motion faces the viewer
        {0, -0.5, "", "Back", false},
        {2, 0, "", "Right", false},
        {1, 0, "K3", "LeftK3", true},           // the poses with K face left only
        {0, 0.0, "K1", "FrontK1", false},
        {-1, 0.1, "K7", "LeftK7", false},
        {0.1, -1, "K2", "BackK2", false},
        {1, 0.1, "Stop", "RightStop", false},
    };
    CTama bullet(100, 100, 1, 0, nullptr, TamaSmall);
    for (const FacingCase& c : cases) {
        bullet.SetFacingAnim(c.dx, c.dy, c.suffix);
        EXPECT_STREQ(bullet.GetAnim().wanted(), c.name) << c.dx << ", " << c.dy << " " << c.suffix;
        EXPECT_EQ(bullet.GetAnim().flip(), c.mirrored) << c.name;
    }
}

TEST_F(FacingAnim, ByVelocityUsesTheObjectsOwnMotion) {
    CTama bullet(100, 100, -3, 1, nullptr, TamaSmall);
    bullet.SetFacingAnimByVelocity();
    EXPECT_STREQ(bullet.GetAnim().wanted(), "Left");
    // The facing is worked out at the call, so a changed velocity needs another call: (0.5, 2) is
    // mostly downwards and gives Front.
    bullet.m_vx = 0.5;
    bullet.m_vy = 2;
    bullet.SetFacingAnimByVelocity("Walk");
    EXPECT_STREQ(bullet.GetAnim().wanted(), "FrontWalk");
}

// A sign must touch its digits, so "- 5" gives 0. Leading zeros stay decimal, and values beyond
// the int range stop at INT_MAX or INT_MIN.
TEST(LeadingInteger, ReadsTheNumberAtTheStartAsTheStandardConversionDoes) {
    const std::pair<const char*, int> cases[] = {
        {"2", 2},      {"13", 13},   {"-1", -1},        {"+7", 7},       {"  4x", 4},     {"\t9", 9},
        {"", 0},       {"x3", 0},    {"-", 0},          {"3 4", 3},      {"007", 7},      {"- 5", 0},
        {"2147483647", INT_MAX},     {"99999999999", INT_MAX},           {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInteger(text), value) << '"' << text << '"';
}

// An empty text stays empty, so callers need no length check first.
TEST(WithoutFirstCharacter, DropsOneCharacterAndToleratesAnEmptyText) {
    EXPECT_EQ(WithoutFirstCharacter("13"), "3");
    EXPECT_EQ(WithoutFirstCharacter("2"), "");
    EXPECT_EQ(WithoutFirstCharacter(""), "");
}

}  // namespace
}  // namespace objectstest
