/*
 * Exercises the platform file functions on real files: reading by line and by byte, Shift-JIS
 * paths, atomic replacement, and listing and changing folders. Each test makes its own
 * ScratchFolder, usually fills it through testsupport::writeFile, then compares what a platform
 * call returns or leaves on disk. The line-ending table goes through readAllLines, which runs a
 * FileReader to its end; the other tests call the platform functions directly. The permission test
 * has to restore the folder's mode before it checks anything.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace {

using testsupport::ScratchFolder;

// Uses EXPECT because gtest's ASSERT macros do not compile in a function that returns a value. The
// atEnd check after the loop catches a readLine that gives up before the bytes run out.
std::vector<std::string> readAllLines(const std::string& path, int maxBytes) {
    platform::FileReader reader;
    EXPECT_TRUE(reader.open(path, 1 << 20));
    std::vector<std::string> lines;
    while (auto line = reader.readLine(maxBytes)) lines.push_back(*line);
    EXPECT_TRUE(reader.atEnd());
    return lines;
}

TEST(FileReaderTest, ReadLineHandlesEveryLineEnding) {
    struct Case {
        const char* name;
        std::string bytes;
        // One more than the longest piece a line is cut into: with 4, "abcdefgh" comes back as
        // "abc", "def" and "gh".
        int maxBytes;
        std::vector<std::string> lines;
    };
    // A piece that fills up right before a line end must not leave an empty line behind it:
    // "abc\r\nd\n" at 4 gives "abc" and "d". A final newline adds no line either, yet a file of
    // just "\n" holds one empty line.
    const Case cases[] = {
        {"crlf", "ab\r\ncd\r\n", 256, {"ab", "cd"}},
        {"lf", "ab\ncd\n", 256, {"ab", "cd"}},
        {"lone cr", "ab\rcd\r", 256, {"ab", "cd"}},
        {"last line without newline", "ab\ncd", 256, {"ab", "cd"}},
        {"empty lines kept", "a\n\n\r\n\nb\n", 256, {"a", "", "", "", "b"}},
        {"long line split at maxBytes - 1", "abcdefgh\nxy\n", 4, {"abc", "def", "gh", "xy"}},
        {"cut exactly before the line end", "abc\r\nd\n", 4, {"abc", "d"}},
        {"empty file", "", 256, {}},
        {"only a newline", "\n", 256, {""}},
    };
    ScratchFolder folder("readline");
    for (const Case& c : cases) {
        const auto path = folder / "lines.txt";
        testsupport::writeFile(path, c.bytes);
        EXPECT_EQ(readAllLines(path.string(), c.maxBytes), c.lines) << c.name;
    }
}

TEST(FileReaderTest, ReadByteReturnsEveryByteThenMinusOne) {
    ScratchFolder folder("readbyte");
    // The explicit length 3 is needed because the first byte is zero; built from the bare literal,
    // the string would be empty. The 0xFF must come back as 255 and not be mistaken for the -1
    // that marks the end.
    testsupport::writeFile(folder / "b.bin", std::string("\x00\xFF\x41", 3));
    platform::FileReader reader;
    ASSERT_TRUE(reader.open((folder / "b.bin").string(), 16));
    EXPECT_EQ(reader.readByte(), 0);
    EXPECT_EQ(reader.readByte(), 255);
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readByte(), 0x41);
    // True as soon as the last byte has been taken, with no failed read needed first.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readByte(), -1);
    EXPECT_EQ(reader.readByte(), -1);
    EXPECT_FALSE(reader.readLine(16).has_value());
}

TEST(FileReaderTest, MissingFileDoesNotOpen) {
    ScratchFolder folder("missing");
    platform::FileReader reader;
    EXPECT_FALSE(reader.open((folder / "nothing.txt").string(), 16));
    EXPECT_FALSE(reader.isOpen());
    // Reading from a reader that never opened gives the same -1 as reading past the end.
    EXPECT_EQ(reader.readByte(), -1);
}

TEST(FilePathTest, ShiftJisPathsWithBackslashesReachTheFile) {
    ScratchFolder folder("sjispath");
    // ソ is 0x83 0x5C in Shift-JIS: its trail byte must not become a separator.
    testsupport::writeFile(folder / "ソフト" / "a.txt", "ok");
    const std::string sjis = platform::utf8ToSjis(folder.path().string() + "\\ソフト\\a.txt");
    // The two backslashes added above become slashes, while the 0x5C inside ソ has to survive as
    // part of its character.
    EXPECT_EQ(platform::diskPath(sjis), folder.path().string() + "/ソフト/a.txt");
    EXPECT_TRUE(platform::fileExists(sjis));
    auto bytes = platform::readFile(sjis, 16);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "ok");
}

TEST(WriteFileAtomicTest, ReplacesTheFileAndLeavesNoTemporary) {
    ScratchFolder folder("atomic");
    const auto path = folder / "global.dat";
    testsupport::writeFile(path, "old contents");
    ASSERT_TRUE(platform::writeFileAtomic(path.string(), {'n', 'e', 'w'}));
    EXPECT_EQ(testsupport::readFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(WriteFileAtomicTest, FailedWriteLeavesTheOldFileWhole) {
    ScratchFolder folder("atomicfail");
    const auto kept = folder / "keep.dat";
    testsupport::writeFile(kept, "precious");
    // A folder that does not exist: the temporary file cannot be created.
    EXPECT_FALSE(platform::writeFileAtomic((folder / "absent" / "keep.dat").string(), {'x'}));
    EXPECT_EQ(testsupport::readFile(kept), "precious");

    // The checks above still count for root; only the part below relies on a 0555 folder refusing
    // new files.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    ::chmod(folder.path().c_str(), 0555);
    // The result is stored, not checked on the spot, so that the mode is back to 0755 first; a
    // folder left at 0555 would keep its files from being deleted afterwards.
    const bool written = platform::writeFileAtomic(kept.string(), {'x'});
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(kept), "precious");
    EXPECT_FALSE(std::filesystem::exists(kept.string() + ".tmp"));
}

TEST(FolderTest, ListFilesSortsMatchesTheSuffixAndSkipsFolders) {
    ScratchFolder folder("list");
    for (const char* name : {"02.rep", "00.rep", "notes.txt", "10.REP", "tmp"}) testsupport::writeFile(folder / name, "x");
    std::filesystem::create_directories(folder / "dir.rep");
    testsupport::writeFile(folder / "リプレイ.rep", "x");
    // The suffix matches whatever its case, so "10.REP" is listed, and "dir.rep" is left out
    // because it is a folder. Names come back in Shift-JIS, where the lead byte of リ sorts after
    // the digits.
    const auto names = platform::listFiles(folder.path().string(), ".rep");
    const std::vector<std::string> expected = {"00.rep", "02.rep", "10.REP", platform::utf8ToSjis("リプレイ.rep")};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(platform::listFiles((folder / "none").string(), ".rep").empty());
}

TEST(FolderTest, MakeRenameAndRemove) {
    ScratchFolder folder("ops");
    const std::string sub = (folder / "replay").string();
    EXPECT_TRUE(platform::makeFolder(sub));
    EXPECT_TRUE(platform::makeFolder(sub));  // already there is fine
    testsupport::writeFile(folder / "replay" / "tmp", "r");
    EXPECT_TRUE(platform::renameFile(sub + "/tmp", sub + "/01.rep"));
    EXPECT_FALSE(platform::fileExists(sub + "/tmp"));
    EXPECT_TRUE(platform::fileExists(sub + "/01.rep"));
    EXPECT_TRUE(platform::removeFile(sub + "/01.rep"));
    EXPECT_FALSE(platform::removeFile(sub + "/01.rep"));
    testsupport::writeFile(folder / "plain", "x");
    // Success means that a folder is there afterwards, so a plain file already holding the name is
    // a failure, unlike the repeated call above.
    EXPECT_FALSE(platform::makeFolder((folder / "plain").string()));
}

}  // namespace
