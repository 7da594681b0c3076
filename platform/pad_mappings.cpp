// A player's gamecontrollerdb.txt: its usable lines go to the controller
// layer one by one, on top of the built-in mappings and SDL_GAMECONTROLLERCONFIG.
// The file is a modder's or a download's: nothing in it may stop the game.
#include <SDL.h>
#include <sys/stat.h>

#include "platform/file.h"
#include "platform/input.h"
#include "platform/pad_mapping_lines.h"

namespace platform {
namespace {

// The community file holds some two thousand pads for every system; a file
// with more mappings than this is not one, and each mapping costs the layer a
// search through all those before it.
constexpr int kMaxPadMappings = 10000;

bool fitsTheLimit(const std::string& sjisPath) {
    struct stat info {};
    return ::stat(diskPath(sjisPath).c_str(), &info) == 0 && std::uintmax_t(info.st_size) <= kMaxPadMappingFileBytes;
}

}  // namespace

PadMappingReport loadPadMappings(const std::string& sjisPath) {
    PadMappingReport report;
    if (!fileExists(sjisPath)) return report;
    report.found = true;
    if (!fitsTheLimit(sjisPath)) {
        report.tooLarge = true;
        return report;
    }
    // Not a regular file, or grown past the limit since the look: unreadable.
    const auto bytes = readFile(sjisPath, kMaxPadMappingFileBytes);
    if (!bytes) {
        report.unreadable = true;
        return report;
    }
    SortedPadMappings sorted = sortPadMappingLines(*bytes);
    report.skipped = sorted.damaged;
    report.otherSystems = sorted.otherSystems;
    for (const std::string& line : sorted.usable) {
        if (report.added < kMaxPadMappings && SDL_GameControllerAddMapping(line.c_str()) >= 0) ++report.added;
        else ++report.skipped;
    }
    return report;
}

}  // namespace platform
