#include "autopilot_options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace autopilot {
namespace {

// A whole number in [low, high], nothing else in the text.
bool readInt(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool readPercent(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && value >= 0 && value <= 100;
}

bool setLimit(const std::string& name, const std::string& value, HumanLimits& limits) {
    long long number = 0;
    if (name == "--delay") {
        if (!readInt(value, 0, 120, number)) return false;
        limits.delayFrames = int(number);
    } else if (name == "--replan") {
        if (!readInt(value, 1, 120, number)) return false;
        limits.replanEvery = int(number);
    } else if (name == "--horizon") {
        if (!readInt(value, 1, 240, number)) return false;
        limits.horizonFrames = int(number);
    } else {
        return readPercent(value, limits.lapsePercent);
    }
    return true;
}

bool setHumanOption(const std::string& name, const std::string& value, Options& out, bool& known) {
    known = true;
    long long number = 0;
    if (name == "--human") {
        out.human = true;
        if (!readInt(value, 0, 0xFFFFFFFFLL, number)) return false;
        out.seed = std::uint32_t(number);
    } else if (name == "--practice") {
        if (!readInt(value, 1, 7, number)) return false;
        out.practiceStage = int(number);
    } else if (name == "--difficulty") {
        if (!readInt(value, 0, 4, number)) return false;
        out.difficulty = int(number);
    } else if (name == "--result") {
        out.resultPath = value;
    } else if (name == "--delay" || name == "--replan" || name == "--horizon" || name == "--lapse") {
        out.limitsGiven = true;
        return setLimit(name, value, out.limits);
    } else {
        known = false;
    }
    return true;
}

}  // namespace

const char kUsage[] =
    "usage: kesmaru_autopilot --config FOLDER\n"
    "       kesmaru_autopilot --plan FOLDER --script FILE\n"
    "       kesmaru_autopilot --plan FOLDER --script FILE --human SEED --practice STAGE --difficulty D\n"
    "                         --result FILE [--delay 15] [--replan 8] [--horizon 16] [--lapse 10]\n";

bool parseOptions(const std::vector<std::string>& arguments, Options& out, std::string& error) {
    if (arguments.size() % 2 != 0) {
        error = "every option takes one value";
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        bool known = false;
        if (!setHumanOption(name, value, out, known)) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
        if (known) continue;
        if (name == "--config") out.configFolder = value;
        else if (name == "--plan") out.planFolder = value;
        else if (name == "--script") out.scriptPath = value;
        else {
            error = "unknown option " + name;
            return false;
        }
    }
    // The game works inside its game folder, so the files' paths are fixed first.
    if (!out.scriptPath.empty()) out.scriptPath = std::filesystem::absolute(out.scriptPath).string();
    if (!out.resultPath.empty()) out.resultPath = std::filesystem::absolute(out.resultPath).string();
    if (!out.configFolder.empty()) return true;
    if (out.planFolder.empty() || out.scriptPath.empty()) {
        error = "--plan and --script go together";
        return false;
    }
    if (out.human && (out.practiceStage == 0 || out.difficulty < 0 || out.resultPath.empty())) {
        error = "--human needs --practice, --difficulty and --result";
        return false;
    }
    if (!out.human && (out.practiceStage != 0 || out.difficulty >= 0 || !out.resultPath.empty() || out.limitsGiven)) {
        error = "--practice, --difficulty, --result and the limits belong to --human";
        return false;
    }
    return true;
}

}  // namespace autopilot
