// Walking the bytes of a file already in memory: byte by byte or line by
// line. Apart from the file system (file.cpp), so the readers built on it can
// be fuzzed without any file.
#include <algorithm>

#include "platform/file.h"

namespace platform {

void FileReader::openBytes(std::vector<std::uint8_t> bytes) {
    close();
    bytes_ = std::move(bytes);
    open_ = true;
}

void FileReader::close() {
    bytes_.clear();
    position_ = 0;
    open_ = false;
}

int FileReader::readByte() {
    if (position_ >= bytes_.size()) return -1;
    return bytes_[position_++];
}

std::optional<std::string> FileReader::readLine(int maxBytes) {
    if (position_ >= bytes_.size()) return std::nullopt;
    const std::size_t limit = std::size_t(std::max(maxBytes, 2) - 1);
    std::string line;
    while (position_ < bytes_.size() && line.size() < limit) {
        const char c = char(bytes_[position_]);
        if (c == '\n' || c == '\r') break;
        line.push_back(c);
        ++position_;
    }
    // The end of line right after the cut still belongs to this line, so a
    // line of exactly maxBytes - 1 bytes is not followed by an empty one.
    if (position_ < bytes_.size() && bytes_[position_] == '\r') {
        ++position_;
        if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    } else if (position_ < bytes_.size() && bytes_[position_] == '\n') {
        ++position_;
    }
    return line;
}

}  // namespace platform
