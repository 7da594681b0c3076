// The music room's comments: "./stage/comment.txt", sections that start at a
// line containing "//" followed by the section's number.
#pragma once
#include <cstddef>
#include <array>
#include <string>

#include "platform/file.h"

namespace frontend {

constexpr int kCommentLines = 8;
constexpr int kCommentLineChars = 127;  // longer lines are cut (at a whole character)
using TrackComment = std::array<std::string, kCommentLines>;

constexpr const char* kCommentFile = "./stage/comment.txt";
// The largest comment file read (the shipped one is a few kilobytes).
constexpr std::size_t kCommentFileLimit = 1024 * 1024;

// Sections: 0 for a track not heard yet, track + 1 for a heard track, -1 for "Exit".
int commentKeyFor(int cursor, bool heard);

// A header line holds "//"; its key is the number right after the first "//"
// (leading blanks, an optional sign, the digits; 0 when there are none).
bool isCommentHeader(const std::string& line);
int commentHeaderKey(const std::string& line);

// Fills the comment with the first section of the key (empty when none).
// False when the file cannot be opened.
// The same from a reader already open on the comment file's bytes.
void parseTrackComment(platform::FileReader& reader, int key, TrackComment& comment);
// (Kept in the header: the readers' fuzz targets parse bytes and open no file.)
inline bool readTrackComment(const std::string& sjisPath, int key, TrackComment& comment) {
    platform::FileReader reader;
    if (!reader.open(sjisPath, kCommentFileLimit)) return false;
    parseTrackComment(reader, key, comment);
    return true;
}

}  // namespace frontend
