// Pelune's stage in the game binary, headless (nothing is drawn): chosen from the
// practice list at Extra (the witch breaks in), played with a sweeping route,
// twice, to the same state.
#include <gtest/gtest.h>

#include "frontend/frontend_game_folder.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::Report;

constexpr unsigned kZ = frontend_test::kZ, kDown = frontend_test::kDown, kUp = frontend_test::kUp;
constexpr unsigned kLeft = frontend_test::kLeft, kRight = frontend_test::kRight;
constexpr int kStagePlay = 1, kBossEntrance = 5;

TEST(PeluneHeadless, ExtraPracticeOnHerStagePlaysTheSameTwice) {
    GameFolder folder;
    // Every difficulty played through, Extra to its third stage, the peaceful roll
    // once: the Extra entry and her stage are on the practice list.
    folder.writeProgress({7, 7, 7, 7, 3, 1});
    folder.writeConfig(4);
    InputScript script;
    // PRACTICE (EXTRA is open, so two steps down), Extra, the list, STAGE 03, then her stage title.
    script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 3);
    script.press(kZ).press(kDown).press(kDown).press(kZ).hold(0, 160);
    for (int lap = 0; lap < 4; ++lap)
        script.hold(kZ | kLeft, 90).hold(kZ | kUp, 25).hold(kZ | kRight, 170).hold(kZ | kDown, 25);
    const Report first = folder.run(script, script.passes());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.field("stage"), 2);
    EXPECT_EQ(first.field("difficulty"), 4);
    const long long mode = first.field("mode");
    EXPECT_TRUE(mode == kStagePlay || mode == kBossEntrance) << mode;
    EXPECT_EQ(first.field("enemies"), 8) << "six fuzzballs on Extra, Pelune and the witch";
    EXPECT_GT(first.field("bullets"), 0);
    EXPECT_GT(first.field("playerAge"), 1000);

    const Report second = folder.run(script, script.passes());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto hashOf = [](const Report& report) {
        const auto at = report.json.find("\"stateHash\": \"");
        return at == std::string::npos ? std::string("(none)") : report.json.substr(at + 14, 16);
    };
    EXPECT_NE(hashOf(first), "(none)");
    EXPECT_EQ(hashOf(first), hashOf(second));
}

}  // namespace
