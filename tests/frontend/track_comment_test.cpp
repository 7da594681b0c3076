// The music room's comment file: header keys, sections of at most eight
// lines, the first matching header, and a missing file.
#include <gtest/gtest.h>

#include "frontend/track_comment.h"
#include "support/test_support.h"

namespace {

using frontend::TrackComment;

// Checks how the music room finds the comment of a track: which number a header line carries,
// which number a cursor position asks for, and which lines are then read from the file. The first
// two are tested as pure functions. The reading goes through a fixture that writes a small comment
// file into a scratch folder and reads one section back into eight line slots. This struct pairs a
// header line with the number expected from it.
struct KeyCase {
    const char* line;
    int key;
};

TEST(CommentHeaderKey, ReadsTheNumberRightAfterTheFirstDoubleSlash) {
    // The number may have leading blanks and a sign, and ends at the first character that is no
    // digit. No digits at all give 0, so "//x9" and "//- 3" have the same key as "//0". A number
    // too large for an int stops at 2147483647.
    const KeyCase cases[] = {
        {"//0", 0},         {"//3", 3},          {"//11", 11},        {"//-1", -1},
        {"//+7", 7},        {"//   5", 5},       {"// \t12", 12},     {"//4abc", 4},
        {"//", 0},          {"//x9", 0},         {"text //6", 6},     {"//2 //9", 2},
        {"//- 3", 0},       {"//007", 7},        {"//99999999999", 2147483647},
    };
    for (const KeyCase& c : cases) {
        EXPECT_TRUE(frontend::isCommentHeader(c.line)) << c.line;
        EXPECT_EQ(frontend::commentHeaderKey(c.line), c.key) << c.line;
    }
}

TEST(CommentHeaderKey, ASingleSlashIsNoHeader) {
    EXPECT_FALSE(frontend::isCommentHeader("a/b/c"));
    EXPECT_FALSE(frontend::isCommentHeader(""));
}

// Positions 0 to 10 are tracks and 11 is the exit entry. A heard track asks for its position plus
// one, because key 0 is kept for the text shared by tracks not heard yet.
TEST(CommentKeyFor, HeardTracksUseTheirOwnSectionAndExitUsesMinusOne) {
    EXPECT_EQ(frontend::commentKeyFor(0, false), 0);
    EXPECT_EQ(frontend::commentKeyFor(7, false), 0);
    EXPECT_EQ(frontend::commentKeyFor(0, true), 1);
    EXPECT_EQ(frontend::commentKeyFor(10, true), 11);
    EXPECT_EQ(frontend::commentKeyFor(11, false), -1);
    EXPECT_EQ(frontend::commentKeyFor(11, true), -1);
}

class CommentFile : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder{"comment"};
    std::string path() const { return (folder / "comment.txt").string(); }
    // Replaces the file on each call, so one test can read several texts in turn.
    TrackComment read(const std::string& text, int key) {
        testsupport::writeFile(folder / "comment.txt", text);
        TrackComment comment;
        // Filled beforehand so that a slot the reader fails to clear shows up as "stale" instead
        // of passing for empty.
        comment.fill("stale");
        EXPECT_TRUE(frontend::readTrackComment(path(), key, comment));
        return comment;
    }
};

TEST_F(CommentFile, SectionEndsAtTheNextHeader) {
    // The CR LF line ends must not reach the result: the expected lines have no trailing CR.
    const TrackComment comment = read("//0\r\nnot heard\r\n//1\r\nfirst line\r\nsecond line\r\n//2\r\nother\r\n", 1);
    EXPECT_EQ(comment[0], "first line");
    EXPECT_EQ(comment[1], "second line");
    for (int k = 2; k < 8; ++k) EXPECT_EQ(comment[k], "") << k;
}

TEST_F(CommentFile, ShowsOnlyTheFirstEightLinesOfALongSection) {
    std::string text = "//3\n";
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\n";
    const TrackComment comment = read(text, 3);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(comment[k], "line " + std::to_string(k + 1));
}

TEST_F(CommentFile, TheFirstHeaderWithTheKeyWins) {
    const TrackComment comment = read("//5\nearly\n//5\nlate\n", 5);
    EXPECT_EQ(comment[0], "early");
    EXPECT_EQ(comment[1], "");
}

TEST_F(CommentFile, LinesBeforeTheFirstHeaderAndOtherSectionsAreIgnored) {
    const TrackComment comment = read("preamble\n//4\nfour\n//-1\nexit text\n", -1);
    EXPECT_EQ(comment[0], "exit text");
    EXPECT_EQ(comment[1], "");
}

// The -1 section comes first in the file, so a reader that ignored the sign would return "exit"
// for key 1.
TEST_F(CommentFile, ASignedHeaderIsNotTheSectionOfItsMagnitude) {
    const TrackComment comment = read("//-1\nexit\n//1\ntrack zero\n", 1);
    EXPECT_EQ(comment[0], "track zero");
}

// The fixture's read also expects true here: the result tells whether the file could be read, not
// whether the section was found.
TEST_F(CommentFile, AMissingSectionLeavesTheCommentEmpty) {
    const TrackComment comment = read("//0\nzero\n", 9);
    for (const std::string& line : comment) EXPECT_EQ(line, "");
}

TEST_F(CommentFile, EmptyLinesInsideASectionCountAsLines) {
    const TrackComment comment = read("//2\n\nafter a blank\n", 2);
    EXPECT_EQ(comment[0], "");
    EXPECT_EQ(comment[1], "after a blank");
}

TEST_F(CommentFile, LinesLongerThanTheScreenShowsAreCutAtAWholeCharacter) {
    // 126 ASCII bytes and then a two-byte character: it would end at byte 128.
    const std::string twoByte = "\x82\xa0";
    const TrackComment comment = read("//1\n" + std::string(126, 'a') + twoByte + "zz\n", 1);
    EXPECT_EQ(comment[0], std::string(126, 'a'));
    // One byte less and the pair fits: 125 + 2 = 127 bytes are kept, and only the "zz" after it is
    // dropped.
    const TrackComment exact = read("//1\n" + std::string(125, 'a') + twoByte + "zz\n", 1);
    EXPECT_EQ(exact[0], std::string(125, 'a') + twoByte);
}

TEST_F(CommentFile, AMissingFileIsReported) {
    TrackComment comment;
    EXPECT_FALSE(frontend::readTrackComment((folder / "absent.txt").string(), 0, comment));
}

}  // namespace
