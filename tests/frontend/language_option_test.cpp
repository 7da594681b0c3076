// The options screen's language line: Decide switches the language at once
// and keeps the choice in settings.ini; a settings file that cannot be
// written is told on the screen and the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/command_line.h"
#include "app/language.h"
#include "app/main_loop.h"
#include "persist/settings.h"
#include "platform/font.h"
#include "support/bilingual_folder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string>* seenTexts = nullptr;
void noteText(const std::string& sjisText) { seenTexts->insert(sjisText); }

// Skip the opening, cursor to EXIT, up to OPTION, in, down to the language
// line, Decide once, wait on the screen, then leave through Exit (past the
// hit-mark line) (the screen
// keeps its cursor until it is left, and the next walk starts in this process).
constexpr const char* kSwitchOnce = "1 10\n40 0\n1 20\n8 0\n1 8\n8 0\n1 10\n30 0\n"
                                    "1 1\n8 0\n1 1\n8 0\n1 1\n8 0\n1 1\n8 0\n1 1\n8 0\n1 10\n60 0\n"
                                    "1 1\n8 0\n1 1\n8 0\n1 10\n30 0\n";

struct Switched {
    std::set<std::string> texts;
    Language language = Language::Japanese;
};

Switched switchOnce(const testsupport::BilingualFolder& folder, const char* startLanguage) {
    testsupport::writeFile(folder / "switch.txt", kSwitchOnce);
    CommandLine options;
    options.dataDir = folder.path().string();
    options.headless = true;
    options.drawEveryPass = true;
    options.inputScript = (folder / "switch.txt").string();
    options.language = startLanguage;
    Switched result;
    seenTexts = &result.texts;
    platform::setDrawnTextObserver(noteText);
    const auto previous = fs::current_path();
    RunGameSteered(options, [&result](long long pass) {
        result.language = gameLanguage();
        return pass < 260;
    });
    fs::current_path(previous);
    platform::setDrawnTextObserver(nullptr);
    seenTexts = nullptr;
    setGameLanguage(Language::Japanese);
    return result;
}

TEST(LanguageOption, SwitchesAtOnceAndIsRemembered) {
    const testsupport::BilingualFolder folder;
    const Switched run = switchOnce(folder, "ja");
    EXPECT_EQ(run.language, Language::English);
    EXPECT_EQ(run.texts.count("Language"), 1u) << "the screen was not drawn in English after the switch";
    EXPECT_NE(testsupport::readFile(folder / "settings.ini").find("language=en\n"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(folder / "config.ini").size(), 30u) << "config.ini keeps its 30 bytes";

    // The next start follows the file (no --language), and switching back writes Japanese.
    EXPECT_EQ(ParseSettings(testsupport::readFile(folder / "settings.ini")).language, "en");
    const Switched back = switchOnce(folder, "");
    EXPECT_EQ(back.language, Language::Japanese);
    EXPECT_EQ(back.texts.count("English"), 1u) << "the second start did not begin in English";
    EXPECT_NE(testsupport::readFile(folder / "settings.ini").find("language=ja\n"), std::string::npos);
}

TEST(LanguageOption, AFailedSaveIsToldAndTheGameGoesOn) {
    const testsupport::BilingualFolder folder;
    fs::create_directory(folder / "settings.ini");  // nothing can be renamed over a folder
    const Switched run = switchOnce(folder, "ja");
    EXPECT_EQ(run.language, Language::English) << "the switch itself still happens";
    EXPECT_EQ(run.texts.count("The settings could not be saved."), 1u);
    EXPECT_TRUE(fs::is_directory(folder / "settings.ini"));
}

}  // namespace
