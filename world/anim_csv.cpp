// The sheet tables: CSV bytes to frame rows. Kept apart from the drawing so
// the reader can be fuzzed on its own.
#include <algorithm>
#include <climits>
#include <cstring>

#include "world/anim.h"

namespace {

// The header row of every sheet table carries this word (Shift-JIS "名前").
constexpr char kHeaderWord[] = "\x96\xbc\x91\x4f";

// One line as the game's buffered reader gives it: at most 255 bytes, end of
// line (CR, LF or CR LF) removed; a longer line continues as the next one.
bool takeLine(std::span<const std::uint8_t> bytes, std::size_t& position, std::string_view& line) {
    if (position >= bytes.size()) return false;
    const std::size_t start = position;
    while (position < bytes.size() && position - start < std::size_t(kCsvLineBytes)) {
        const std::uint8_t c = bytes[position];
        if (c == '\n' || c == '\r') break;
        ++position;
    }
    line = std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, position - start);
    if (position < bytes.size() && bytes[position] == '\r') {
        ++position;
        if (position < bytes.size() && bytes[position] == '\n') ++position;
    } else if (position < bytes.size() && bytes[position] == '\n') {
        ++position;
    }
    return true;
}

// Leading-digits rule: optional blanks, an optional sign, then decimal digits;
// anything after them is ignored. Saturates instead of overflowing.
int leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = INT_MAX + 1LL;
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

AnimFrame rowFromLine(std::string_view line, std::size_t comma) {
    std::string_view name = line.substr(0, comma);
    std::string_view duration = line.substr(comma + 1);
    if (!name.empty() && name.front() == '"') name.remove_prefix(1);
    if (!duration.empty() && duration.front() == '"') duration.remove_prefix(1);
    AnimFrame row;
    const std::size_t kept = std::min<std::size_t>(name.size(), kAnimNameBytes);
    std::memcpy(row.name.data(), name.data(), kept);
    row.duration = leadingInteger(duration);
    return row;
}

}  // namespace

std::vector<AnimFrame> ParseAnimCsv(std::span<const std::uint8_t> bytes) {
    std::vector<AnimFrame> rows;
    std::size_t position = 0;
    std::string_view line;
    while (rows.size() < std::size_t(kAnimFrameRows) && takeLine(bytes, position, line)) {
        if (line.find(kHeaderWord) != std::string_view::npos) continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) break;
        rows.push_back(rowFromLine(line, comma));
    }
    return rows;
}

