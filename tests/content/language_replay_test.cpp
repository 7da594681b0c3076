// Replays do not depend on the language: the title demos and the recorded
// course run verify to the same world in Japanese and in English (the
// English dialogs take the same key presses as the Japanese ones).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bilingual_folder.h"

namespace {

namespace fs = std::filesystem;

testsupport::RunResult verify(const testsupport::BilingualFolder& game, const fs::path& replay, const char* language) {
    return testsupport::runGame("--verify-replay '" + replay.string() + "' --data '" + game.path().string() +
                                "' --report --language " + language);
}

void expectSameWorldInBothLanguages(const fs::path& replay) {
    const testsupport::BilingualFolder game;
    const auto japanese = verify(game, replay, "ja");
    const auto english = verify(game, replay, "en");
    ASSERT_EQ(japanese.exitCode, 0) << japanese.out << japanese.err;
    ASSERT_EQ(english.exitCode, 0) << english.out << english.err;
    EXPECT_EQ(testsupport::reportField(japanese.out, "language"), "\"ja\"");
    EXPECT_EQ(testsupport::reportField(english.out, "language"), "\"en\"") << "the English catalogue was not used";
    ASSERT_NE(testsupport::reportField(japanese.out, "stateHash"), "");
    for (const char* name : {"stateHash", "worldHash", "score", "stage", "passes"})
        EXPECT_EQ(testsupport::reportField(english.out, name), testsupport::reportField(japanese.out, name)) << name << " of " << replay;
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
