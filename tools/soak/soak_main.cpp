// kesmaru_soak: the game played headless with seeded random input for a given
// time, through every screen: menus and play, pause, continue, the replay
// menus and playback, the options. It fails on a fatal error, on the game
// ending by itself and on memory that keeps growing; built with the
// sanitizers, any sanitizer report stops it as well.
//
//   kesmaru_soak [--minutes M | --passes N] [--seed S] [--data FOLDER] [--keep] [--fresh-progress]
//   kesmaru_soak --record-runs N --out FOLDER [--seed S]   (replay round trips)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/main_loop.h"
#include "memory_watch.h"
#include "platform/input.h"
#include "random_pilot.h"
#include "round_trips.h"
#include "soak_folder.h"

// With the address sanitizer: leaks are reported at exit, except those inside
// the system's font and media libraries, which the game cannot free.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libfontconfig\nleak:libfreetype\nleak:libdbus\nleak:libX11\n";
}

namespace {

constexpr long long kPassesPerSample = 600;  // ten seconds of game time

struct SoakOptions {
    double minutes = 0;
    long long passes = 0;
    std::uint32_t seed = 1;
    std::string data;
    bool keep = false;
    bool freshProgress = false;
    int recordRuns = 0;
    std::string out;
};

const char* const kUsage =
    "usage: kesmaru_soak [--minutes M | --passes N] [--seed S] [--data FOLDER] [--keep] [--fresh-progress]\n"
    "       kesmaru_soak --record-runs N --out FOLDER [--seed S]\n"
    "  --data FOLDER   the game folder to play in (default: a new one with the content linked)\n"
    "  --keep          keep the new game folder (its config.ini, global.dat, replays, log.txt)\n"
    "  --fresh-progress  start the new game folder with no progress (default: every stage open)\n";

bool parseOptions(int argc, char** argv, SoakOptions& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--keep" || name == "--fresh-progress") {
            (name == "--keep" ? out.keep : out.freshProgress) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (name == "--minutes") out.minutes = std::atof(value);
        else if (name == "--passes") out.passes = std::atoll(value);
        else if (name == "--seed") out.seed = std::uint32_t(std::strtoul(value, nullptr, 10));
        else if (name == "--data") out.data = value;
        else if (name == "--record-runs") out.recordRuns = std::atoi(value);
        else if (name == "--out") out.out = value;
        else return false;
    }
    if (out.recordRuns > 0) return !out.out.empty();
    return out.minutes > 0 || out.passes > 0;
}

void printTally(const soak::PilotTally& tally, double seconds) {
    std::printf("kesmaru_soak: %lld passes in %.0f s; %d runs started, %d pauses, %d continues, %d replays saved, "
                "%d stages watched in replays and demos, %d screen changes\n",
                tally.passes, seconds, tally.runsStarted, tally.pauses, tally.continues, tally.replaysSaved,
                tally.playbacks, tally.screensVisited);
    std::string modes;
    for (int mode = 0; mode < 32; ++mode)
        if (tally.modesSeen & (1u << mode)) modes += (modes.empty() ? "" : " ") + std::to_string(mode);
    std::printf("kesmaru_soak: screens (game modes) shown: %s\n", modes.c_str());
    std::string stages;
    for (int stage = 0; stage < 8; ++stage)
        if (tally.stagesPlayed & (1u << stage)) stages += (stages.empty() ? "" : " ") + std::to_string(stage + 1);
    std::string difficulties;
    for (int difficulty = 0; difficulty < 5; ++difficulty)
        if (tally.difficultiesPlayed & (1u << difficulty))
            difficulties += (difficulties.empty() ? "" : " ") + std::to_string(difficulty);
    std::printf("kesmaru_soak: stages played (8 = staff roll): %s; difficulties (4 = Extra): %s\n", stages.c_str(),
                difficulties.c_str());
}

int soakGame(const SoakOptions& soakOptions) {
    soak::GameFolder folder(soakOptions.data.empty() ? std::filesystem::path() : std::filesystem::path(soakOptions.data),
                            soakOptions.keep || !soakOptions.data.empty());
    if (soakOptions.data.empty()) {
        folder.linkContent(std::filesystem::path(KESMARU_SOURCE_DIR) / "data");
        folder.writeSettings(soak::soakSettings("SOAK", 0));
        // A fresh player meets one stage and one boss; the soak wants them all.
        if (!soakOptions.freshProgress) folder.writeEverythingOpen();
    }
    CommandLine options;
    options.dataDir = folder.path().string();
    options.headless = true;
    soak::RandomPilot pilot(soakOptions.seed, soak::PilotGoal::Wander);
    std::vector<soak::MemorySample> samples;
    const auto start = std::chrono::steady_clock::now();
    const auto secondsSoFar = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    bool budgetSpent = false;
    const int status = RunGameSteered(options, [&](long long pass) {
        if (pass % kPassesPerSample == 0) samples.push_back(soak::sampleMemory(pass));
        budgetSpent = (soakOptions.passes > 0 && pass >= soakOptions.passes) ||
                      (soakOptions.minutes > 0 && secondsSoFar() >= 60 * soakOptions.minutes);
        if (budgetSpent) return false;
        platform::setInputScript({{1, pilot.nextMask()}});
        return true;
    });
    printTally(pilot.tally(), secondsSoFar());
    std::printf("kesmaru_soak: game folder %s\n", folder.path().c_str());
    if (status != 0) {
        std::fprintf(stderr, "kesmaru_soak: the game stopped with a fatal error (see log.txt)\n");
        return 1;
    }
    if (!budgetSpent) {
        std::fprintf(stderr, "kesmaru_soak: the game ended by itself\n");
        return 1;
    }
    const soak::GrowthVerdict memory = soak::judgeGrowth(samples);
    std::printf("kesmaru_soak: %s\n", memory.summary.c_str());
    if (memory.growing) {
        std::fprintf(stderr, "kesmaru_soak: memory keeps growing\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.recordRuns > 0)
        return soak::recordRoundTrips(std::filesystem::path(KESMARU_SOURCE_DIR) / "data", options.out,
                                      options.recordRuns, options.seed);
    return soakGame(options);
}
