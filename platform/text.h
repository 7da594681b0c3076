// Shift-JIS (CP932) <-> UTF-8. The game keeps every text as Shift-JIS bytes;
// only the platform layer converts, at its edges (file names, fonts, logs, boxes).
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Invalid bytes become U+FFFD; never fails.
std::string sjisToUtf8(std::string_view sjis);
// Characters CP932 cannot hold become '?'; never fails.
std::string utf8ToSjis(std::string_view utf8);

}  // namespace platform
