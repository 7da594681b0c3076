// The command line of kesmaru_autopilot (see README.md).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace autopilot {

// The limits of the human-like pilot, each an option with this default.
struct HumanLimits {
    int delayFrames = 15;     // --delay: it acts this many world frames after it sees
    int replanEvery = 8;      // --replan: world frames between its decisions
    int horizonFrames = 16;   // --horizon: how far it looks ahead of its delay
    double lapsePercent = 10; // --lapse: decisions taken without looking, in percent
};

struct Options {
    std::string configFolder;
    std::string planFolder;
    std::string scriptPath;
    // The human-like pilot, when `human` is set.
    bool human = false;
    std::uint32_t seed = 0;
    int practiceStage = 0;  // 1-7
    int difficulty = -1;    // 0 Easy ... 3 Lunatic, 4 Extra
    std::string resultPath;
    HumanLimits limits;
    bool limitsGiven = false;  // one of the limits' options was on the command line
};

// False, with `error` saying why, for a command line that is not one of the usages.
bool parseOptions(const std::vector<std::string>& arguments, Options& out, std::string& error);

extern const char kUsage[];

}  // namespace autopilot
