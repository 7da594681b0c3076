// Kesmaru: the shrine maiden Tomeri sweeps the shrine ground clean.
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "app/main_loop.h"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "kesmaru: %s\n%s", error.c_str(), commandLineHelp());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    // The game runs inside its own folder: paths the caller gave are taken from where they were typed.
    for (auto& shot : options.screenshots) shot.second = std::filesystem::absolute(shot.second).string();
    if (!options.replayPath.empty() && std::filesystem::exists(options.replayPath))
        options.replayPath = std::filesystem::absolute(options.replayPath).string();
    if (!options.verifyReplay.empty()) options.verifyReplay = std::filesystem::absolute(options.verifyReplay).string();
    if (!options.exportReplay.empty()) {
        options.exportReplay = std::filesystem::absolute(options.exportReplay).string();
        options.exportVideo = std::filesystem::absolute(options.exportVideo).string();
    }
    return RunGame(options);
}
