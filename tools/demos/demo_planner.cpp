// kesmaru_demo_planner: plays one title demo through the game's own code and
// writes the input script of the whole session (menus included), which the
// real game binary then plays again to record the demo (see record_demos.sh).
//
//   kesmaru_demo_planner --config FOLDER --demo K
//       writes FOLDER/config.ini: the demo's difficulty remembered, player name "DEMO"
//   kesmaru_demo_planner --plan FOLDER --demo K --script FILE
//       plays the demo in FOLDER (a game folder holding that config.ini) and
//       writes FILE; exit 0 once the replay is saved into replay/01.rep
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pilot_files.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/main_loop.h"
#include "demo_pilot.h"
#include "demo_routes.h"
#include "platform/input.h"

namespace {

// A whole session must end well within this (about ten minutes of play).
constexpr long long kMaxPasses = 40000;
constexpr char kPlayerName[] = "DEMO";

struct PlannerOptions {
    std::string configFolder;
    std::string planFolder;
    std::string scriptPath;
    int demo = 0;
};

bool parseOptions(int argc, char** argv, PlannerOptions& out) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--config") out.configFolder = value;
        else if (name == "--plan") out.planFolder = value;
        else if (name == "--script") out.scriptPath = value;
        else if (name == "--demo") out.demo = std::atoi(value.c_str());
        else return false;
    }
    if (argc % 2 == 0 || !demo_routes::routeOf(out.demo)) return false;
    // The game works inside its game folder, so the script's path is fixed first.
    if (!out.scriptPath.empty()) out.scriptPath = std::filesystem::absolute(out.scriptPath).string();
    return !out.configFolder.empty() || (!out.planFolder.empty() && !out.scriptPath.empty());
}

bool writeConfig(const std::string& folder, const demo_routes::Route& route) {
    return pilot_files::writeConfig(folder, route.difficulty, kPlayerName);
}

using pilot_files::ScriptRecorder;

int plan(const PlannerOptions& options, const demo_routes::Route& route) {
    CommandLine game;
    game.dataDir = options.planFolder;
    game.headless = true;
    demo_pilot::Pilot pilot(route);
    ScriptRecorder script;
    const int status = RunGameSteered(game, [&](long long pass) {
        const std::uint32_t mask = pilot.nextMask(pass);
        if (pilot.finished() || !pilot.failure().empty() || pass >= kMaxPasses) return false;
        platform::setInputScript({{1, mask}});
        script.add(mask);
        return true;
    });
    if (status != 0) {
        std::fprintf(stderr, "demo %d: the game stopped with an error\n", options.demo);
        return 1;
    }
    if (!pilot.finished()) {
        std::fprintf(stderr, "demo %d: %s\n", options.demo,
                     pilot.failure().empty() ? "the run did not end in time" : pilot.failure().c_str());
        return 1;
    }
    if (!script.save(options.scriptPath)) {
        std::fprintf(stderr, "demo %d: cannot write %s\n", options.demo, options.scriptPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    PlannerOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kesmaru_demo_planner --config FOLDER --demo K\n"
                     "       kesmaru_demo_planner --plan FOLDER --demo K --script FILE   (K = 1, 2 or 3)\n");
        return 2;
    }
    const demo_routes::Route& route = *demo_routes::routeOf(options.demo);
    if (!options.configFolder.empty()) return writeConfig(options.configFolder, route) ? 0 : 1;
    return plan(options, route);
}
