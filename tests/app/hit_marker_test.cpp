// The hit-area marker: off unless the player turns it on in the options; when
// on, a small mark sits on Tomeri's hit point above the bullets; and shown or
// not, the world plays exactly the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "persist/settings.h"
#include "frontend/frontend_game_folder.h"
#include "frontend/screenshot.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::Report;
using frontend_test::Screenshot;
using frontend_test::kDown, frontend_test::kLeft, frontend_test::kUp, frontend_test::kZ;

constexpr std::uint32_t kMarkCentre = 0xFFFFFA;  // the white dot of img/hitmark.png
constexpr std::uint32_t kMarkRing = 0xFF3C50;    // its red ring
constexpr int kNormal = 1;

// Title to the options; on the hit-mark line (Up twice from the first line:
// Exit, then the line above it) Decide when asked, then Exit; START at Normal,
// Z through the opening talk, then a walk left while the fuzzballs shoot.
InputScript runVisitingTheOptions(bool turnMarkerOn) {
    InputScript script;
    script.skipToTitle().press(kUp).press(kUp).press(kZ);  // OPTION
    script.press(kUp).press(kUp);
    if (turnMarkerOn) script.press(kZ);
    else script.hold(0, 2);
    script.press(kDown).press(kZ).hold(0, 20);  // Exit, back on the title at OPTION
    script.press(kDown).press(kDown).press(kZ).hold(0, 30).press(kZ);  // START, Normal
    for (int i = 0; i < 30; ++i) script.press(kZ).hold(0, 8);
    script.hold(kLeft, 90).hold(0, 31);
    return script;
}

struct MarkedRun {
    Report report;
    Screenshot shot;
    std::string settingsFile;  // settings.ini as the run left it
};

MarkedRun play(bool turnMarkerOn) {
    GameFolder folder;
    folder.writeConfig(kNormal);
    const InputScript script = runVisitingTheOptions(turnMarkerOn);
    folder.writeFile("script.txt", script.text());
    // The screenshot is taken at the last pass, the report a pass later.
    const std::string last = std::to_string(script.passes());
    const auto run = testsupport::runGame("--headless --report --draw-every-pass --frames " +
                                          std::to_string(script.passes() + 1) +
                                          " --screenshot " + last + ":'" + (folder.path() / "end.bmp").string() +
                                          "' --input '" + (folder.path() / "script.txt").string() + "' --data '" +
                                          folder.path().string() + "'");
    return {{run.exitCode, run.out, run.err}, Screenshot(folder.path() / "end.bmp"),
            testsupport::readFile(folder.path() / "settings.ini")};
}

TEST(HitMarker, IsOffUnlessTheSettingsFileTurnsItOn) {
    struct Case {
        const char* text;
        bool shown;
    } cases[] = {
        {"", false},
        {"language=en\n", false},
        {"hit_area_marker=1\n", true},
        {"hit_area_marker=0\n", false},
        {"hit_area_marker=yes please\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSettings(c.text).hitAreaMarker, c.shown) << c.text;
    Settings on;
    on.hitAreaMarker = true;
    EXPECT_TRUE(ParseSettings(FormatSettings(on)).hitAreaMarker) << FormatSettings(on);
}

TEST(HitMarker, TurnedOnInTheOptionsItMarksTheHitPointAndChangesNothingInTheWorld) {
    const MarkedRun off = play(false);
    const MarkedRun on = play(true);
    ASSERT_EQ(off.report.exitCode, 0) << off.report.err;
    ASSERT_EQ(on.report.exitCode, 0) << on.report.err;
    ASSERT_TRUE(off.shot.valid() && on.shot.valid());
    ASSERT_EQ(on.report.field("mode"), 1) << "the run should be in stage play";

    // Bullets and enemies test themselves against her centre, 42 pixels above her feet.
    const int x = int(on.report.field("playerX"));
    const int y = int(std::floor(double(on.report.field("playerY")))) - 42;
    EXPECT_EQ(on.shot.at(x, y), kMarkCentre) << "no mark on the hit point at " << x << "," << y;
    EXPECT_GT(on.shot.count(kMarkRing, x - 6, y - 6, x + 7, y + 7), 8) << "the mark's ring is missing";
    EXPECT_EQ(off.shot.count(kMarkRing, x - 6, y - 6, x + 7, y + 7), 0) << "a mark shows though it is off";

    EXPECT_NE(on.settingsFile.find("hit_area_marker=1\n"), std::string::npos)
        << "turning the marker on was not remembered: " << on.settingsFile;

    // The marker is drawing only: the same input plays the same world.
    EXPECT_EQ(on.report.field("playerX"), off.report.field("playerX"));
    const auto hashOf = [](const Report& r) {
        const auto at = r.json.find("\"stateHash\": \"");
        return at == std::string::npos ? std::string() : r.json.substr(at + 14, 16);
    };
    EXPECT_FALSE(hashOf(on.report).empty());
    EXPECT_EQ(hashOf(on.report), hashOf(off.report)) << "showing the marker changed the simulation";
}

}  // namespace
