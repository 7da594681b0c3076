// kesmaru_autopilot: plays the whole course at Easy from the title through
// the game's own code, clearing every stage, and writes the input script of
// the whole session (menus included); record_course.sh then feeds that script
// to the real game binary, whose saved replay is the course recording.
//
//   kesmaru_autopilot --config FOLDER
//       writes FOLDER/config.ini: Easy remembered, player name "AUTO"
//   kesmaru_autopilot --plan FOLDER --script FILE
//       plays the course in FOLDER (a game folder holding that config.ini) and
//       writes FILE; exit 0 once the replay is saved into replay/01.rep
//   kesmaru_autopilot --plan FOLDER --script FILE --human SEED --practice STAGE
//                     --difficulty D --result FILE [--delay N] [--replan N] [--horizon N] [--lapse PERCENT]
//       the human-like pilot (human_pilot.h) plays one practice stage and
//       writes {"cleared": ..., "livesLost": N, "passes": N} to the result file
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/demos/pilot_files.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/main_loop.h"
#include "autopilot_options.h"
#include "course_pilot.h"
#include "human_pilot.h"
#include "persist/score_file.h"
#include "platform/input.h"

namespace {

// The whole course with its menus ends well within this (about an hour of play).
constexpr long long kMaxPasses = 250000;
// One practice stage with the title and its demo: the longest stage lasts well below this.
constexpr long long kMaxPracticePasses = 120000;
constexpr int kScorePositions = 6;  // Easy to Extra, and the peaceful staff roll
constexpr char kPlayerName[] = "AUTO";
constexpr int kEasy = 0;

bool writeConfig(const std::string& folder) { return pilot_files::writeConfig(folder, kEasy, kPlayerName); }

using pilot_files::ScriptRecorder;

using autopilot::Options;

int plan(const Options& options) {
    CommandLine game;
    game.dataDir = options.planFolder;
    game.headless = true;
    autopilot::CoursePilot pilot;
    ScriptRecorder script;
    const int status = RunGameSteered(game, [&](long long pass) {
        const std::uint32_t mask = pilot.nextMask(pass);
        if (pilot.finished() || !pilot.failure().empty() || pass >= kMaxPasses) return false;
        platform::setInputScript({{1, mask}});
        script.add(mask);
        return true;
    });
    const autopilot::PilotStats& stats = pilot.stats();
    std::fprintf(stderr, "autopilot: %lld look-aheads, %lld evasions, %d lives lost\n", stats.trials,
                 stats.evasions, stats.livesLost);
    if (!script.save(options.scriptPath)) {
        std::fprintf(stderr, "autopilot: cannot write %s\n", options.scriptPath.c_str());
        return 1;
    }
    if (status != 0) {
        std::fprintf(stderr, "autopilot: the game stopped with an error\n");
        return 1;
    }
    if (!pilot.finished()) {
        std::fprintf(stderr, "autopilot: %s\n",
                     pilot.failure().empty() ? "the course did not end in time" : pilot.failure().c_str());
        return 1;
    }
    return 0;
}

// Every course played to its end, so that every practice line and Extra are open.
void openEveryPracticeLine() {
    for (int difficulty = 0; difficulty < kScorePositions; ++difficulty) MarkFinalStage(difficulty);
    for (int position = 0; position < kScorePositions; ++position) RaiseProgress(position, 7);
}

bool writeResult(const std::string& path, const autopilot::HumanResult& result, long long passes) {
    std::ofstream file(path);
    file << "{\"cleared\": " << (result.cleared ? "true" : "false") << ", \"livesLost\": " << result.livesLost
         << ", \"passes\": " << passes << "}\n";
    return bool(file);
}

int playPractice(const Options& options) {
    if (!pilot_files::writeConfig(options.planFolder, options.difficulty, kPlayerName)) {
        std::fprintf(stderr, "autopilot: cannot write the config.ini of %s\n", options.planFolder.c_str());
        return 1;
    }
    CommandLine game;
    game.dataDir = options.planFolder;
    game.headless = true;
    autopilot::HumanPilot pilot(options.seed, options.practiceStage, options.difficulty, options.limits);
    ScriptRecorder script;
    long long passes = 0;
    const int status = RunGameSteered(game, [&](long long pass) {
        if (pass == 0) openEveryPracticeLine();
        const std::uint32_t mask = pilot.nextMask(pass);
        if (pilot.result().over || !pilot.failure().empty() || pass >= kMaxPracticePasses) return false;
        platform::setInputScript({{1, mask}});
        script.add(mask);
        passes = pass + 1;
        return true;
    });
    if (!script.save(options.scriptPath) || !writeResult(options.resultPath, pilot.result(), passes)) {
        std::fprintf(stderr, "autopilot: cannot write %s or %s\n", options.scriptPath.c_str(),
                     options.resultPath.c_str());
        return 1;
    }
    if (status != 0 || !pilot.failure().empty()) {
        std::fprintf(stderr, "autopilot: %s\n", status != 0 ? "the game stopped with an error" : pilot.failure().c_str());
        return 1;
    }
    return pilot.result().over ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!autopilot::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "kesmaru_autopilot: %s\n%s", error.c_str(), autopilot::kUsage);
        return 2;
    }
    if (!options.configFolder.empty()) return writeConfig(options.configFolder) ? 0 : 1;
    return options.human ? playPractice(options) : plan(options);
}
