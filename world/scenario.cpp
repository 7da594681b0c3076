/*
 * Finds one dialog section in a scenario file and turns it into a list of script lines.
 * parseSection reads whole lines, passes each through clampLine, skips ahead to the matching
 * header and then collects lines until a line ends the section, the table is full or the file
 * ends. Keywords count wherever they stand in a line, so the order of the tests matters.
 */
#include "world/scenario.h"

#include <cstdio>

#include "platform/file.h"

namespace scenario {
namespace {

bool contains(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

// A Shift-JIS lead byte: the next byte belongs to the same character.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool isSectionHeader(const std::string& line, const std::string& key, bool after) {
    return contains(line, key.c_str()) && contains(line, "end") == after;
}

// Whole lines, however long (the reader's own cut would turn the tail of a
// long line into a script line of its own).
constexpr int kReadWhole = 1 << 24;

}  // namespace

std::string scriptPath(bool ending) { return ending ? "stage/ending.txt" : "stage/text.txt"; }

std::string clampLine(const std::string& line) {
    std::string kept = line.substr(0, line.find('\0'));
    if (kept.size() <= std::size_t(kLineLimit)) return kept;
    std::size_t cut = 0;
    // Steps by whole characters: with a lead byte at index 510 the pair would need 512 bytes, so
    // the cut stays at 510.
    while (cut < std::size_t(kLineLimit)) {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(kept[cut])) ? 2 : 1;
        if (cut + width > std::size_t(kLineLimit)) break;
        cut += width;
    }
    kept.resize(cut);
    return kept;
}

Section parseSection(platform::FileReader& file, int stage, bool after, bool extra) {
    Section section;
    char key[24];
    std::snprintf(key, sizeof key, "stage%d", stage + 1);

    bool inSection = false;
    bool skipping = false;
    while (auto raw = file.readLine(kReadWhole)) {
        const std::string line = clampLine(*raw);
        if (line.empty()) continue;
        if (!inSection) {
            inSection = isSectionHeader(line, key, after);
            continue;
        }
        // Must come before the "ex" test below, which "exmode" would also match, ending the
        // section.
        if (!extra && contains(line, "exmode")) {
            skipping = true;
            continue;
        }
        if (contains(line, "endif")) {
            skipping = false;
            continue;
        }
        // Stands before the "break" test, so a "break" inside a skipped block does not end the
        // section.
        if (skipping) continue;
        if (contains(line, "break")) break;
        if (!extra && contains(line, "ex")) break;
        if (contains(line, "//")) continue;
        section.lines.push_back(line);
        // The 96th line is still stored but marks the section TooLong; 95 lines are the most that
        // pass as Ok.
        if (int(section.lines.size()) >= kScriptCapacity) {
            section.status = ReadStatus::TooLong;
            break;
        }
    }
    file.close();
    return section;
}

}  // namespace scenario
