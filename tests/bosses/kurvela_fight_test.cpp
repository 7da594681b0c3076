// Kurvela's fight played headless by the game itself, from the start of her
// stage (the practice start through the real menus) while a scripted route
// sweeps the ground: at every difficulty it plays without a fatal error and
// with her bullets in the air, the same input gives the same world twice, and
// a fight lost, saved through the save prompt and checked by the replay
// verifier plays back to the same world.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/frontend_game_folder.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::Report;
using frontend_test::kDown, frontend_test::kLeft, frontend_test::kRight, frontend_test::kUp, frontend_test::kZ;

constexpr int kFightPasses = 2400;  // the menus, the stage title and about 2150 passes of play
constexpr int kHerStage = 5;

// The shipped content and stages, practice open on every difficulty (Extra
// included), the difficulty given remembered and a name for the replay.
class FightFolder : public GameFolder {
public:
    explicit FightFolder(int difficulty) : GameFolder({"img", "wav", "font", "stage"}) {
        writeProgress({7, 7, 7, 7, 7, 1});
        Config settings = DefaultConfig();
        settings.lastDifficulty = static_cast<std::int8_t>(difficulty);
        std::memcpy(settings.playerName.data(), "Tester", 6);
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        writeFile("config.ini", bytes);
    }
    Report verify(const std::string& replay) const {
        const auto result = testsupport::runGame("--frames 100000 --verify-replay '" + (path() / replay).string() +
                                                 "' --data '" + path().string() + "'");
        return {result.exitCode, result.out, result.err};
    }
};

// Title, PRACTICE (below START and EXTRA), the remembered difficulty, stage 6.
InputScript toHerStage() {
    InputScript script;
    script.skipToTitle().press(kDown).press(kDown).press(kZ).hold(0, 3);
    script.press(kZ).hold(0, 3);  // the stage list opens on stage 1
    for (int line = 0; line < kHerStage; ++line) script.press(kDown);
    script.press(kZ);
    return script;
}

// Up the flagstones, then back and forth across the field, working down.
InputScript& sweep(InputScript& script) {
    script.hold(kZ | kUp, 150);
    for (int lap = 0; lap < 6; ++lap)
        script.hold(kZ | kLeft, 100).hold(kZ | kDown, 20).hold(kZ | kRight, 200).hold(kZ | kDown, 20).hold(
            kZ | kLeft, 100);
    return script;
}

Report fight(int difficulty) {
    FightFolder folder(difficulty);
    InputScript script = toHerStage();
    sweep(script);
    return folder.run(script, kFightPasses);
}

class KurvelaFight : public ::testing::TestWithParam<int> {};

TEST_P(KurvelaFight, PlaysFromHerStageStartWithHerBulletsInTheAir) {
    const Report report = fight(GetParam());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.field("stage"), kHerStage);
    EXPECT_EQ(report.field("difficulty"), GetParam());
    EXPECT_GE(report.field("playerAge"), 1000) << "play never started";
    EXPECT_GT(report.field("bullets"), 20);
    EXPECT_GE(report.field("enemies"), 1);
}

INSTANTIATE_TEST_SUITE_P(EasyToExtra, KurvelaFight, ::testing::Values(0, 1, 2, 3, 4));

TEST(KurvelaFightTwice, TheSameInputGivesTheSameWorld) {
    const Report first = fight(4);
    const Report second = fight(4);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(first.json.find("stateHash"), std::string::npos);
    EXPECT_EQ(first.json, second.json);
}

// A Lunatic fight: the route, then standing still until her bullets take the
// last life; the game-over leads to the save prompt ("はい", slot 01, the
// remembered name).
TEST(KurvelaReplay, ASavedFightPlaysBackToTheSameWorld) {
    FightFolder folder(3);
    InputScript script = toHerStage();
    script.hold(kZ | kUp, 150).hold(kZ | kLeft, 100).hold(kZ | kRight, 200);
    script.hold(0, 3000);                      // no life survives this long on Lunatic
    script.press(kZ).hold(0, 4);               // the save prompt: yes
    script.press(kZ).hold(0, 4);               // slot 01
    script.press(kZ).hold(0, 4);               // the name entry, on END
    const Report live = folder.run(script, script.passes());
    ASSERT_EQ(live.exitCode, 0) << live.err;
    ASSERT_EQ(live.field("lives"), -1) << "the fight was not lost";
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "replay/01.rep")) << live.json;

    const Report verified = folder.verify("replay/01.rep");
    EXPECT_EQ(verified.exitCode, 0) << verified.json << verified.err;
    EXPECT_EQ(verified.field("recordedScore"), live.field("score"));
    EXPECT_EQ(verified.field("stage"), kHerStage);  // (the live run's menus have moved on from it)
    for (const char* field : {"difficulty", "score", "playerAge", "cleanedCells", "pointItems", "gauge", "bullets",
                              "enemies", "lives"})
        EXPECT_EQ(verified.field(field), live.field(field)) << field;
}

}  // namespace
