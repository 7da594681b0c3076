// The scenario in English: a section is shown in English only when it steps
// like its Japanese twin; anything else falls back to the Japanese section
// with one line in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/language.h"
#include "world/dialog.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "world/localized_scenario.h"

namespace {

using testsupport::writeFile;

// The Japanese side of the comparison: a face command, a message, a second face command, a second
// message, then the break that ends the section. An English section is shown only if it has the
// same commands, with the same picture names, and its messages in the same places. Adding or
// removing a line here means changing the English texts below as well.
constexpr const char* kJapanese = "//stage1\nI\ta.png\nおはよう。\nSE\tb.png\nやあ。\nbreak\n";

class EnglishScenario : public ::testing::Test {
protected:
    // The working directory moves to the scratch folder first, since the scenario is read by a
    // path relative to it. The Japanese text is stored as Shift-JIS, while the catalogue comes
    // from the locale folder beside the game binary.
    EnglishScenario() : folder_("english_scenario") {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        writeFile(folder_ / "stage/text.txt", platform::utf8ToSjis(kJapanese));
        std::string error;
        const std::string catalogue = testsupport::readFile(testsupport::gameBinary().parent_path() /
                                                            "locale/en/LC_MESSAGES/kesmaru.mo");
        EXPECT_TRUE(useEnglishCatalogue(catalogue, error)) << error;
    }
    // Language and working directory belong to the whole process, so both are put back for the
    // next test. This body runs before folder_ is destroyed, so the process has left the scratch
    // folder by then.
    ~EnglishScenario() override {
        setGameLanguage(Language::Japanese);
        std::filesystem::current_path(previousFolder_);
    }
    void english(const std::string& text) { writeFile(folder_ / "stage/en/text.txt", text); }
    std::string firstMessage() {
        const auto section = scenario::readDialogSection(0, false, false, false);
        return section.lines.size() > 1 ? platform::sjisToUtf8(section.lines[1]) : "(none)";
    }

    testsupport::ScratchFolder folder_;
    std::filesystem::path previousFolder_;
};

TEST_F(EnglishScenario, ATwinOfTheSameShapeIsShown) {
    // The tab keeps "So, hi." a message: without it the leading S reads as a face command, as a
    // case of the next test shows. The tab stays in the line that is returned.
    english("//stage1\nI\ta.png\nGood morning.\nSE\tb.png\n\tSo, hi.\nbreak\n");
    EXPECT_EQ(firstMessage(), "Good morning.");
    EXPECT_EQ(scenario::readDialogSection(0, false, false, false).lines[3], "\tSo, hi.");
}

TEST_F(EnglishScenario, JapaneseIsShownWhenTheEnglishCannotStepAlike) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no English file", nullptr},
        {"no section", "//stage2\nI\ta.png\nHi.\nbreak\n"},
        {"a message more", "//stage1\nI\ta.png\nGood morning.\nAgain.\nSE\tb.png\nHi.\nbreak\n"},
        {"a message less", "//stage1\nI\ta.png\nGood morning.\nSE\tb.png\nbreak\n"},
        {"another face", "//stage1\nI\tc.png\nGood morning.\nSE\tb.png\nHi.\nbreak\n"},
        {"a face where a message was", "//stage1\nI\ta.png\nC\nSE\tb.png\nHi.\nbreak\n"},
        {"a message read as a command", "//stage1\nI\ta.png\nGood morning.\nSE\tb.png\nSo, hi.\nbreak\n"},
        {"a section cut short by a word", "//stage1\nI\ta.png\nGood morning.\nSE\tb.png\nNext!\nbreak\n"},
    };
    for (const auto& c : cases) {
        // Each case starts without an English file, so the null case cannot pick up one left by
        // another case.
        std::filesystem::remove(folder_ / "stage/en/text.txt");
        if (c.text) english(c.text);
        EXPECT_EQ(firstMessage(), "おはよう。") << c.name;
    }
}

TEST_F(EnglishScenario, AFallbackIsLoggedOnce) {
    // This section lacks the second face and the second message, so it cannot stand in for the
    // Japanese one. Two reads with equal arguments must name the file once between them.
    english("//stage1\nI\ta.png\nGood morning.\nbreak\n");
    platform::setLogToStderr(true);
    testing::internal::CaptureStderr();
    scenario::readDialogSection(0, false, true, false);
    scenario::readDialogSection(0, false, true, false);
    const std::string log = testing::internal::GetCapturedStderr();
    platform::setLogToStderr(false);
    const auto first = log.find("stage/en/text.txt");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("stage/en/text.txt", first + 1), std::string::npos) << "logged twice:\n" << log;
}

TEST_F(EnglishScenario, JapaneseNeverLooksForTheEnglishFile) {
    setGameLanguage(Language::Japanese);
    // The shape matches the Japanese section, so only the chosen language can keep this text from
    // being shown.
    english("//stage1\nI\ta.png\nGood morning.\nSE\tb.png\nHi.\nbreak\n");
    EXPECT_EQ(firstMessage(), "おはよう。");
}

// A message box tells its fault in the language in use, under its caption.
TEST_F(EnglishScenario, FatalErrorsSpeakEnglish) {
    std::filesystem::remove(folder_ / "stage/text.txt");
    CGame state;
    // The global points at a local object here, so it is cleared again before the test returns and
    // state goes away.
    game = &state;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartDialog(0, false, false, false));
    const std::string box = testing::internal::GetCapturedStderr();
    game = nullptr;
    EXPECT_TRUE(state.fatalErrorRaised);
    EXPECT_NE(box.find("Kesmaru error"), std::string::npos) << box;
    EXPECT_NE(box.find("The scenario file cannot be found."), std::string::npos) << box;
}

}  // namespace
