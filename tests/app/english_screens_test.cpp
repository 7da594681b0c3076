// In English no screen shows Japanese: the game is walked through the title,
// the options, the music room, the extras, the scores, the replay list, the
// difficulty screen, a stage's opening talk and the pause menu, and every
// text handed to the font is read. The same walk in Japanese shows the
// observer does see Japanese when there is some.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/command_line.h"
#include "app/language.h"
#include "app/main_loop.h"
#include "platform/font.h"
#include "platform/text.h"
#include "support/bilingual_folder.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string>* seenTexts = nullptr;  // what the font was given in the current walk
void noteText(const std::string& sjisText) { seenTexts->insert(sjisText); }

bool hasJapanese(const std::string& sjisText) {
    for (const char c : sjisText)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Pad bits of the input script: down 01, up 08, Z 10, X 20, C 40.
std::string walkThroughTheScreens() {
    std::string script = "1 10\n40 0\n";  // skip the opening
    auto tap = [&script](const char* mask, int wait = 8) {
        script += std::string("1 ") + mask + "\n" + std::to_string(wait) + " 0\n";
    };
    auto times = [&tap](int n, const char* mask) {
        for (int i = 0; i < n; ++i) tap(mask);
    };
    tap("20");                                      // the title's cursor to EXIT, wherever it was kept
    times(1, "8"), tap("10", 30);                   // Option
    times(7, "1"), tap("10", 30);                   // every line, out through Exit
    times(2, "8"), tap("10", 40), tap("20", 30);    // Music room
    times(1, "1"), tap("10", 40), tap("20", 30);    // Extras
    times(2, "8"), tap("10", 40), tap("20", 30);    // Scores
    times(1, "8"), tap("10", 40), tap("20", 30);    // Replays
    times(2, "8"), tap("10", 40);                   // Start: the difficulty screen
    times(4, "1"), tap("10", 150);                  // round to the first entry, into the stage
    for (int i = 0; i < 14; ++i) tap("10", 30);     // the opening talk
    script += "200 0\n";
    tap("40", 20), tap("1"), tap("10", 20);         // pause, Restart: "Are you sure?"
    tap("20", 20), tap("20", 20);
    return script;
}

struct Walk {
    std::set<std::string> texts;
    int status = -1;
};

Walk walk(const char* language, const fs::path& folder, const std::string& script, long long passes) {
    testsupport::writeFile(folder / "walk.txt", script);
    CommandLine options;
    options.dataDir = folder.string();
    options.headless = true;
    options.drawEveryPass = true;
    options.inputScript = (folder / "walk.txt").string();
    options.language = language;
    Walk result;
    seenTexts = &result.texts;
    platform::setDrawnTextObserver(noteText);
    const auto previous = fs::current_path();
    result.status = RunGameSteered(options, [passes](long long pass) { return pass < passes; });
    fs::current_path(previous);
    platform::setDrawnTextObserver(nullptr);
    seenTexts = nullptr;
    setGameLanguage(Language::Japanese);
    return result;
}

Walk walk(const char* language) {
    const testsupport::BilingualFolder folder;
    return walk(language, folder.path(), walkThroughTheScreens(), 2200);
}

TEST(EnglishScreens, ShowNoJapaneseText) {
    const Walk english = walk("en");
    ASSERT_EQ(english.status, 0);
    for (const char* expected : {"Language", "English", "Exit", "To unlock: nothing", "There are no replay files.",
                                 "For those not used to action games", "Good morning, lovely day, isn't it?",
                                 "Are you sure?"})
        EXPECT_EQ(english.texts.count(expected), 1u) << "\"" << expected << "\" was never shown: the walk lost its way";
    for (const std::string& text : english.texts)
        EXPECT_FALSE(hasJapanese(text)) << "Japanese on an English screen: " << platform::sjisToUtf8(text);
}

TEST(EnglishScreens, TheSameWalkInJapaneseShowsJapanese) {
    const Walk japanese = walk("ja");
    ASSERT_EQ(japanese.status, 0);
    EXPECT_EQ(japanese.texts.count(platform::utf8ToSjis("言語/Language")), 1u);
    EXPECT_EQ(japanese.texts.count(platform::utf8ToSjis("よろしいですか？")), 1u);
}

}  // namespace

// The English comments missing: the music room shows the Japanese ones.
TEST(EnglishScreens, TheMusicRoomFallsBackToJapaneseComments) {
    const testsupport::BilingualFolder folder;
    fs::remove(folder / "stage");
    fs::create_directories(folder / "stage/en");
    for (const auto& entry : fs::directory_iterator(testsupport::dataDir() / "stage"))
        if (entry.is_regular_file()) fs::create_symlink(entry.path(), folder / "stage" / entry.path().filename());
    fs::create_symlink(testsupport::dataDir() / "stage/en/text.txt", folder / "stage/en/text.txt");
    // Skip the opening, the cursor to EXIT, up three lines to the music room.
    const std::string toTheMusicRoom = "1 10\n40 0\n1 20\n8 0\n1 8\n8 0\n1 8\n8 0\n1 8\n8 0\n1 10\n40 0\n";
    const Walk english = walk("en", folder.path(), toTheMusicRoom, 120);
    ASSERT_EQ(english.status, 0);
    EXPECT_EQ(english.texts.count("01: A Broom in the Precincts"), 1u) << "the walk did not reach the music room";
    EXPECT_EQ(english.texts.count(platform::utf8ToSjis("タイトル画面の曲です。")), 1u);
    EXPECT_NE(testsupport::readFile(folder / "log.txt").find("stage/en/comment.txt: missing"), std::string::npos);
}
