// Scenario scripts: the talks before and after a stage ("stage/text.txt") and
// the ending ("stage/ending.txt"). A file holds one section per dialog; this
// module finds a section and turns it into the list of script lines the
// dialog steps through.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/file.h"

namespace scenario {

// A section may hold at most this many lines minus one: the dialog keeps a
// fixed table, and a full table means the script is broken.
constexpr int kScriptCapacity = 96;
// Longest line kept, in bytes (the line end is not counted).
constexpr int kLineLimit = 511;
// The largest script read (the shipped ones are a few kilobytes).
constexpr std::size_t kScriptFileLimit = 1024 * 1024;

enum class ReadStatus {
    Ok,       // the section was read (it may be empty)
    Missing,  // the file does not exist
    TooLong,  // the section filled the whole table
};

struct Section {
    ReadStatus status = ReadStatus::Ok;
    std::vector<std::string> lines;  // Shift-JIS, non-empty, in script order
};

// "stage/ending.txt" for the ending, else "stage/text.txt".
std::string scriptPath(bool ending);

// Reads the section of stage index `stage` (header "stage<stage+1>", with
// "end" in it for the dialog after the clear). In Extra play the exmode
// blocks are kept and "ex" lines do not end the section.
// The same from a reader already open on the script's bytes.
Section parseSection(platform::FileReader& file, int stage, bool after, bool extra);
// (Kept in the header: the readers' fuzz targets parse bytes and open no file.)
inline Section readSection(const std::string& sjisPath, int stage, bool after, bool extra) {
    platform::FileReader file;
    if (!file.open(sjisPath, kScriptFileLimit)) return Section{ReadStatus::Missing, {}};
    return parseSection(file, stage, after, extra);
}

// Cuts a line to kLineLimit bytes without splitting a double-byte character,
// and at its first zero byte (the script is C text).
std::string clampLine(const std::string& line);

}  // namespace scenario
