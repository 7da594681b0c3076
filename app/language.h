// The language the game speaks: Japanese (the original) or English.
//
// The program's own texts are written in Japanese in the source, each through
// tr(); in English they are looked up in the compiled catalogue
// "locale/en/LC_MESSAGES/kesmaru.mo" (made from po/en.po at build time) and
// converted to Shift-JIS as the catalogue is loaded. The scenario, the ending
// and the music-room comments have parallel files under "stage/en/".
// Nothing here touches the simulation: a replay plays the same in both.
#pragma once
#include <optional>
#include <string>
#include <string_view>

enum class Language { Japanese, English };

// The locale variables gettext reads, in its order; empty means unset.
struct LocaleVariables {
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};
LocaleVariables localeOfThisRun();
// The first variable that is set decides: a Japanese locale ("ja", "ja_JP.UTF-8"),
// "C", "POSIX" (and "C.UTF-8") or none at all speak Japanese; any other, English.
Language languageForLocale(const LocaleVariables& locale);

// "ja" / "en", as --language, settings.ini and --report write them.
const char* languageCode(Language language);
std::optional<Language> languageFromCode(std::string_view code);
// The language's name in itself ("日本語" / "English"), Shift-JIS, for the options screen.
std::string languageOwnName(Language language);

// The language in use (Japanese until set).
Language gameLanguage();
// Makes the language current. English needs its catalogue: when it is missing
// or damaged the game stays in Japanese, says so in one log line, and false is returned.
bool setGameLanguage(Language language);
// Loads English from the given catalogue bytes (the catalogue tests use it).
bool useEnglishCatalogue(const std::string& bytes, std::string& error);

// A text of the program in the current language, as Shift-JIS. The argument is
// the Japanese original in UTF-8 (the catalogue's key); an untranslated text
// stays Japanese.
std::string tr(const char* utf8Japanese);
// Marks a Japanese text for the catalogue where it is only stored, to be passed
// through tr() when shown (tables of menu texts).
constexpr const char* trLater(const char* utf8Japanese) { return utf8Japanese; }

// A content file in the current language: "stage/text.txt" becomes
// "stage/en/text.txt" in English; unchanged in Japanese.
std::string localizedPath(const std::string& path);

// One log line the first time a file in the language in use cannot be used
// and the Japanese one is shown instead (once per file and reason).
void noteLanguageFallback(const std::string& sjisPath, const std::string& reason);

constexpr const char* kCataloguePath = "./locale/en/LC_MESSAGES/kesmaru.mo";
