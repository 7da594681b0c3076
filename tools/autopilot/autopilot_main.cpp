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
#include "course_pilot.h"
#include "platform/input.h"

namespace {

// The whole course with its menus ends well within this (about an hour of play).
constexpr long long kMaxPasses = 250000;
constexpr char kPlayerName[] = "AUTO";
constexpr int kEasy = 0;

struct Options {
    std::string configFolder;
    std::string planFolder;
    std::string scriptPath;
};

bool parseOptions(int argc, char** argv, Options& out) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--config") out.configFolder = value;
        else if (name == "--plan") out.planFolder = value;
        else if (name == "--script") out.scriptPath = value;
        else return false;
    }
    // The game works inside its game folder, so the script's path is fixed first.
    if (!out.scriptPath.empty()) out.scriptPath = std::filesystem::absolute(out.scriptPath).string();
    return !out.configFolder.empty() || (!out.planFolder.empty() && !out.scriptPath.empty());
}

bool writeConfig(const std::string& folder) { return pilot_files::writeConfig(folder, kEasy, kPlayerName); }

using pilot_files::ScriptRecorder;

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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kesmaru_autopilot --config FOLDER\n"
                     "       kesmaru_autopilot --plan FOLDER --script FILE\n");
        return 2;
    }
    if (!options.configFolder.empty()) return writeConfig(options.configFolder) ? 0 : 1;
    return plan(options);
}
