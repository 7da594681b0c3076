// The bytes of a small stage file for the play tests' game folders.
#pragma once
#include <string>

namespace playtest {

// A stage file: its background picture, its 900 cell codes and the player's
// start (in pixels / 10).
inline std::string smallStageFile(const std::string& background, const std::string& cells, int startX, int startY) {
    std::string bytes = {2, 4, 't', 'e', 's', 't', char(background.size())};
    bytes += background;
    bytes += char(0);
    bytes += cells;
    bytes += char(startX);
    bytes += char(startY);
    return bytes;
}

}  // namespace playtest
