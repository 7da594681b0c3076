/*
 * Turns the argument list into an Options record, or into a one-line reason for refusing it.
 * Arguments are taken in name and value pairs: each pair goes first to the human pilot's options,
 * whose whole numbers are looked up in two range tables, and then to the folder and script names.
 * Once all pairs are read, output paths are made absolute and the combination of options is
 * checked against the usages.
 */
#include "autopilot_options.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

namespace autopilot {
namespace {

// A whole number in [low, high], nothing else in the text.
bool readInt(const std::string& text, long long low, long long high, long long& value) {
    // Without this, strtoll would stop at once on the terminating zero and an empty text would
    // pass as 0 wherever the range allows it.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno to ERANGE on overflow but does not clear it on success, so an older error
    // would reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool readPercent(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The range test also turns away "nan" and "inf", which strtod accepts.
    return *end == '\0' && value >= 0 && value <= 100;
}

// The whole-number options: their names, ranges and the field each one sets.
template <typename Holder>
struct WholeOption {
    const char* name;
    long long low, high;
    // A pointer to member lets one table serve any struct; the ranges must fit an int, since
    // setWhole narrows the number.
    int Holder::*field;
};

constexpr WholeOption<HumanLimits> kLimitOptions[] = {
    {"--delay", 0, 120, &HumanLimits::delayFrames},
    {"--replan", 1, 120, &HumanLimits::replanEvery},
    {"--horizon", 1, 240, &HumanLimits::horizonFrames},
};

// Both ranges leave out the field's default (0 and -1), so parseOptions can tell an option that
// was not given.
constexpr WholeOption<Options> kRunOptions[] = {
    {"--practice", 1, 7, &Options::practiceStage},
    {"--difficulty", 0, 4, &Options::difficulty},
};

// Sets the option if the table names it: `known` says whether it did, the
// result whether the value was good.
template <typename Holder, std::size_t N>
bool setWhole(const WholeOption<Holder> (&table)[N], const std::string& name, const std::string& value,
              Holder& holder, bool& known) {
    for (const WholeOption<Holder>& option : table) {
        if (name != option.name) continue;
        known = true;
        long long number = 0;
        if (!readInt(value, option.low, option.high, number)) return false;
        holder.*option.field = int(number);
        return true;
    }
    // A name outside the table is no error here: the caller reads `known` first and tries
    // elsewhere.
    known = false;
    return true;
}

bool setHumanOption(const std::string& name, const std::string& value, Options& out, bool& known) {
    known = true;
    if (name == "--human") {
        out.human = true;
        long long number = 0;
        if (!readInt(value, 0, 0xFFFFFFFFLL, number)) return false;
        out.seed = std::uint32_t(number);
        return true;
    }
    if (name == "--result") {
        out.resultPath = value;
        return true;
    }
    if (name == "--lapse") {
        out.limitsGiven = true;
        return readPercent(value, out.limits.lapsePercent);
    }
    // setWhole overwrites `known`, so the limits table is searched only when this one lacks the
    // name.
    if (const bool good = setWhole(kRunOptions, name, value, out, known); known) return good;
    const bool good = setWhole(kLimitOptions, name, value, out.limits, known);
    if (known) out.limitsGiven = true;
    return good;
}

}  // namespace

// The bracketed numbers repeat the defaults in HumanLimits and have to change with them.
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
    // With --config the checks on combinations below do not apply.
    if (!out.configFolder.empty()) return true;
    if (out.planFolder.empty() || out.scriptPath.empty()) {
        error = "--plan and --script go together";
        return false;
    }
    if (out.human && (out.practiceStage == 0 || out.difficulty < 0 || out.resultPath.empty())) {
        error = "--human needs --practice, --difficulty and --result";
        return false;
    }
    // The limits start with usable defaults, so `--delay 15` leaves no trace in its value;
    // limitsGiven records that it was typed.
    if (!out.human && (out.practiceStage != 0 || out.difficulty >= 0 || !out.resultPath.empty() || out.limitsGiven)) {
        error = "--practice, --difficulty, --result and the limits belong to --human";
        return false;
    }
    return true;
}

}  // namespace autopilot
