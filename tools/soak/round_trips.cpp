#include "round_trips.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/game.h"
#include "app/game_mode.h"
#include "app/main_loop.h"
#include "app/report.h"
#include "platform/input.h"
#include "random_pilot.h"
#include "soak_folder.h"

namespace soak {
namespace fs = std::filesystem;

namespace {

// A short run ends well within this many passes, menus included.
constexpr long long kMaxPassesPerRun = 20000;

std::uint32_t runSeed(std::uint32_t seed, int run) { return seed * 1000003u + std::uint32_t(run); }
// One run in seven is a whole run of two stages; the rest are practice runs.
bool practiceRun(int run) { return run % 7 != 3; }

std::string runName(int run) {
    char name[32];
    std::snprintf(name, sizeof name, "run-%03d.rep", run);
    return name;
}

// The play is over: the continue question (declining it sets the lives to 0,
// an answer the replay does not hold), or the screens after the run.
bool runHasEnded() {
    return game->mode == int(GameMode::ContinuePrompt) || game->mode == int(GameMode::ReplaySavePrompt) ||
           game->mode == int(GameMode::ScoreNameEntry);
}

}  // namespace

int recordRoundTrips(const fs::path& content, const fs::path& folderGiven, int runs, std::uint32_t seed) {
    const fs::path folder = fs::absolute(folderGiven);
    GameFolder gameFolder(folder, true);
    gameFolder.linkContent(content, {"img", "wav", "font"});
    gameFolder.writeBytes("stage/00.dat", pocketStage());
    gameFolder.writeBytes("stage/01.dat", penStage());
    gameFolder.writeBytes("stage/text.txt", "");
    // Every tenth pass drawn: the runs are cheap, and the replays must not care.
    gameFolder.writeSettings(soakSettings("ROUNDTRIP", 9));
    fs::create_directories(folder / "runs");
    std::ofstream list(folder / "runs" / "runs.txt");

    CommandLine options;
    options.dataDir = folder.string();
    options.headless = true;
    RandomPilot pilot(seed, PilotGoal::SaveShortRuns);
    pilot.startNextRun(runSeed(seed, 0), practiceRun(0));
    int saved = 0;
    long long runStart = 0;
    std::string endState;  // the state report at the moment the run ended
    std::string failure;
    const int status = RunGameSteered(options, [&](long long pass) {
        if (pilot.runSaved()) {
            std::error_code error;
            fs::rename(folder / "replay" / "01.rep", folder / "runs" / runName(saved), error);
            if (error || endState.empty()) {
                failure = "run " + std::to_string(saved) + " left no replay in slot 01 or no end state";
                return false;
            }
            list << runName(saved) << ' ' << endState << '\n';
            endState.clear();
            if (++saved == runs) return false;
            pilot.startNextRun(runSeed(seed, saved), practiceRun(saved));
            runStart = pass;
        }
        if (endState.empty() && runHasEnded()) endState = FormatReport(RunReport{pass, ""});
        if (pass - runStart > kMaxPassesPerRun) {
            failure = "run " + std::to_string(saved) + " did not end";
            return false;
        }
        platform::setInputScript({{1, pilot.nextMask()}});
        return true;
    });
    list.flush();
    if (status != 0) failure = "the game stopped with an error";
    else if (failure.empty() && saved < runs) failure = "the game ended after " + std::to_string(saved) + " runs";
    if (!failure.empty()) {
        std::fprintf(stderr, "kesmaru_soak: round trips: %s\n", failure.c_str());
        return 1;
    }
    std::printf("kesmaru_soak: %d runs recorded and saved in %s\n", saved, (folder / "runs").c_str());
    return 0;
}

}  // namespace soak
