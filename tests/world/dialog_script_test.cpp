// Reading the scenario scripts: which lines of a file make up a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "support/test_support.h"
#include "world/scenario.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::writeFile;

// stage counts from 0, while the headers in file count from 1. after asks for the dialog after the
// clear, extra for the extra play's reading of the same text. An empty expected list means that
// the section yields no lines, which is not an error.
struct SectionCase {
    const char* name;
    std::string file;
    int stage;
    bool after;
    bool extra;
    std::vector<std::string> expected;
};

// One text read both ways. Normal play leaves out what stands between //exmode and //endif and
// ends at //ex, so "extra tail" is lost. Extra play keeps the block, passes over //ex and ends at
// break. "after break" belongs to neither.
const std::string kExtraScript =
    "//stage1\n"
    "I\ta.png\n"
    "normal one\n"
    "//exmode\n"
    "extra only\n"
    "//endif\n"
    "normal two\n"
    "//ex\n"
    "extra tail\n"
    "break\n"
    "after break\n";

// Stage 1 looks for //stage2, and stage 4 for //stage5, which its file lacks. A //stage1end header
// does not open the section of //stage1, although it begins with the same text. The stop at ex
// looks anywhere in a line: "next line" contains it, so that section ends before its first
// message.
std::vector<SectionCase> sectionCases() {
    return {
        {"opening section stops at break",
         "//stage1\nhello\nworld\nbreak\nnot shown\n", 0, false, false, {"hello", "world"}},
        {"the key is the stage number plus one",
         "//stage1\none\nbreak\n//stage2\ntwo\nbreak\n", 1, false, false, {"two"}},
        {"only a stage1end header: no opening dialog",
         "//stage1end\nbye\nbreak\n", 0, false, false, {}},
        {"only a stage1end header: the after-clear dialog runs",
         "//stage1end\nbye\nbreak\n", 0, true, false, {"bye"}},
        {"the after-clear header is the one with end",
         "//stage1\nhi\nbreak\n//stage1end\nbye\nbreak\n", 0, true, false, {"bye"}},
        {"empty lines and comments are skipped",
         "\n//stage1\n\nfirst\n// a note\n\nsecond\nbreak\n", 0, false, false, {"first", "second"}},
        {"normal play skips the exmode block and stops at ex", kExtraScript, 0, false, false,
         {"I\ta.png", "normal one", "normal two"}},
        {"extra play keeps the block and passes the ex comment", kExtraScript, 0, false, true,
         {"I\ta.png", "normal one", "extra only", "normal two", "extra tail"}},
        {"a message containing ex ends the section in normal play",
         "//stage1\nnext line\nsecond\nbreak\n", 0, false, false, {}},
        {"the file end closes a section without break",
         "//stage1\nlast words", 0, false, false, {"last words"}},
        {"a stage without a header has no lines", "//stage1\nhi\nbreak\n", 4, false, false, {}},
        {"CR LF line ends are removed", "//stage1\r\nhello\r\nbreak\r\n", 0, false, false, {"hello"}},
    };
}

TEST(DialogScript, SectionRules) {
    ScratchFolder folder("script");
    for (const SectionCase& c : sectionCases()) {
        const auto path = folder / "text.txt";
        // Every case writes over the same file, so it must be read before the next one is written.
        // The checks do not stop the loop, and the name tells which case failed.
        writeFile(path, c.file);
        const scenario::Section section = scenario::readSection(path.string(), c.stage, c.after, c.extra);
        EXPECT_EQ(section.status, scenario::ReadStatus::Ok) << c.name;
        EXPECT_EQ(section.lines, c.expected) << c.name;
    }
}

TEST(DialogScript, MissingFileIsReported) {
    ScratchFolder folder("script_missing");
    const scenario::Section section = scenario::readSection((folder / "none.txt").string(), 0, false, false);
    // A missing file has its own status, because a file without the wanted section also gives no
    // lines but reads as Ok.
    EXPECT_EQ(section.status, scenario::ReadStatus::Missing);
    EXPECT_TRUE(section.lines.empty());
}

// The messages count from 0, so the last one carries lineCount - 1; the header and break are not
// part of the count.
std::string numberedSection(int lineCount) {
    std::string text = "//stage1\n";
    for (int i = 0; i < lineCount; ++i) text += "line " + std::to_string(i) + "\n";
    return text + "break\n";
}

TEST(DialogScript, NinetyFiveLinesFitNinetySixDoNot) {
    ScratchFolder folder("script_long");
    const auto path = folder / "text.txt";
    writeFile(path, numberedSection(95));
    scenario::Section fits = scenario::readSection(path.string(), 0, false, false);
    EXPECT_EQ(fits.status, scenario::ReadStatus::Ok);
    EXPECT_EQ(fits.lines.size(), 95u);

    writeFile(path, numberedSection(120));
    scenario::Section full = scenario::readSection(path.string(), 0, false, false);
    EXPECT_EQ(full.status, scenario::ReadStatus::TooLong);
    ASSERT_EQ(full.lines.size(), 96u);
    EXPECT_EQ(full.lines.back(), "line 95");
}

TEST(DialogScript, OverLongLinesAreCutAndTheirTailDropped) {
    ScratchFolder folder("script_wide");
    const auto path = folder / "text.txt";
    // A tail that would be a face command if it became a line of its own.
    const std::string wide = std::string(511, 'a') + "IE\tevil.png";
    writeFile(path, "//stage1\n" + wide + "\nafter\nbreak\n");
    const scenario::Section section = scenario::readSection(path.string(), 0, false, false);
    // Two lines and not three: the tail after byte 511 is gone, unlike in the sheet's CSV reader,
    // where it becomes the next line.
    ASSERT_EQ(section.lines.size(), 2u);
    EXPECT_EQ(section.lines[0], std::string(511, 'a'));
    EXPECT_EQ(section.lines[1], "after");
}

TEST(DialogScript, CuttingNeverSplitsADoubleByteCharacter) {
    const std::string kanji = sjis("掃");
    // The byte counts below rest on this size. With a limit of 511 bytes, 510 + 2 is one too many,
    // so the whole character goes and 510 bytes remain; 509 + 2 fits exactly and only the b is
    // lost.
    ASSERT_EQ(kanji.size(), 2u);
    // 510 bytes, then a character whose second byte would be byte 512.
    const std::string line = std::string(510, 'a') + kanji + "b";
    EXPECT_EQ(scenario::clampLine(line), std::string(510, 'a'));
    // 509 bytes and the character fit exactly.
    const std::string fits = std::string(509, 'a') + kanji + "b";
    EXPECT_EQ(scenario::clampLine(fits), std::string(509, 'a') + kanji);
    // A zero byte ends the text.
    EXPECT_EQ(scenario::clampLine(std::string("ab\0cd", 5)), "ab");
}

// Both paths are relative, so they depend on the working directory at the time of reading.
TEST(DialogScript, ScriptFilePaths) {
    EXPECT_EQ(scenario::scriptPath(false), "stage/text.txt");
    EXPECT_EQ(scenario::scriptPath(true), "stage/ending.txt");
}

}  // namespace
