// The world never depends on drawing: the same replay and the same scripted
// run, played drawn (as a window draws), undrawn (as headless runs and the
// verifier play), kept for a late screenshot, and under frame skip 1 and 2,
// end in the same state, to the last bit of the simulation hash. Drawn and
// undrawn, the clock runs the same too: the live run records the very same
// replay bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/config.h"
#include "frontend/frontend_game_folder.h"
#include "frontend/run_folder.h"

namespace {

namespace fs = std::filesystem;
using frontend_test::InputScript;
using frontend_test::kC, frontend_test::kDown, frontend_test::kLeft, frontend_test::kRight, frontend_test::kUp,
    frontend_test::kX, frontend_test::kZ;

struct Variant {
    const char* name;
    int frameSkip;
    bool drawEveryPass;
    bool lateScreenshot;  // a screenshot after the last pass keeps every pass for later
};

const std::vector<Variant> kVariants = {
    {"undrawn", 0, false, false},
    {"drawn", 0, true, false},
    {"kept for a late screenshot", 0, false, true},
    {"frame skip 1, drawn", 1, true, false},
    {"frame skip 2, undrawn", 2, false, false},
    {"frame skip 2, drawn", 2, true, false},
};

// A game folder whose config.ini remembers the difficulty and the frame skip.
class VariantFolder : public frontend_test::GameFolder {
public:
    VariantFolder(const std::vector<std::string>& links, int frameSkip, signed char difficulty)
        : GameFolder(links) {
        Config settings = DefaultConfig();
        settings.frameSkip = static_cast<std::int8_t>(frameSkip);
        settings.lastDifficulty = difficulty;
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        writeFile("config.ini", bytes);
    }
    std::string run(const Variant& variant, const std::string& arguments, long long lastPass) const {
        std::string options = arguments + " --data '" + path().string() + "'";
        if (variant.drawEveryPass) options += " --draw-every-pass";
        if (variant.lateScreenshot)
            options += " --screenshot " + std::to_string(lastPass) + ":'" + (path() / "late.bmp").string() + "'";
        const auto result = testsupport::runGame(options);
        EXPECT_EQ(result.exitCode, 0) << variant.name << ": " << result.err;
        EXPECT_NE(result.out.find("\"stateHash\""), std::string::npos) << variant.name << ": " << result.out;
        return result.out;
    }
};

// The title's first demo, verified: playback of a recorded run.
TEST(UndrawnRun, AReplayPlaysBackTheSameDrawnUndrawnAndUnderFrameSkip) {
    std::string first;
    for (const Variant& variant : kVariants) {
        VariantFolder folder({"img", "wav", "font", "stage", "ogg"}, variant.frameSkip, 1);
        folder.writeFile("demo1.dat", testsupport::readFile(testsupport::dataDir() / "demo1.dat"));
        const std::string report =
            folder.run(variant, "--verify-replay '" + (folder.path() / "demo1.dat").string() + "'", 100000);
        EXPECT_NE(report.find("\"recordedScore\""), std::string::npos) << report;
        if (first.empty()) first = report;
        else EXPECT_EQ(report, first) << variant.name;
    }
}

// A live run through the menus: the opening talk, sweeping in every
// direction, the barrier, a pause and its resume; the fuzzballs shoot.
InputScript liveRun() {
    InputScript script;
    script.skipToTitle().hold(0, 20).press(kZ).hold(0, 30).press(kZ);
    for (int i = 0; i < 30; ++i) script.press(kZ).hold(0, 8);
    script.hold(kZ | kLeft, 100).hold(kZ | kUp, 120).hold(kZ | kRight, 150).press(kX).hold(kZ | kDown, 90);
    script.hold(0, 10).press(kC).hold(0, 20).press(kZ).hold(0, 10);  // pause, then 再開
    script.hold(kZ | kLeft | kUp, 200).hold(kZ | kRight, 200).hold(0, 100);
    return script;
}

TEST(UndrawnRun, AScriptedRunEndsTheSameDrawnUndrawnAndUnderFrameSkip) {
    const InputScript script = liveRun();
    std::string first;
    for (const Variant& variant : kVariants) {
        VariantFolder folder({"img", "wav", "font", "stage"}, variant.frameSkip, 2);
        folder.writeFile("script.txt", script.text());
        const std::string report =
            folder.run(variant,
                       "--headless --report --frames " + std::to_string(script.passes()) + " --input '" +
                           (folder.path() / "script.txt").string() + "'",
                       script.passes() - 1);
        EXPECT_NE(report.find("\"mode\": 1,"), std::string::npos) << "still in stage play: " << report;
        if (first.empty()) first = report;
        else EXPECT_EQ(report, first) << variant.name;
    }
}

// A run lost on a small stage and saved through the menus, drawn and undrawn:
// the saved replays, frame durations included, are the same bytes (but for
// the date of saving).
TEST(UndrawnRun, TheClockRunsTheSameDrawnOrNot) {
    InputScript script;
    script.skipToTitle().press(kZ).press(kZ).hold(0, 6000);  // Lunatic fuzzballs take every life
    script.press(kX).hold(0, 60);                            // decline the continue: the save prompt
    script.press(kZ).hold(0, 4).press(kZ).hold(0, 4).press(kZ).hold(0, 4);  // はい, slot 01, END
    std::vector<std::string> replays;
    for (const bool drawn : {false, true}) {
        frontend_test::RunFolder folder;
        folder.writeFile("script.txt", script.text());
        const auto run = testsupport::runGame("--headless --frames " + std::to_string(script.passes()) + " --input '" +
                                              (folder.path() / "script.txt").string() + "' --data '" +
                                              folder.path().string() + "'" + (drawn ? " --draw-every-pass" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string replay = folder.readFile("replay/01.rep");
        ASSERT_GT(replay.size(), 24u + 28u + 64u) << (drawn ? "drawn" : "undrawn") << ": no replay saved";
        replay.replace(replay.size() - 64 + 40, 8, 8, '\0');  // the trailer's date of saving
        replays.push_back(replay);
    }
    EXPECT_TRUE(replays[0] == replays[1]) << "the drawn run recorded other bytes";
}

}  // namespace
