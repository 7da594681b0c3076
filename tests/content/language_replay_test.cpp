// Replays do not depend on the language: the title demos and the recorded
// course run verify to the same world in Japanese and in English (the
// English dialogs take the same key presses as the Japanese ones).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string rawField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const auto at = json.find(key);
    if (at == std::string::npos) return "";
    const auto start = at + key.size();
    return json.substr(start, json.find_first_of(",}\n", start) - start);
}

// A game folder of the committed content and the compiled catalogues.
struct BilingualFolder {
    testsupport::ScratchFolder folder{"bilingual"};
    BilingualFolder() {
        for (const auto& entry : fs::directory_iterator(testsupport::dataDir()))
            fs::create_symlink(entry.path(), folder / entry.path().filename().string());
        fs::create_symlink(testsupport::gameBinary().parent_path() / "locale", folder / "locale");
        fs::create_directory(folder / "replay");
    }
    testsupport::RunResult verify(const fs::path& replay, const char* language) const {
        return testsupport::runGame("--verify-replay '" + replay.string() + "' --data '" + folder.path().string() +
                                    "' --report --language " + language);
    }
};

void expectSameWorldInBothLanguages(const fs::path& replay) {
    const BilingualFolder game;
    const auto japanese = game.verify(replay, "ja");
    const auto english = game.verify(replay, "en");
    ASSERT_EQ(japanese.exitCode, 0) << japanese.out << japanese.err;
    ASSERT_EQ(english.exitCode, 0) << english.out << english.err;
    EXPECT_EQ(rawField(japanese.out, "language"), "\"ja\"");
    EXPECT_EQ(rawField(english.out, "language"), "\"en\"") << "the English catalogue was not used";
    ASSERT_NE(rawField(japanese.out, "stateHash"), "");
    for (const char* name : {"stateHash", "worldHash", "score", "stage", "passes"})
        EXPECT_EQ(rawField(english.out, name), rawField(japanese.out, name)) << name << " of " << replay;
}

TEST(LanguageNeutralReplays, TitleDemosPlayTheSameInEnglish) {
    for (const char* demo : {"demo1.dat", "demo2.dat", "demo3.dat"}) {
        SCOPED_TRACE(demo);
        expectSameWorldInBothLanguages(testsupport::dataDir() / demo);
    }
}

TEST(LanguageNeutralReplays, TheRecordedCoursePlaysTheSameInEnglish) {
    expectSameWorldInBothLanguages(testsupport::sourceDir() / "tests/content/course/easy.rep");
}

}  // namespace
