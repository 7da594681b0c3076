/*
 * Holds the current language and, for English, a table from the Japanese source texts to their
 * translations, and answers text and path lookups from it. setGameLanguage() reads the catalogue
 * file and hands its bytes to useEnglishCatalogue(), which replaces the shared state only once the
 * whole catalogue has been accepted. tr(), gameLanguage() and localizedPath() then read that
 * state, which has no lock of its own.
 */
#include "app/language.h"

#include <cctype>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/game.h"
#include "app/mo_catalogue.h"
#include "platform/file.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

// The language in use and, in English, the catalogue's texts (Shift-JIS).
struct LanguageState {
    Language language = Language::Japanese;
    // Keyed by the UTF-8 original exactly as tr() receives it; the values are converted at load,
    // so a lookup only copies.
    std::unordered_map<std::string, std::string> english;
};
LanguageState state;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "ja", "ja_JP", "ja.UTF-8", "ja@x": the language part is exactly "ja".
bool isJapaneseLocale(std::string_view locale) {
    if (!startsWith(locale, "ja")) return false;
    // The size test must come first: for plain "ja" there is no locale[2] to read. "jam" fails
    // here because 'm' is not a separator.
    return locale.size() == 2 || std::string_view("_.@").find(locale[2]) != std::string_view::npos;
}

bool isPlainLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || startsWith(locale, "C.");
}

bool isUtf8(std::string charset) {
    // The cast matters: tolower() is undefined for the negative values a plain char can hold.
    for (char& c : charset) c = char(std::tolower(static_cast<unsigned char>(c)));
    return charset == "utf-8" || charset == "utf8";
}

}  // namespace

LocaleVariables localeOfThisRun() {
    return {platform::environmentValue("LC_ALL"), platform::environmentValue("LC_MESSAGES"),
            platform::environmentValue("LANG")};
}

Language languageForLocale(const LocaleVariables& locale) {
    // An empty variable is skipped, and the first non-empty one ends the search: LC_ALL empty,
    // LC_MESSAGES "de_DE" and LANG "ja_JP" give English.
    for (const std::string* value : {&locale.lcAll, &locale.lcMessages, &locale.lang}) {
        if (value->empty()) continue;
        return isJapaneseLocale(*value) || isPlainLocale(*value) ? Language::Japanese : Language::English;
    }
    return Language::Japanese;
}

const char* languageCode(Language language) { return language == Language::English ? "en" : "ja"; }

std::optional<Language> languageFromCode(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::string languageOwnName(Language language) {
    return language == Language::English ? "English" : sjis("日本語");
}

Language gameLanguage() { return state.language; }

bool useEnglishCatalogue(const std::string& bytes, std::string& error) {
    catalogue::MoCatalogue read;
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!catalogue::parseMoCatalogue(view, read, error)) return false;
    if (!isUtf8(read.charset)) {
        error = "the catalogue is not UTF-8 (charset \"" + read.charset + "\")";
        return false;
    }
    std::unordered_map<std::string, std::string> english;
    for (const auto& [original, translation] : read.messages) {
        // A translation that would make snprintf read other arguments is left out: the original shows.
        if (!catalogue::sameFormatDirectives(original, translation)) continue;
        english.emplace(original, platform::utf8ToSjis(translation));
    }
    // Also reached when every entry was dropped for its format directives.
    if (english.empty()) {
        error = "the catalogue translates nothing";
        return false;
    }
    // Changed only after the last check, so each failure above leaves the previous language and
    // table in use.
    state.english = std::move(english);
    state.language = Language::English;
    return true;
}

bool setGameLanguage(Language language) {
    if (language == Language::Japanese) {
        state = LanguageState{};
        return true;
    }
    // Stands when the file gives no bytes at all; a refused catalogue overwrites it with its own
    // reason.
    std::string error = "cannot be read";
    if (const auto bytes = platform::readFile(kCataloguePath)) {
        if (useEnglishCatalogue(std::string(bytes->begin(), bytes->end()), error)) return true;
    }
    // Drops an English table loaded earlier, too: a failed switch ends in Japanese.
    state = LanguageState{};
    platform::logLine(std::string("English catalogue ") + kCataloguePath + ": " + error + sjis("; 日本語で続けます\n"));
    return false;
}

std::string tr(const char* utf8Japanese) {
    if (state.language == Language::English) {
        const auto found = state.english.find(utf8Japanese);
        if (found != state.english.end()) return found->second;
    }
    return sjis(utf8Japanese);
}

std::string localizedPath(const std::string& path) {
    if (state.language == Language::Japanese) return path;
    // For "stage/text.txt" the slash is at 5: "stage/" + "en" + "/text.txt". Whether that file
    // exists is not checked here.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "en/" + path;
    return path.substr(0, slash + 1) + "en" + path.substr(slash);
}

void noteLanguageFallback(const std::string& sjisPath, const std::string& reason) {
    static std::set<std::string> noted;
    // insert() reports false in second for a pair already noted; the set lasts for the whole run.
    if (!noted.insert(sjisPath + "|" + reason).second) return;
    platform::logLine(sjisPath + ": " + reason + sjis("; 日本語を表示します\n"));
}
