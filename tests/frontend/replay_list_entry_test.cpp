// The replay list's lines: slot labels, the formatted line of a readable and
// of an unreadable file, the four sort orders and the paging.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontend/replay_list_entry.h"
#include "persist/persist_fixture.h"
#include "persist/replay_builder.h"

namespace {

using frontend::ReplayListEntry;

// The index is the trailer's difficulty, so the six names cover exactly the valid range 0 to 5.
const std::array<std::string, 6> kNames = {"Easy", "Normal", "Hard", "Lunatic", "Extra", "Special"};

// Local dates read the same on every machine inside these tests.
class UtcClock {
public:
    // Create it before the line is formatted and keep it alive until then, since the date is
    // turned into text during that call. The environment belongs to the whole process, so tests
    // running in other threads would see the change too.
    UtcClock() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // The text is copied because the pointer from getenv may no longer be good once setenv has
        // run.
        if (had_) previous_ = old;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library take up the changed TZ.
        tzset();
    }
    // Puts the zone back so that later tests in this process see the one they started with.
    ~UtcClock() {
        if (had_) setenv("TZ", previous_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ from one set to an empty string; the two need different calls to restore.
    bool had_ = false;
    std::string previous_;
};

// The fixed 6000 frames in 100500 ms give 6000 * 1000 / 100500 = 59.70 in the speed column. A
// practiceStage of -1 means an ordinary run.
ReplayTrailer trailerOf(const char* name, int difficulty, int score, int practiceStage = -1) {
    ReplayTrailer trailer;
    // At most one byte less than the field is copied, so a long name is cut short and the field's
    // last byte is left alone.
    std::strncpy(trailer.name, name, sizeof trailer.name - 1);
    trailer.difficulty = difficulty;
    trailer.totalScore = score;
    trailer.practiceStage = practiceStage;
    trailer.recordedFrames = 6000;
    trailer.recordedMs = 100500;
    trailer.date = 1700000000;  // 2023-11-14 22:13:20 UTC
    return trailer;
}

// Formats a line without touching the disk. A null trailer stands for an unreadable file, and
// opened then chooses between (FUNNY DATA) and (NO ENTRY).
ReplayListEntry filled(const std::string& fileName, const ReplayTrailer* trailer, bool opened = true) {
    ReplayListEntry entry;
    entry.fileName = fileName;
    frontend::fillListLine(entry, trailer, opened, kNames);
    return entry;
}

// --- Labels ---

TEST(ReplaySlotLabel, NumberedSlotsOneToTwentyAndUserFiles) {
    struct Case {
        const char* fileName;
        const char* label;
    };
    // A slot needs exactly two digits from 01 to 20 directly before the first dot. So
    // 12.something.rep counts as slot 12, while 3.rep lacks a digit and /tmp/05.rep does not start
    // with its number.
    const Case cases[] = {
        {"03.rep", "03"},   {"01.rep", "01"},     {"20.rep", "20"},     {"21.rep", "USER"},
        {"00.rep", "USER"}, {"3.rep", "USER"},    {"03x.rep", "USER"},  {"ab.rep", "USER"},
        {"12.something.rep", "12"}, {"/tmp/05.rep", "USER"}, {"", "USER"},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::slotLabel(c.fileName), c.label) << c.fileName;
}

TEST(ReplaySlotLabel, SlotFileNamesHaveTwoDigits) {
    EXPECT_EQ(frontend::slotFileName(1), "01.rep");
    EXPECT_EQ(frontend::slotFileName(20), "20.rep");
}

// --- Lines ---

TEST(ReplayListLine, AReadableFileShowsNameScoreSpeedDateAndDifficulty) {
    UtcClock utc;
    const ReplayTrailer trailer = trailerOf("Tomeri", 1, 1234567);
    const ReplayListEntry entry = filled("03.rep", &trailer);
    EXPECT_EQ(entry.line, "03     Tomeri                1234567pts 59.70 23/11/14 Normal  ");
    // The recorder is padded with spaces to 16 characters, which keeps the columns after it in
    // line.
    EXPECT_EQ(entry.recorder, "Tomeri          ");
    // The key is difficulty * 100 plus the practice stage; an ordinary run adds nothing, so Normal
    // gives 100.
    EXPECT_EQ(entry.difficultyKey, 100);
    EXPECT_TRUE(entry.valid);
    EXPECT_EQ(entry.recorded, 1700000000);
    EXPECT_EQ(entry.score, 1234567);
}

TEST(ReplayListLine, APracticeRunNamesItsStage) {
    UtcClock utc;
    const ReplayTrailer trailer = trailerOf("A", 3, 50, 2);
    const ReplayListEntry entry = filled("mine.rep", &trailer);
    EXPECT_EQ(entry.line.substr(0, 7), "USER   ");
    // The stage counts from 0 in the trailer and from 1 on the screen: 2 is shown as S3, while the
    // key takes the raw number, 3 * 100 + 2 = 302.
    EXPECT_NE(entry.line.find(" Lunatic(S3)"), std::string::npos) << entry.line;
    EXPECT_EQ(entry.difficultyKey, 302);
}

TEST(ReplayListLine, UnreadableFilesAreMarkedAndNeverValid) {
    const ReplayListEntry funny = filled("04.rep", nullptr, true);
    // The speed and date columns hold dashes and the difficulty column eight spaces, so the line
    // is as wide as that of a readable file.
    EXPECT_EQ(funny.line, "04     (FUNNY DATA)                     ----- -------- " + std::string(8, ' '));
    EXPECT_EQ(funny.recorder, "(FUNNY DATA)    ");
    const ReplayListEntry missing = filled("05.rep", nullptr, false);
    EXPECT_EQ(missing.recorder, "(NO ENTRY)      ");
    for (const ReplayListEntry& entry : {funny, missing}) {
        EXPECT_FALSE(entry.valid);
        EXPECT_EQ(entry.difficultyKey, frontend::kUnreadableKey);
        EXPECT_EQ(entry.recorded, 0);
    }
}

// A trailer the game never writes (difficulty outside 0-5, practice stage
// outside -1 to 7) is damaged data: listed as such, never played, never
// counted with (its numbers once overflowed the difficulty key).
TEST(ReplayListLine, TrailersTheGameNeverWritesAreFunnyData) {
    struct Case {
        int difficulty;
        int practiceStage;
    };
    // Each row breaks one bound and keeps the other field valid, so both checks are needed.
    // 370411036 * 100 does not fit in 32 bits, which is why the range has to be checked before the
    // key is computed.
    const Case cases[] = {{6, -1}, {-1, -1}, {2147483647, -1}, {370411036, 5}, {1, 8}, {1, -2}, {1, 2147483647}};
    for (const Case& c : cases) {
        const ReplayTrailer trailer = trailerOf("Broken", c.difficulty, 100, c.practiceStage);
        const ReplayListEntry entry = filled("06.rep", &trailer);
        EXPECT_EQ(entry.recorder, "(FUNNY DATA)    ") << c.difficulty << " " << c.practiceStage;
        EXPECT_FALSE(entry.valid);
        EXPECT_EQ(entry.difficultyKey, frontend::kUnreadableKey);
    }
    // Difficulty 5 and practice stage 4 both lie inside the ranges, so this combination must not
    // be refused.
    const ReplayTrailer special = trailerOf("Sp", 5, 100, 4);  // a special stage: still a sound file
    EXPECT_TRUE(filled("07.rep", &special).valid);
}

// A damaged date or speed shows as dashes, never as a day 0 of a far year or
// a rate wider than its column; the file itself still plays.
TEST(ReplayListLine, DamagedDatesAndRatesShowAsDashes) {
    UtcClock utc;
    struct Case {
        const char* what;
        std::int64_t date;
        std::int32_t frames, milliseconds;
        const char* date8;
        const char* rate5;
    };
    // The sound row gives 5970 * 1000 / 100000 = 59.70. 253402300800 is the first second of the
    // year 10000 in UTC, just past the last date shown. Second 0 is a real date, so zero must not
    // be taken for a missing one; it reads 70/01/01 only because the clock is UTC.
    const Case cases[] = {
        {"sound", 1700000000, 5970, 100000, "23/11/14", "59.70"},
        {"the first second", 0, 60, 1000, "70/01/01", "60.00"},
        {"before 1970", -86400, 60, 1000, "--------", "60.00"},
        {"after 9999", 253402300800, 60, 1000, "--------", "60.00"},
        {"far future", 0x7FFFFFFFFFFFFFFF, 60, 1000, "--------", "60.00"},
        {"no time recorded", 1700000000, 60, 0, "23/11/14", "-----"},
        {"negative time", 1700000000, 60, -5, "23/11/14", "-----"},
        {"negative frames", 1700000000, -60, 1000, "23/11/14", "-----"},
        {"a rate no screen runs at", 1700000000, 2000000000, 61, "23/11/14", "-----"},
    };
    for (const Case& c : cases) {
        ReplayTrailer trailer = trailerOf("Tomeri", 1, 10);
        trailer.date = c.date;
        trailer.recordedFrames = c.frames;
        trailer.recordedMs = c.milliseconds;
        const ReplayListEntry entry = filled("03.rep", &trailer);
        EXPECT_TRUE(entry.valid) << c.what;
        // The spaces on both sides make the check strict: a rate or date wider than its column
        // would not match.
        EXPECT_NE(entry.line.find(std::string(" ") + c.rate5 + " " + c.date8 + " "), std::string::npos)
            << c.what << ": " << entry.line;
    }
}

// --- Reading the files ---

class ReplayListFiles : public persist_test::GameFolder {};

// Unlike the tests above, this one goes through files on disk. 04.rep is left unwritten on
// purpose, to be the missing one.
TEST_F(ReplayListFiles, BuildListLineTellsGoodDamagedAndMissingFilesApart) {
    write("replay/01.rep", persist_test::buildReplay(1.1, persist_test::threeStages(), trailerOf("Ok", 2, 999)));
    write("replay/02.rep", persist_test::buildReplay(1.2, persist_test::threeStages(), trailerOf("New", 2, 999)));
    auto wrongId = persist_test::buildReplay(1.1, persist_test::threeStages(), trailerOf("Id", 2, 999));
    // Flipping one bit is enough to spoil the identifier, and such a file is refused with the
    // version message, not as damaged.
    wrongId[16] ^= 1;  // the format identifier
    write("replay/03.rep", wrongId);
    // Sound header and trailer, stage records cut short: the playback would refuse it.
    auto cutShort = persist_test::buildReplay(1.1, persist_test::threeStages(), trailerOf("Cut", 2, 999));
    // The first 92 bytes and the 64-byte trailer stay and everything between them goes. Header and
    // trailer still read well, so only a check of the stage records can find the damage.
    cutShort.erase(cutShort.begin() + 24 + 28 + 40, cutShort.end() - 64);
    write("replay/05.rep", cutShort);
    // A first stage that starts with a gauge of INT_MAX.
    auto overfull = persist_test::buildReplay(1.1, persist_test::threeStages(), trailerOf("Full", 2, 999));
    const std::int32_t intMax = 2147483647;
    // The first stage begins at byte 24 and its gauge is 8 bytes in. memcpy writes the four bytes
    // without asking for an aligned address.
    std::memcpy(overfull.data() + 24 + 8, &intMax, 4);
    write("replay/06.rep", overfull);
    struct Case {
        const char* fileName;
        bool valid;
        const char* recorder;
        const char* refusal;
    };
    const char* damaged = "リプレイファイルが壊れているため再生できません";
    const Case cases[] = {
        {"01.rep", true, "Ok              ", ""},
        {"02.rep", false, "(FUNNY DATA)    ", "リプレイファイルのバージョンが違います"},  // recorded by a newer version
        {"03.rep", false, "(FUNNY DATA)    ", "リプレイファイルのバージョンが違います"},
        {"04.rep", false, "(NO ENTRY)      ", "リプレイファイルがオープンできません"},
        {"05.rep", false, "(FUNNY DATA)    ", damaged},
        {"06.rep", false, "(FUNNY DATA)    ", damaged},
    };
    for (const Case& c : cases) {
        // A new entry for each file, with only the name filled in, so no field can carry over from
        // the row before.
        ReplayListEntry entry;
        entry.fileName = c.fileName;
        frontend::BuildListLine(entry);
        EXPECT_EQ(entry.valid, c.valid) << c.fileName;
        EXPECT_EQ(entry.recorder, c.recorder) << c.fileName;
        EXPECT_EQ(entry.refusal, sjis(c.refusal)) << c.fileName;
    }
}

// --- Sorting ---

std::vector<std::string> fileOrder(std::vector<ReplayListEntry> entries, int order) {
    // The entries came in by value, so sorting them here leaves the caller's list in its order.
    frontend::sortReplayEntries(entries, order);
    std::vector<std::string> names;
    for (const ReplayListEntry& entry : entries) names.push_back(entry.fileName);
    return names;
}

ReplayListEntry sample(const std::string& fileName, const char* recorder, int difficulty, int score,
                       std::int64_t date, int practiceStage = -1) {
    ReplayTrailer trailer = trailerOf(recorder, difficulty, score, practiceStage);
    // The date must be set before the entry is built, because filled copies the recording time out
    // of the trailer.
    trailer.date = date;
    return filled(fileName, &trailer);
}

// The files are made to tie: three share key 100 and two share the recorder Ann, so the tests also
// see how equal entries are ordered.
std::vector<ReplayListEntry> sampleFiles() {
    return {
        sample("zz.rep", "Bob", 1, 500, 300),
        filled("02.rep", nullptr, false),  // unreadable: always last
        sample("10.rep", "Ann", 1, 900, 100),
        sample("aa.rep", "Ann", 0, 50, 400),
        sample("07.rep", "Cid", 1, 700, 200, 0),  // practice: key 100 + stage 0 = 100
        sample("01.rep", "\x82\xa0", 3, 10, 250),  // a Shift-JIS recorder sorts after ASCII
    };
}

// 02.rep has a slot number but is unreadable, and that outweighs its name: it comes after even the
// user files.
TEST(ReplayListSort, ByFileNameNumberedSlotsThenUserFilesByName) {
    EXPECT_EQ(fileOrder(sampleFiles(), 0),
              (std::vector<std::string>{"01.rep", "07.rep", "10.rep", "aa.rep", "zz.rep", "02.rep"}));
}

// aa.rep leads with key 0. The three files with key 100 follow by score, 900, 700 and 500, then
// 01.rep with key 300 in spite of its 10 points.
TEST(ReplayListSort, ByDifficultyThenHighestScore) {
    EXPECT_EQ(fileOrder(sampleFiles(), 1),
              (std::vector<std::string>{"aa.rep", "10.rep", "07.rep", "zz.rep", "01.rep", "02.rep"}));
}

// Byte 0x82 is negative as a signed char and would put 01.rep before Ann. Of Ann's two files
// aa.rep comes first, although 10.rep is ahead of it both in the input and by file name, so
// neither of those settles the tie.
TEST(ReplayListSort, ByRecorderComparingBytesUnsigned) {
    EXPECT_EQ(fileOrder(sampleFiles(), 2),
              (std::vector<std::string>{"aa.rep", "10.rep", "zz.rep", "07.rep", "01.rep", "02.rep"}));
}

// The dates run 400, 300, 250, 200, 100. The unreadable file has a recording time of 0.
TEST(ReplayListSort, ByRecordingTimeNewestFirst) {
    EXPECT_EQ(fileOrder(sampleFiles(), 3),
              (std::vector<std::string>{"aa.rep", "zz.rep", "01.rep", "07.rep", "10.rep", "02.rep"}));
}

// The index is the same order number that sortReplayEntries takes, so labels and sort orders must
// be changed together.
TEST(ReplayListSort, LabelsAreTheSortOrderNames) {
    EXPECT_EQ(frontend::sortOrderLabel(0), sjis("ファイル名"));
    EXPECT_EQ(frontend::sortOrderLabel(1), sjis("難易度"));
    EXPECT_EQ(frontend::sortOrderLabel(2), sjis("記録者"));
    EXPECT_EQ(frontend::sortOrderLabel(3), sjis("記録時間"));
}

// --- Paging ---

TEST(ReplayListPages, TwentyFilesAPageAndAlwaysOnePage) {
    struct Case {
        int files, pages;
    };
    // The count is files / 20 rounded up: 20 files still fit one page and 21 need a second. Zero
    // files would round to 0 pages, so the minimum of one has to be applied separately.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{25, 2}, Case{40, 2}, Case{41, 3}})
        EXPECT_EQ(frontend::replayPageCount(c.files), c.pages) << c.files;
}

}  // namespace
