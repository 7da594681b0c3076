// settings.ini in the player folder: the settings config.ini has no room
// for (it keeps its 30 bytes, so older files and the pad settings read as
// they are). A text file of "key=value" lines; "#" starts a comment.
//
//   # Kesmaru settings
//   language=en
//   hit_area_marker=1
//
// Unknown keys and values the game cannot use are ignored (a hand-edited
// or newer file still starts the game); a missing file means every default.
// Adding a setting: one field in Settings and one line in the table of
// settings.cpp.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct Settings {
    std::string language;  // "ja" or "en"; empty: follow the locale
    bool hitAreaMarker = false;  // the mark on Tomeri's hit point; off keeps the picture as drawn
};

// The settings of this run (read at start-up, written back when the options screen changes one).
extern Settings settings;

constexpr const char* kSettingsFileName = "settings.ini";  // in the player folder
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;        // a longer file is not ours

// The file's text for the settings, every key written.
std::string FormatSettings(const Settings& values);
// Reads the text over the defaults; each line it could not use is described in `problems`.
Settings ParseSettings(std::string_view text, std::vector<std::string>* problems = nullptr);

// Reads settings.ini; a missing or unreadable file leaves the defaults (noted in the log).
void LoadSettings();
// Writes the whole file through a temporary file and a rename. False when
// it could not be written (the previous file stays whole); the caller tells the player.
bool SaveSettings();
