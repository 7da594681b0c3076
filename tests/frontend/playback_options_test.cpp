// The playback options' summary of a replay: one line per stage (ordinary,
// staff roll, special), the total and version lines, and the stage lines the
// cursor may choose; damaged files end the program with their message.
#include <gtest/gtest.h>

#include "frontend/playback_options.h"
#include "persist/persist_fixture.h"
#include "persist/replay_builder.h"

namespace {

// Stages count from 0 here and from 1 in the printed line, so stage 0 appears as STAGE01.
ReplayStageSummary stageOf(int stage, int points, int frames, int milliseconds) {
    return {stage, points, frames, milliseconds};
}

TEST(ReplayInfo, OrdinaryStagesTotalAndVersion) {
    ReplayHeader header;
    header.version = 1.1;
    ReplayTrailer trailer;
    trailer.totalScore = 123456;
    trailer.recordedFrames = 7260;
    // The first time is frames / 60 and the one in brackets is milliseconds / 1000, both rounded
    // down. The total is rounded after adding: 60500 + 61999 = 122499 ms gives 122, while the two
    // printed stage times would only add up to 121.
    const std::string info = frontend::formatReplayInfo(
        header, trailer, {stageOf(0, 100000, 3600, 60500), stageOf(1, 23456, 3660, 61999)});
    EXPECT_EQ(info,
              "STAGE01      100000pts    60sec(  60sec)\n"
              "STAGE02       23456pts    61sec(  61sec)\n"
              "TOTAL        123456pts   121sec( 122sec)\n"
              "                     Replay Version 1.10");
}

TEST(ReplayInfo, StaffRollShowsItsCleaningRateOutsidePracticeAndTheScoreInPractice) {
    ReplayHeader header;
    header.version = 1.0;
    ReplayTrailer trailer;
    trailer.totalScore = 4321;
    // A practiceStage of -1 marks an ordinary run. For stage 7 the points field then holds the
    // percentage, so 87 is printed as 87%.
    trailer.practiceStage = -1;
    const auto run = frontend::splitLines(frontend::formatReplayInfo(header, trailer, {stageOf(7, 87, 600, 10000)}));
    EXPECT_EQ(run.at(0), "STAFF ROLL         87%    10sec(  10sec)");
    // The same stage record is used again; only the practice stage changes, and the line now takes
    // 4321 from the trailer's total instead of the record's 87.
    trailer.practiceStage = 7;
    const auto practice = frontend::splitLines(frontend::formatReplayInfo(header, trailer, {stageOf(7, 87, 600, 10000)}));
    EXPECT_EQ(practice.at(0), "STAFF ROLL     4321pts    10sec(  10sec)");
    // One stage line and the TOTAL line come first, so the version is at index 2.
    EXPECT_EQ(practice.at(2), "                     Replay Version 1.00");
}

TEST(ReplayInfo, SpecialStagesShowTheRunScore) {
    ReplayHeader header;
    header.version = 1.1;
    ReplayTrailer trailer;
    // Difficulty 5 turns the label into SPECIAL. The record's own 5 points must not appear; the
    // line shows the trailer's 777, and stage 2 is printed as 3.
    trailer.difficulty = 5;
    trailer.totalScore = 777;
    const auto lines = frontend::splitLines(frontend::formatReplayInfo(header, trailer, {stageOf(2, 5, 120, 2100)}));
    EXPECT_EQ(lines.at(0), "SPECIAL 3       777pts     2sec(   2sec)");
}

// The last two lines, total and version, are left out of the count: 5 - 2 = 3. An empty list must
// give 0 and not -2, or the cursor would get a negative range. splitLines keeps empty lines, so
// line indexes stay true to the text.
TEST(ReplayInfo, OnlyTheStageLinesCanBeChosen) {
    EXPECT_EQ(frontend::choosableStageLines(frontend::splitLines("a\nb\nc\nTOTAL\nversion")), 3);
    EXPECT_EQ(frontend::choosableStageLines(frontend::splitLines("TOTAL\nversion")), 0);
    EXPECT_EQ(frontend::choosableStageLines({}), 0);
    EXPECT_EQ(frontend::splitLines("x\n\ny"), (std::vector<std::string>{"x", "", "y"}));
}

class ReplayInfoFiles : public persist_test::GameFolder {};

TEST_F(ReplayInfoFiles, ReadsEveryStageRecordOfAFile) {
    ReplayTrailer trailer;
    trailer.totalScore = 1349;
    // The trailer has to agree with the three records: 70 + 71 + 72 = 213 frames and 100 + 250 +
    // 999 = 1349 points. 213 / 60 and 213 * 16 / 1000 both round down to 3 seconds.
    trailer.recordedFrames = 213;
    write("replay/05.rep", persist_test::buildReplay(1.1, persist_test::threeStages(), trailer));
    const auto lines = frontend::splitLines(frontend::BuildReplayInfo("05.rep"));
    ASSERT_EQ(lines.size(), 5u);
    // 70, 71 and 72 frames of 16 ms each.
    EXPECT_EQ(lines[0], "STAGE01         100pts     1sec(   1sec)");
    EXPECT_EQ(lines[1], "STAGE02         250pts     1sec(   1sec)");
    EXPECT_EQ(lines[2], "STAGE03         999pts     1sec(   1sec)");
    EXPECT_EQ(lines[3], "TOTAL          1349pts     3sec(   3sec)");
    EXPECT_FALSE(state_.fatalErrorRaised);
}

TEST_F(ReplayInfoFiles, DamagedFilesGiveNoSummaryAndTheirReason) {
    // Nothing is cut off here. The trailer is the last 64 bytes, and the byte at offset 16 in it
    // is overwritten with 6 while the file holds three stages.
    auto truncated = persist_test::buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    // The trailer claims more stages than the file holds.
    truncated[truncated.size() - 64 + 16] = 6;
    write("replay/06.rep", truncated);
    // 1.1 is read in the test above, but 1.2 is refused with the version message and not as
    // damage.
    write("replay/07.rep", persist_test::buildReplay(1.2, persist_test::threeStages(), ReplayTrailer{}));
    struct Case {
        const char* fileName;
        const char* message;
    };
    // 08.rep is never written, so its row covers a file that cannot be opened.
    const Case cases[] = {
        {"06.rep", "リプレイファイルが壊れているため再生できません"},
        {"07.rep", "リプレイファイルのバージョンが違います"},
        {"08.rep", "リプレイファイルがオープンできません"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps one file's reason from passing for the next one's.
        std::string refusal;
        EXPECT_EQ(frontend::BuildReplayInfo(c.fileName, &refusal), "") << c.fileName;
        EXPECT_EQ(refusal, sjis(c.message)) << c.fileName;
        EXPECT_FALSE(state_.fatalErrorRaised) << c.fileName << ": the game goes on";
    }
}

}  // namespace
