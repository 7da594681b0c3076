// A fight with the swordswoman recorded by the game itself: from the title
// through the practice start of her stage, a sweeping route until every life
// is lost, the replay saved through the real menus, then played back by the
// verifier, which must reach the same world, the slow-motion frames of her
// QuickDraw included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/frontend_game_folder.h"
#include "persist/replay.h"
#include "support/test_support.h"

namespace {

using namespace frontend_test;

constexpr int kHerLine = 3;       // the practice list's line of her stage (STAGE 04)
constexpr int kRoutePasses = 1300;
constexpr int kPromptBy = 3000;   // every life is lost and the save prompt waits well before this

Config recordingConfig() {
    Config settings = DefaultConfig();
    settings.lastDifficulty = 3;  // Lunatic: bullets enough on her line for QuickDraws
    settings.frameSkip = 9;       // a drawn pass in ten: the fight must not depend on drawing
    std::memcpy(settings.playerName.data(), "Tester", 6);
    return settings;
}

// Title, PRACTICE (EXTRA is locked and skipped), Lunatic, her stage's line; a sweeping
// route; then no input while the lives run out; then the save: "はい", slot 01, END.
InputScript recordAndSave() {
    InputScript script;
    script.skipToTitle().press(kDown).press(kZ).hold(0, 4).press(kZ).hold(0, 4);
    for (int i = 0; i < kHerLine; ++i) script.press(kDown);
    script.press(kZ);
    const std::pair<int, unsigned> laps[] = {{90, kZ | kLeft}, {25, kZ | kUp},   {170, kZ | kRight}, {25, kZ | kUp},
                                             {170, kZ | kLeft}, {50, kZ | kDown}, {80, kZ | kRight},  {10, kZ | kDown}};
    const int routeStart = script.passes();
    while (script.passes() - routeStart < kRoutePasses)
        for (const auto& [passes, mask] : laps) script.hold(mask, passes);
    script.hold(0, kPromptBy - script.passes());
    script.press(kZ).hold(0, 4);  // "はい": the slot chooser on slot 01
    script.press(kZ).hold(0, 4);  // slot 01: the name entry, on END with the remembered name
    script.press(kZ).hold(0, 10); // END: saved
    return script;
}

TEST(ZenkiraReplay, APracticeFightOnHerStageIsSavedAndVerifies) {
    GameFolder folder({"img", "wav", "font", "stage"});
    const Config settings = recordingConfig();
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    folder.writeFile("config.ini", bytes);
    folder.writeProgress({kHerLine, kHerLine, kHerLine, kHerLine});  // her stage open in practice, Extra still locked

    const InputScript script = recordAndSave();
    const Report run = folder.run(script, script.passes());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.field("lives"), -1) << "the run ended by losing every life";
    const std::string saved = folder.readFile("replay/01.rep");
    ASSERT_GE(saved.size(), sizeof(ReplayTrailer)) << "no replay saved; the run ended in mode " << run.field("mode");
    ReplayTrailer trailer;
    std::memcpy(&trailer, saved.data() + saved.size() - sizeof trailer, sizeof trailer);
    EXPECT_EQ(trailer.difficulty, 3);
    EXPECT_EQ(trailer.practiceStage, kHerLine);
    EXPECT_EQ(trailer.stageCount, 1);
    EXPECT_STREQ(trailer.name, "Tester");

    const auto verified = testsupport::runGame("--frames 200000 --verify-replay '" +
                                               (folder.path() / "replay/01.rep").string() + "' --data '" +
                                               folder.path().string() + "'");
    const Report playback{verified.exitCode, verified.out, verified.err};
    ASSERT_EQ(playback.exitCode, 0) << playback.json << playback.err;
    EXPECT_EQ(playback.field("stage"), kHerLine);
    EXPECT_EQ(playback.field("score"), trailer.totalScore);
    EXPECT_EQ(playback.field("cleanedCells"), run.field("cleanedCells")) << "the same ground swept";
    EXPECT_EQ(playback.field("lives"), -1);
    // Stage play records every pass, the world advances in every fifth pass of slow
    // motion: her QuickDraw's slowed passes are in the recording and were played back.
    EXPECT_GT(playback.field("replayFrames"), playback.field("playerAge") + 30) << playback.json;
}

}  // namespace
