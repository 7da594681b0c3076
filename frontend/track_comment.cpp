/*
 * Reads one numbered section out of the music room's comment text. commentKeyFor turns the cursor
 * into a section key; parseTrackComment looks for the first header with that key, then copies
 * lines until the next header, a full comment or the end of input.
 */
#include "frontend/track_comment.h"

#include <cctype>
#include <climits>

#include "platform/file.h"

namespace frontend {

namespace {

constexpr int kLineBuffer = 256;  // lines of at most 255 bytes
constexpr int kLastTrack = 10;

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The first kCommentLineChars bytes, without splitting a two-byte character.
std::string cutToShownLength(const std::string& line) {
    std::size_t end = 0;
    while (end < line.size()) {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
        // With 126 single bytes before a two-byte character, 126 + 2 exceeds 127, so the cut falls
        // at 126 and the character is dropped whole.
        if (end + width > kCommentLineChars) break;
        end += width;
    }
    // A lead byte that ends the line counts as two, so end can pass size() by one; substr clamps
    // the length.
    return line.substr(0, end);
}

}  // namespace

int commentKeyFor(int cursor, bool heard) {
    if (cursor > kLastTrack) return -1;
    return heard ? cursor + 1 : 0;
}

bool isCommentHeader(const std::string& line) { return line.find("//") != std::string::npos; }

int commentHeaderKey(const std::string& line) {
    std::size_t at = line.find("//");
    if (at == std::string::npos) return 0;
    at += 2;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    long long value = 0;
    // Stopping once value passes INT_MAX keeps the long long from overflowing on a long run of
    // digits.
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && value <= INT_MAX)
        value = value * 10 + (line[at++] - '0');
    if (value > INT_MAX) value = INT_MAX;  // far beyond any section number
    return static_cast<int>(negative ? -value : value);
}

void parseTrackComment(platform::FileReader& reader, int key, TrackComment& comment) {
    comment.fill(std::string());
    bool inSection = false;
    int stored = 0;
    while (auto line = reader.readLine(kLineBuffer)) {
        const bool header = isCommentHeader(*line);
        if (!inSection) {
            inSection = header && commentHeaderKey(*line) == key;
            continue;
        }
        if (header) break;
        comment[stored++] = cutToShownLength(*line);
        if (stored == kCommentLines) break;
    }
    reader.close();
}

}  // namespace frontend
