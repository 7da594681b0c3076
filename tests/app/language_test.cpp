// The language the game speaks: the locale rule, the compiled catalogue and
// its reader, and settings.ini where the choice is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/language.h"
#include "app/mo_catalogue.h"
#include "persist/settings.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Follows the game's language from the choice, by locale or settings.ini, to the texts read out of
// the compiled catalogue. The reader tests give parseMoCatalogue real, hand-made and damaged bytes
// and leave the game's language alone. The tests around tr, useEnglishCatalogue and
// setGameLanguage change state the whole process shares, so they hold a JapaneseAfterwards. The
// real catalogue is read from beside the game binary, so the build has to have produced it first.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

TEST(LanguageRule, FollowsTheFirstLocaleVariableThatIsSet) {
    // An empty string counts as not set. The first variable with a value decides alone, so LC_ALL
    // "C" gives Japanese even with LANG at en_US. Only the language part before "_", "." or "@" is
    // compared, and as a whole: "ja_JP.eucJP@x" is ja, "jam" is not. Languages other than Japanese
    // get English.
    const LocaleCase cases[] = {
        {"", "", "", Language::Japanese},                              // nothing set
        {"", "", "C", Language::Japanese},
        {"", "", "POSIX", Language::Japanese},
        {"", "", "C.UTF-8", Language::Japanese},
        {"", "", "ja_JP.UTF-8", Language::Japanese},
        {"", "", "ja", Language::Japanese},
        {"", "", "ja_JP.eucJP@x", Language::Japanese},
        {"", "", "en_US.UTF-8", Language::English},
        {"", "", "de_DE.UTF-8", Language::English},
        {"", "", "jam", Language::English},                            // not "ja" as a language
        {"", "", "Cx", Language::English},
        {"C", "", "en_US.UTF-8", Language::Japanese},                  // LC_ALL wins
        {"fr_FR.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
        {"", "ja_JP.UTF-8", "en_GB.UTF-8", Language::Japanese},        // then LC_MESSAGES
        {"", "en_GB.UTF-8", "ja_JP.UTF-8", Language::English},
        {"", "", "ja_JP", Language::Japanese},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(languageForLocale({c.lcAll, c.lcMessages, c.lang}), c.expected)
            << "LC_ALL='" << c.lcAll << "' LC_MESSAGES='" << c.lcMessages << "' LANG='" << c.lang << "'";
    }
}

TEST(LanguageRule, CodesReadBackAndRefuseOthers) {
    EXPECT_EQ(languageFromCode(languageCode(Language::Japanese)), Language::Japanese);
    EXPECT_EQ(languageFromCode(languageCode(Language::English)), Language::English);
    // Codes must match exactly: neither another case nor a trailing blank is forgiven.
    for (const char* bad : {"", "EN", "fr", "english", "ja "}) EXPECT_FALSE(languageFromCode(bad)) << bad;
}

// The catalogue the build compiles from po/en.po.
std::string englishCatalogue() {
    return testsupport::readFile(testsupport::gameBinary().parent_path() / "locale/en/LC_MESSAGES/kesmaru.mo");
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    // The span only points into the string, so the string must outlive it; a temporary passed in
    // the same call lasts until that statement ends.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Puts the game back to Japanese after a test that switched it.
struct JapaneseAfterwards {
    // Done in a destructor so that it also happens when a failed ASSERT leaves the test early.
    ~JapaneseAfterwards() { setGameLanguage(Language::Japanese); }
};

TEST(EnglishCatalogue, TranslatesEveryTextIntoEnglishLetters) {
    const std::string bytes = englishCatalogue();
    ASSERT_FALSE(bytes.empty()) << "the build did not compile po/en.po";
    catalogue::MoCatalogue read;
    std::string error;
    ASSERT_TRUE(catalogue::parseMoCatalogue(bytesOf(bytes), read, error)) << error;
    EXPECT_EQ(read.charset, "UTF-8");
    // Keeps the loop below from passing on a catalogue that is nearly empty.
    ASSERT_GT(read.messages.size(), 100u);
    for (const auto& [original, translation] : read.messages) {
        // English screens show no Japanese: every byte of a translation is printable ASCII or a line break.
        for (const char c : translation)
            EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << "in the translation of " << original;
        // Texts such as "%2d left" are filled in as format strings, so a directive that differs
        // from the original would not fit the argument it is given.
        EXPECT_TRUE(catalogue::sameFormatDirectives(original, translation)) << original << " -> " << translation;
    }
}

TEST(EnglishCatalogue, TrShowsTheTranslationAsShiftJisAndFallsBackForUnknownTexts) {
    JapaneseAfterwards restore;
    // Before the switch tr hands back the original, turned from the source's UTF-8 into Shift-JIS.
    EXPECT_EQ(tr("はい"), platform::utf8ToSjis("はい"));
    std::string error;
    // Takes the catalogue's bytes, not a path, and on success also switches the language.
    ASSERT_TRUE(useEnglishCatalogue(englishCatalogue(), error)) << error;
    EXPECT_EQ(gameLanguage(), Language::English);
    EXPECT_EQ(tr("はい"), "Yes");
    EXPECT_EQ(tr("コンティニューしますか？ あと%2d回"), "Continue? %2d left");
    EXPECT_EQ(tr("まだ訳されていない文"), platform::utf8ToSjis("まだ訳されていない文"));
    // The "en" folder goes in just before the file name, and whatever stands in front, such as
    // "./", is kept.
    EXPECT_EQ(localizedPath("stage/text.txt"), "stage/en/text.txt");
    EXPECT_EQ(localizedPath("./stage/comment.txt"), "./stage/en/comment.txt");
}

TEST(EnglishCatalogue, DirectivesMustMatchTheOriginal) {
    // Directives are compared with their width and in order: "%2d" against "%d" fails, and so does
    // "%s %02d" for "%02d：%s". A percent sign that starts no directive, as in "90%以上" or "a 90%
    // rate", does not count.
    struct Case {
        const char* original;
        const char* translation;
        bool same;
    } cases[] = {
        {"得点 %d", "Score %d", true},           {"清掃率 %d%%", "Cleaned %d%%", true},
        {"あと%2d回", "%2d left", true},         {"あと%2d回", "%d left", false},
        {"%s の記録", "%d records", false},      {"%02d：%s", "%s %02d", false},
        {"90%以上", "a 90% rate", true},         {"得点 %d", "Score", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(catalogue::sameFormatDirectives(c.original, c.translation), c.same)
            << c.original << " / " << c.translation;
}

// A small catalogue written by hand: the header entry and one text.
std::string handMadeCatalogue() {
    const std::string header = "Content-Type: text/plain; charset=UTF-8\n", original = "はい", translation = "Yes";
    // The header takes 28 bytes, then come two tables of two entries, 8 bytes each: originals at
    // 28, translations at 44. The strings therefore start at 60.
    std::string out(28 + 32, '\0');
    auto put = [&out](std::size_t at, std::uint32_t value) { std::memcpy(&out[at], &value, 4); };
    // The words not put here stay zero from the fill, which means revision 0 and no hash table.
    put(0, 0x950412DEu);
    put(8, 2);
    put(12, 28);
    put(16, 44);
    auto addString = [&out, &put](std::size_t entry, const std::string& text) {
        // The length leaves out the closing zero byte, and the offset is the end of the data
        // before the text is added. "はい" is 6 bytes at 61, so the header text starts at 68.
        put(entry, std::uint32_t(text.size()));
        put(entry + 4, std::uint32_t(out.size()));
        out += text;
        out += '\0';
    };
    // Entry n of one table belongs to entry n of the other, and the format wants the originals
    // sorted, so the empty one that carries the header comes first.
    addString(28, "");
    addString(36, original);
    addString(44, header);
    addString(52, translation);
    return out;
}

TEST(MoReader, ReadsAHandMadeCatalogue) {
    catalogue::MoCatalogue read;
    std::string error;
    ASSERT_TRUE(catalogue::parseMoCatalogue(bytesOf(handMadeCatalogue()), read, error)) << error;
    // The file has two entries, but the header is not counted as a message.
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages.at("はい"), "Yes");
}

TEST(MoReader, RefusesDamagedCataloguesWithoutReadingOutside) {
    const std::string good = handMadeCatalogue();
    // Overwrites one 32-bit word in a copy. The words at 36 and 40 are the length and offset of
    // "はい": with length 7 instead of 6 its end falls on byte 68, the "C" of the header text, where
    // a zero is expected.
    auto patched = [&good](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty file", "", "too short"},
        {"header cut short", good.substr(0, 20), "too short"},
        {"wrong magic", patched(0, 0x12345678u), "magic"},
        {"unknown revision", patched(4, 0x00020000u), "revision"},
        {"table past the end", patched(12, 0xFFFFFFF0u), "outside the file"},
        {"count past the end", patched(8, 90000), "outside the file"},
        {"too many strings", patched(8, 0xFFFFFFFFu), "too many"},
        {"string offset past the end", patched(40, 0xFFFFFFF0u), "outside the file"},
        {"string length past the end", patched(36, 0xFFFFFFF0u), "outside the file"},
        {"string without its zero byte", patched(36, 7), "not terminated"},
        {"file cut inside the strings", good.substr(0, good.size() - 2), "outside the file"},
    };
    for (const Case& c : cases) {
        catalogue::MoCatalogue read;
        std::string error;
        EXPECT_FALSE(catalogue::parseMoCatalogue(bytesOf(c.bytes), read, error)) << c.name;
        // The reason is checked too, so a case cannot pass by being refused for some other damage.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(read.messages.empty()) << c.name;
    }
}

// Every cut of the real catalogue, and every one of its table words made
// huge, is refused or read whole; nothing is read outside the bytes (the
// sanitizer build would stop here).
TEST(MoReader, SurvivesEveryCutAndEveryWildTableWord) {
    const std::string good = englishCatalogue();
    ASSERT_GT(good.size(), 64u);
    std::size_t readWhole = 0;
    for (std::size_t size = 0; size < good.size(); ++size) {
        // An exact copy in its own allocation, so that reading even one byte too far leaves the
        // buffer and can be noticed.
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        catalogue::MoCatalogue read;
        std::string error;
        readWhole += catalogue::parseMoCatalogue(cut, read, error);
    }
    EXPECT_EQ(readWhole, 0u) << "a cut catalogue was taken for a whole one";
    std::uint32_t count = 0;
    std::memcpy(&count, good.data() + 8, 4);
    // Each string has an 8-byte entry in both tables, hence 16 bytes per string after the header.
    const std::size_t tableEnd = 28 + 16 * std::size_t(count);
    // Starts at 4 to leave the magic number whole; with it broken the reader would stop before
    // reaching the tables.
    for (std::size_t at = 4; at + 4 <= tableEnd && at + 4 <= good.size(); at += 4) {
        // The file's own size is the nearest wrong offset, one past the last byte; the two large
        // values would overflow careless 32-bit sums.
        for (const std::uint32_t wild : {0xFFFFFFFFu, 0x7FFFFFFFu, std::uint32_t(good.size())}) {
            std::vector<std::uint8_t> bytes(good.begin(), good.end());
            std::memcpy(bytes.data() + at, &wild, 4);
            catalogue::MoCatalogue read;
            std::string error;
            // Not every changed word has to make the catalogue unreadable, so success is accepted;
            // a refusal must give its reason.
            if (!catalogue::parseMoCatalogue(bytes, read, error)) {
                EXPECT_FALSE(error.empty()) << "word at " << at;
            }
        }
    }
}

TEST(MoReader, ADamagedCatalogueKeepsTheGameInJapanese) {
    JapaneseAfterwards restore;
    std::string error;
    // The cut keeps the 28-byte header but ends inside the tables, which take over 1600 bytes for
    // more than a hundred texts.
    EXPECT_FALSE(useEnglishCatalogue(englishCatalogue().substr(0, 100), error));
    EXPECT_EQ(gameLanguage(), Language::Japanese);
    EXPECT_EQ(tr("はい"), platform::utf8ToSjis("はい"));
}

// setGameLanguage reads the catalogue from the game folder (the working directory).
TEST(MoReader, AMissingOrDamagedCatalogueFileIsLoggedOnceAndJapaneseStays) {
    JapaneseAfterwards restore;
    testsupport::ScratchFolder folder("no_catalogue");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    platform::setLogToStderr(true);
    testing::internal::CaptureStderr();
    const bool missing = setGameLanguage(Language::English);
    // Longer than the 28-byte header, so it gets past the length check and is refused for its
    // magic number.
    testsupport::writeFile(folder / "locale/en/LC_MESSAGES/kesmaru.mo", "not a catalogue at all, only text");
    const bool damaged = setGameLanguage(Language::English);
    const std::string log = testing::internal::GetCapturedStderr();
    platform::setLogToStderr(false);
    // The working directory and the log setting belong to the whole process, so both are put back
    // before the results are checked.
    fs::current_path(previous);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(gameLanguage(), Language::Japanese);
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_NE(log.find("magic"), std::string::npos) << log;
}

TEST(SettingsFile, WritesEveryKeyAndReadsItBack) {
    Settings values;
    values.language = "en";
    const std::string text = FormatSettings(values);
    EXPECT_NE(text.find("language=en\n"), std::string::npos) << text;
    // Stays empty only if the parser accepts every line FormatSettings writes, those for untouched
    // settings included.
    std::vector<std::string> problems;
    EXPECT_EQ(ParseSettings(text, &problems).language, "en");
    EXPECT_TRUE(problems.empty());
}

TEST(SettingsFile, IgnoresWhatItCannotUse) {
    // A bad line costs one problem and is dropped whole, while the lines around it still count.
    // Blanks and a carriage return around a value are trimmed, and the last line needs no line
    // break.
    struct Case {
        const char* name;
        std::string text;
        const char* language;
        std::size_t problems;
    } cases[] = {
        {"empty file", "", "", 0},
        {"comments and blanks", "# mine\n\n   \nlanguage = ja \r\n", "ja", 0},
        {"unknown key", "colour=blue\nlanguage=en\n", "en", 1},
        {"line without '='", "language\n", "", 1},
        {"control bytes in a value", "language=e\x01n\n", "", 1},
        {"a value too long", "language=" + std::string(70, 'a') + "\n", "", 1},
        {"the last line wins", "language=ja\nlanguage=en", "en", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(ParseSettings(c.text, &problems).language, c.language) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
}

}  // namespace
