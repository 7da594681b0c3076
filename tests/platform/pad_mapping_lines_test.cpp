// The lines of a player's gamecontrollerdb.txt: which reach the controller
// layer, which are for another system, which are damaged, and how a whole
// hostile file comes apart line by line. Then the file itself: missing, or
// over its size limit, it hands nothing on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <random>

#include "platform/input.h"
#include "platform/pad_mapping_lines.h"
#include "support/test_support.h"

namespace {

using platform::PadMappingLine;

}  // namespace

namespace platform {
// gtest shows a kind by its name.
void PrintTo(PadMappingLine kind, std::ostream* out) {
    // The kind's number picks its name, so the names must stand in the order of the enumerators. A
    // kind added without a name here would index past the array.
    constexpr const char* kNames[] = {"Blank", "Usable", "OtherSystem", "Damaged"};
    *out << kNames[int(kind)];
}
}  // namespace platform

namespace {

// 32 hex digits, the length the checks on mangled lines count on. It must stand above kLines,
// whose rows are built from it when the program starts.
const std::string kGuid = "030000005e040000ea02000001050000";

// The line is a std::string and not a C string, so that a row can hold a NUL byte in its middle.
struct LineCase {
    const char* what;
    std::string line;
    PadMappingLine kind;
};

// Some rows settle which rule wins. The xinput row has no hex GUID, which alone would make it
// damaged, but its platform field puts it with the other systems. The row with platform:Windows in
// the place of the name stays usable, because only the fields after the name are bindings or a
// platform.
const LineCase kLines[] = {
    {"a community line", kGuid + ",Xbox One pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftx:a0,lefty:a1,"
                                 "dpup:h0.1,lefttrigger:a2,righttrigger:a5,platform:Linux,",
     PadMappingLine::Usable},
    {"no platform field", kGuid + ",Own pad,a:b0,b:b1", PadMappingLine::Usable},
    {"half axes and an inverted axis", kGuid + ",Pad,a:b0,+leftx:a0,-leftx:a0,lefty:a1~,dpdown:+a7,",
     PadMappingLine::Usable},
    {"a hint, a crc and a version limit", kGuid + ",Pad,a:b0,hint:!SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,"
                                                   "crc:3c25,sdk>=:29,platform:Linux,",
     PadMappingLine::Usable},
    {"spaces around, a name in UTF-8", "  " + kGuid + ",Pad \xE3\x83\x91\xE3\x83\x83\xE3\x83\x89,a:b0,\t",
     PadMappingLine::Usable},
    {"another system", kGuid + ",Pad,a:b0,b:b1,platform:Windows,", PadMappingLine::OtherSystem},
    {"another system with a space", kGuid + ",Pad,a:b0,platform:Mac OS X,", PadMappingLine::OtherSystem},
    {"another system's own GUID", "xinput,XInput Controller,a:b0,b:b1,platform:Windows,", PadMappingLine::OtherSystem},
    {"this system in small letters", kGuid + ",Pad,a:b0,platform:linux,", PadMappingLine::Usable},
    {"this system in a name only", kGuid + ",platform:Windows,a:b0,", PadMappingLine::Usable},
    {"a comment", "# Linux pads", PadMappingLine::Blank},
    {"an empty line", "", PadMappingLine::Blank},
    {"only blanks", " \t ", PadMappingLine::Blank},
    {"a short GUID", kGuid.substr(1) + ",Pad,a:b0,", PadMappingLine::Damaged},
    {"a GUID not in hex", "zz" + kGuid.substr(2) + ",Pad,a:b0,", PadMappingLine::Damaged},
    {"no name", kGuid + ",,a:b0,", PadMappingLine::Damaged},
    {"a GUID and nothing else", kGuid, PadMappingLine::Damaged},
    {"no binding at all", kGuid + ",Pad,platform:Linux,", PadMappingLine::Damaged},
    {"a binding to no input", kGuid + ",Pad,a:zz,", PadMappingLine::Damaged},
    {"a button without a number", kGuid + ",Pad,a:b,", PadMappingLine::Damaged},
    {"a button number too long", kGuid + ",Pad,a:b123456,", PadMappingLine::Damaged},
    {"a hat without its bit", kGuid + ",Pad,dpup:h0,", PadMappingLine::Damaged},
    {"a field without a colon", kGuid + ",Pad,a:b0,garbage,", PadMappingLine::Damaged},
    {"an empty key", kGuid + ",Pad,a:b0,:b1,", PadMappingLine::Damaged},
    {"an empty value", kGuid + ",Pad,a:b0,b:,", PadMappingLine::Damaged},
    {"a key in capitals", kGuid + ",Pad,A:b0,", PadMappingLine::Damaged},
    {"a NUL inside", kGuid + ",Pad,a:b0" + std::string(1, '\0') + ",b:b1,", PadMappingLine::Damaged},
    {"a control byte", kGuid + ",Pad\x1b[2J,a:b0,", PadMappingLine::Damaged},
    {"a byte above ASCII in a field", kGuid + ",Pad,a:b0\xff,platform:Linux,", PadMappingLine::Damaged},
    {"far too long", kGuid + ",Pad,a:b0,x" + std::string(1100, 'x') + ":b1,", PadMappingLine::Damaged},
    {"binary garbage", std::string("\x89PNG\x1a\xff\xfe", 7), PadMappingLine::Damaged},
};

TEST(PadMappingReader, EachLineIsToldApart) {
    // EXPECT and not ASSERT, so one wrong row does not hide the rows after it; the text in what
    // tells which row failed.
    for (const LineCase& c : kLines)
        EXPECT_EQ(platform::classifyPadMappingLine(c.line), c.kind) << c.what;
}

// The GUID (32 bytes), its comma and the fields (6 bytes) take 39 bytes, and the name fills the
// rest, so the line is exactly as long as the limit. One more n in the name tips it over, which
// pins the limit as inclusive.
TEST(PadMappingReader, TheLongestLineAllowedStillCounts) {
    const std::string fields = ",a:b0,";
    const std::string name(platform::kMaxPadMappingLineBytes - kGuid.size() - 1 - fields.size(), 'n');
    const std::string line = kGuid + "," + name + fields;
    ASSERT_EQ(line.size(), platform::kMaxPadMappingLineBytes);
    EXPECT_EQ(platform::classifyPadMappingLine(line), PadMappingLine::Usable);
    EXPECT_EQ(platform::classifyPadMappingLine(kGuid + "," + name + "n" + fields), PadMappingLine::Damaged);
}

// Copies by iterators, so NUL bytes and bytes above ASCII reach the reader too.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The two damaged lines are the endless one and the one of NULs, and the Android line is the one
// for another system. The comment and the empty lines count nowhere. The usable lines come back in
// file order and without their line ends.
TEST(PadMappingReader, AHostileFileComesApartLineByLine) {
    const std::string first = kGuid + ",First,a:b0,platform:Linux,";
    const std::string second = kGuid + ",Second,a:b1,platform:Linux,";
    std::string file = "# mappings\r\n";
    file += first + "\r\n";                                      // CR LF
    file += std::string(70000, 'y') + "\n";                     // one endless line
    file += kGuid + ",Elsewhere,a:b0,platform:Android,\r";      // CR alone
    // The length is given because a plain literal would end at its first NUL and add nothing.
    file += std::string("\0\0\0\0", 4) + "\n\n\n";             // NULs, then empty lines
    file += second;                                             // no end of line at the end
    const platform::SortedPadMappings sorted = platform::sortPadMappingLines(bytesOf(file));
    EXPECT_EQ(sorted.usable, (std::vector<std::string>{first, second}));
    EXPECT_EQ(sorted.damaged, 2);
    EXPECT_EQ(sorted.otherSystems, 1);
}

// Mangled copies of good lines: whatever passes must still be a line the
// controller layer can take whole (no control byte to cut it short, the GUID
// in front, within the length limit).
TEST(PadMappingReader, MangledLinesPassOnlyWhole) {
    const std::string good = kGuid + ",Pad,a:b0,b:b1,dpup:h0.1,leftx:a0,lefty:a1~,platform:Linux,\n";
    // A fixed seed gives the same mangled files on each run, so a failure can be repeated.
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        std::string file;
        for (int copy = 0; copy < 4; ++copy) file += good;
        // One to twelve changes: round 0 makes one, round 11 twelve, round 12 one again.
        for (int change = 0; change < 1 + round % 12; ++change) {
            const std::size_t at = random() % file.size();
            const char byte = char(random() % 256);
            // Insert, overwrite and erase get about a third each, as the second draw halves the
            // two thirds the first leaves. An erase near the end stops at the end of the string.
            if (random() % 3 == 0) file.insert(at, 1, byte);
            else if (random() % 2 == 0) file[at] = byte;
            else file.erase(at, 1 + random() % 20);
            // An empty file would make the next change take a remainder by zero.
            if (file.empty()) file = good;
        }
        const platform::SortedPadMappings sorted = platform::sortPadMappingLines(bytesOf(file));
        // A changed byte can be a line end and split a line. A line that counts needs at least one
        // byte and, but for the last, an end, so half the file's size plus a little bounds them:
        // 368 bytes give at most 188.
        ASSERT_LE(int(sorted.usable.size()) + sorted.damaged + sorted.otherSystems, 4 + int(file.size()) / 2);
        for (const std::string& line : sorted.usable) {
            ASSERT_LE(line.size(), platform::kMaxPadMappingLineBytes);
            // The length is tested first, so that index 32, the comma behind the GUID, is within
            // the line.
            ASSERT_TRUE(line.size() > 33 && line[32] == ',') << line;
            // Where char is signed, bytes above ASCII are negative; without the first test they
            // would pass for control bytes.
            for (const char c : line) ASSERT_FALSE(c >= 0 && c < 0x20) << "control byte in " << line;
            // What the sorting hands out must be usable when classified by itself, so the two
            // functions cannot drift apart.
            ASSERT_EQ(platform::classifyPadMappingLine(line), PadMappingLine::Usable) << line;
        }
    }
}

TEST(PadMappingReader, NothingAtAllIsNoMapping) {
    const platform::SortedPadMappings sorted = platform::sortPadMappingLines({});
    EXPECT_TRUE(sorted.usable.empty());
    EXPECT_EQ(sorted.damaged + sorted.otherSystems, 0);
}

// Neither case reaches the controller layer, so no SDL is needed here; a
// file within the limit is read in the sessions of pad_mapping_file_test.
// A folder or a pipe of that name is no mapping file (a pipe nobody writes
// would hold the start-up for ever).
TEST(PadMappingReaderLimits, OnlyARegularFileIsFound) {
    testsupport::ScratchFolder folder("pad_mappings");
    EXPECT_FALSE(platform::loadPadMappings((folder.path() / "gamecontrollerdb.txt").string()).found) << "missing";
    std::filesystem::create_directory(folder.path() / "folder");
    EXPECT_FALSE(platform::loadPadMappings((folder.path() / "folder").string()).found) << "a folder";
    // Were the pipe not made, the next check would pass merely because nothing has that name.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(platform::loadPadMappings((folder.path() / "pipe").string()).found) << "a pipe";
}

// The file opens with a good line, so a reader that took only the part within the limit would
// report it as added. The sum of zero shows that nothing was taken, while found stays true to tell
// this file from an absent one.
TEST(PadMappingReaderLimits, AFileOverTheLimitIsRefusedWhole) {
    testsupport::ScratchFolder folder("pad_mappings");
    const auto path = folder.path() / "gamecontrollerdb.txt";
    testsupport::writeFile(path, kGuid + ",Pad,a:b0,\n" + std::string(platform::kMaxPadMappingFileBytes, '#'));
    const platform::PadMappingReport report = platform::loadPadMappings(path.string());
    EXPECT_TRUE(report.found);
    EXPECT_TRUE(report.tooLarge);
    EXPECT_EQ(report.added + report.skipped + report.otherSystems, 0);
}

}  // namespace
