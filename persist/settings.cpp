/*
 * Keeps the game's settings in one global object and converts them to and from "key=value" text.
 * One table ties each key to a member of Settings, and both FormatSettings and ParseSettings walk
 * it, so reading and writing share the same keys. Loading resets the object to its defaults,
 * parses the file line by line and logs each line it could not use. Saving formats the whole
 * object and replaces the file in one step.
 */
#include "persist/settings.h"

#include "app/game.h"
#include "platform/file.h"
#include "platform/system.h"

Settings settings;

namespace {

// One entry per setting: its key in the file and where it lives. A text
// setting is written as it is; an on/off setting as 0 or 1.
struct SettingKey {
    const char* key;
    // Exactly one of the two member pointers must be set. The code tests text first and otherwise
    // goes through flag without checking it.
    std::string Settings::*text = nullptr;
    bool Settings::*flag = nullptr;
};
constexpr SettingKey kSettingKeys[] = {
    {"language", &Settings::language, nullptr},
    {"hit_area_marker", nullptr, &Settings::hitAreaMarker},
};

// A value a key may hold: printable ASCII, so a damaged file cannot put
// control bytes or broken Shift-JIS into the game.
bool isPlainValue(std::string_view value) {
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative, so below
    // 0x20, or above 0x7E.
    for (const char c : value)
        if (c < 0x20 || c > 0x7E) return false;
    // An empty value passes, so "language=" is accepted as an empty text; an on/off key refuses it
    // later.
    return value.size() <= 64;
}

std::string_view trimmed(std::string_view text) {
    // Including "\r" lets files with Windows line ends parse the same way.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool applyValue(const SettingKey& entry, std::string_view value, Settings& values) {
    if (!isPlainValue(value)) return false;
    if (entry.text) {
        values.*entry.text = std::string(value);
        return true;
    }
    // Words such as "true" are refused, and the setting keeps the value it had.
    if (value != "0" && value != "1") return false;
    values.*entry.flag = value == "1";
    return true;
}

std::string settingsPath() { return platform::playerFile(kSettingsFileName); }

}  // namespace

std::string FormatSettings(const Settings& values) {
    std::string text = "# Kesmaru settings\n";
    for (const SettingKey& entry : kSettingKeys) {
        const std::string value = entry.text ? values.*entry.text : (values.*entry.flag ? "1" : "0");
        text += std::string(entry.key) + "=" + value + "\n";
    }
    return text;
}

Settings ParseSettings(std::string_view text, std::vector<std::string>* problems) {
    Settings values;
    int number = 0;
    auto note = [&](const std::string& what) {
        if (problems) problems->push_back("line " + std::to_string(number) + ": " + what);
    };
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline. Then the text is emptied explicitly, because npos + 1
        // wraps to 0 and the loop would read the same line forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            note("no '=' in the line");
            continue;
        }
        // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". If a key appears
        // twice, the last usable value wins.
        const std::string_view key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
        const SettingKey* entry = nullptr;
        for (const SettingKey& candidate : kSettingKeys)
            if (key == candidate.key) entry = &candidate;
        if (!entry) note("unknown key '" + std::string(key) + "'");
        else if (!applyValue(*entry, value, values)) note("unusable value for '" + std::string(key) + "'");
    }
    return values;
}

void LoadSettings() {
    // Resetting first means both early returns below leave the defaults.
    settings = Settings{};
    const std::string path = settingsPath();
    if (!platform::fileExists(path)) return;
    const auto bytes = platform::readFile(path);
    if (!bytes || bytes->size() > kMaxSettingsBytes) {
        platform::logLine("settings.ini cannot be read; the defaults are used\n");
        return;
    }
    std::vector<std::string> problems;
    settings = ParseSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &problems);
    for (const std::string& problem : problems) platform::logLine("settings.ini " + problem + " (ignored)\n");
}

bool SaveSettings() {
    const std::string text = FormatSettings(settings);
    if (platform::writeFileAtomic(settingsPath(), std::vector<std::uint8_t>(text.begin(), text.end()))) return true;
    platform::logLine(sjis("設定ファイル settings.ini の書き込みに失敗しました\n"));
    return false;
}
