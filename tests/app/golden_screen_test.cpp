// Golden screens of the whole program: a scripted headless run from the
// opening into the first stage at Lunatic, with screenshots of the title, of
// stage play (ground, fuzzballs, their bullets, Tomeri, the side panel) and of
// the pause menu over its captured backdrop, each reduced to a hash of the
// saved file. The hashes come from the fully drawn run of the renderer before
// its loops were tuned, re-taken when the content changed (the maker's notice,
// the side panel's captions, the witch on the first stage, the art pass that gave
// the bullets white-hot cores over darker grounds, the first stage's fuzzballs
// and circles set by difficulty); the pictures must
// stay the same however the run is drawn. A deliberate change (new content in
// data/, a new screen layout) prints the new hash to put here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/frontend_game_folder.h"

namespace {

using frontend_test::GameFolder;
using frontend_test::InputScript;
using frontend_test::kC, frontend_test::kLeft, frontend_test::kUp, frontend_test::kZ;

std::uint64_t fileHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(value));
    return text;
}

struct Shot {
    int pass;
    const char* name;
    std::uint64_t hash;
};

// Title, START, Lunatic (remembered in config.ini), Z through the opening
// talk, then a sweep to the upper left while the fuzzballs shoot; C pauses.
InputScript lunaticRun() {
    InputScript script;
    script.skipToTitle().hold(0, 70).press(kZ).hold(0, 30).press(kZ);
    for (int i = 0; i < 30; ++i) script.press(kZ).hold(0, 8);
    script.hold(kZ | kLeft, 120).hold(kZ | kUp, 150).hold(0, 40).press(kC).hold(0, 200);
    return script;
}

const std::vector<Shot> kShots = {
    {100, "title", 0xc28497a177585a0full},
    {700, "stage_play", 0x2806fb540cc47f08ull},
    {760, "pause_menu", 0x81d6888582aabb3aull},
};

// Runs the scripted game once with every screenshot and returns the files.
std::vector<std::string> takeShots(const GameFolder& folder, const std::string& extraOptions) {
    const InputScript script = lunaticRun();
    folder.writeFile("script.txt", script.text());
    std::string shots;
    for (const Shot& shot : kShots)
        shots += " --screenshot " + std::to_string(shot.pass) + ":'" + (folder.path() / shot.name).string() + ".bmp'";
    const auto run = testsupport::runGame("--headless --report --frames " + std::to_string(script.passes()) +
                                          shots + extraOptions + " --input '" + (folder.path() / "script.txt").string() +
                                          "' --data '" + folder.path().string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> files;
    for (const Shot& shot : kShots) files.push_back(folder.readFile(std::string(shot.name) + ".bmp"));
    return files;
}

TEST(GoldenScreen, TitleStagePlayAndPauseMenuLookAsTheyDid) {
    GameFolder folder({"img", "wav", "font", "stage"});
    folder.writeConfig(3);
    const std::vector<std::string> files = takeShots(folder, "");
    for (std::size_t i = 0; i < kShots.size(); ++i) {
        ASSERT_EQ(files[i].size(), 54u + 640u * 480u * 3u) << kShots[i].name;
        if (fileHash(files[i]) == kShots[i].hash) continue;
        const auto kept = std::filesystem::temp_directory_path() / ("golden_" + std::string(kShots[i].name) + ".bmp");
        testsupport::writeFile(kept, files[i]);
        ADD_FAILURE() << kShots[i].name << ": the picture changed; hash " << hex(fileHash(files[i])) << ", expected "
                      << hex(kShots[i].hash) << " (screenshot saved as " << kept.string() << ")";
    }
}

}  // namespace
