// The command line, for players (a replay to open) and for tests, replay
// verification and benchmarks (headless runs).
#pragma once
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    std::string dataDir;           // --data DIR: the game folder (default: the program's folder)
    std::string replayPath;        // REPLAY.rep: opens that replay in the replay list
    bool headless = false;         // --headless: no window, no audio, no waiting
    long long frames = -1;         // --frames N: quit normally after N passes
    std::string inputScript;       // --input FILE: scripted device input
    std::vector<std::pair<long long, std::string>> screenshots;  // --screenshot N:FILE
    bool report = false;           // --report: print the JSON state report at exit
    bool drawEveryPass = false;    // --draw-every-pass: headless, but drawn as a window would be
    std::string verifyReplay;      // --verify-replay FILE: play a replay headless and check its score
    std::string exportReplay;      // --export-video REPLAY OUT: the replay to make a video of
    std::string exportVideo;       //   and the video file to write (its extension picks the format)
    std::string language;          // --language ja|en: this run's language (default: settings.ini, else the locale)
    long long verifyFromStage = 0; // --verify-from-stage N: the verification skips the first N stage records
    bool showHelp = false;         // --help
};

// Parses argv. False with a message for an unknown or incomplete option.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
// The option list printed by --help (and copied into the README).
const char* commandLineHelp();
