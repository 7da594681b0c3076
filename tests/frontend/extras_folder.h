// Game folders for headless runs of the extras screen: a score file in any
// state, the way from start-up to the screen, and screenshots on the way.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frontend_game_folder.h"
#include "persist/score_file.h"
#include "screenshot.h"

namespace frontend_test {

// The score file a test starts from.
struct Scores {
    std::array<int, 6> progress{};        // Easy .. Extra, the peaceful staff roll
    std::array<int, 5> finalFlags{};
    std::array<int, 6> records{};         // special records
    std::array<int, 5> specialBest{};     // best score of each special stage
};

// Progress that opens the first n rewards, for the counts the tests use.
inline Scores scoresOpening(int unlockCount) {
    Scores scores;
    switch (unlockCount) {
        case 1: break;
        case 5: scores.progress = {7, 0, 0, 0, 1, 0}; break;
        case 9: scores.progress = {7, 0, 0, 4, 6, 1}; break;
        case 11:
            scores.progress = {7, 7, 7, 7, 7, 1};
            scores.records = {95, 92, 5432, 2147483647 - 3723, 88, 12345};
            break;
        default: ADD_FAILURE() << "no prepared progress for " << unlockCount;
    }
    scores.finalFlags = {1, 1, 1, 1, 1};
    return scores;
}

inline void writeScores(const GameFolder& folder, const Scores& scores) {
    ScoreFile data;
    for (std::size_t i = 0; i < 6; ++i) data.stageProgress[i] = scores.progress[i];
    for (std::size_t i = 0; i < 5; ++i) data.finalStageFlags[i] = std::uint8_t(scores.finalFlags[i]);
    for (std::size_t i = 0; i < 6; ++i) data.specialRecords[i] = scores.records[i];
    for (std::size_t i = 0; i < 5; ++i) {
        data.specialBest[i].score = scores.specialBest[i];
        data.specialBest[i].stage = int(i);
    }
    const std::vector<std::uint8_t> bytes = score_file::serializeScoreFile(data);
    folder.writeFile("global.dat", std::string(bytes.begin(), bytes.end()));
}

inline ScoreFile scoresOnDisk(const GameFolder& folder) {
    const std::string bytes = folder.readFile("global.dat");
    return score_file::parseScoreFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).data;
}

// From start-up to the extras screen: OMAKE is three steps up from START.
// The screen's first frame is the pass after the returned script.
inline InputScript toExtras() {
    InputScript script;
    script.skipToTitle().press(kUp).press(kUp).press(kUp).hold(kZ, 1);
    return script;
}

// Runs with screenshots after the given passes, saved in the folder as "<name>.bmp".
inline Report runWithScreenshots(const GameFolder& folder, const InputScript& script, int frames,
                                 const std::vector<std::pair<int, std::string>>& shots) {
    folder.writeFile("script.txt", script.text());
    std::string arguments = "--headless --report --frames " + std::to_string(frames);
    for (const auto& [pass, name] : shots)
        arguments += " --screenshot " + std::to_string(pass) + ":'" + (folder.path() / (name + ".bmp")).string() + "'";
    arguments += " --input '" + (folder.path() / "script.txt").string() + "' --data '" + folder.path().string() + "'";
    const testsupport::RunResult result = testsupport::runGame(arguments);
    return {result.exitCode, result.out, result.err};
}

inline Screenshot shotOf(const GameFolder& folder, const std::string& name) {
    return Screenshot(folder.path() / (name + ".bmp"));
}

}  // namespace frontend_test
