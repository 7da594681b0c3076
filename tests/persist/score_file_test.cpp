// The score file in the game: loading and its one-time backup, progress and
// its final-stage flags, the tables, the pending name, and FinishRun's choice
// of the next screen.
#include <filesystem>

#include "persist_fixture.h"

namespace {

using persist_test::GameFolder;
using ScoreFileGame = GameFolder;

// Runs the score file functions in a test game folder and compares two places: the tables in
// memory, through the query functions, and global.dat, by parsing its bytes. LoadScoreFile fills
// the memory, the raise, mark and record functions change it, and some of them write the file at
// once while others wait for a commit. Several tests delete global.dat and then check whether a
// call brings it back, which shows whether that call wrote. The memory is shared by all these
// functions, so loops over cases call ResetScoreFile first. This sample has one easily recognised
// value in each of three blocks.
ScoreFile sampleFile() {
    ScoreFile data;
    data.stageProgress[1] = 4;
    data.highScores[2][0] = ScoreRecord{5000, 3, 1700000000, 59.5, {'A', 'B', 'C'}};
    data.specialRecords[5] = 777;
    return data;
}

// A missing file is a normal first start: the tables are zero and there is nothing to back up.
TEST_F(ScoreFileGame, NoFileGivesEmptyTablesNoBackupAndExtraLocked) {
    LoadScoreFile(1.1);
    EXPECT_FALSE(exists("score_backup_before_ver1.10.dat"));
    for (int d = 0; d < kDifficultyRows; ++d)
        for (int rank = 0; rank < kHighScoreRanks; ++rank) {
            const ScoreRecord& record = HighScoreTable(d)[rank];
            EXPECT_EQ(record.score, 0);
            const std::string line = score_file::formatScoreLine(record, rank);
            EXPECT_NE(line.find("(NO ENTRY)"), std::string::npos) << line;
            EXPECT_NE(line.find("-----"), std::string::npos) << line;
            EXPECT_NE(line.find("--------"), std::string::npos) << line;
        }
    // The title unlocks Extra when a difficulty 0-3 reaches 7 with capping.
    for (int d = 0; d < 4; ++d) EXPECT_LT(QueryProgress(d, true), 7);
    EXPECT_FALSE(exists("global.dat"));  // reading alone writes nothing
}

TEST_F(ScoreFileGame, LoadReadsTheFileAndBacksItUpOncePerVersion) {
    const auto first = score_file::serializeScoreFile(sampleFile());
    write("global.dat", first);
    LoadScoreFile(1.1);
    EXPECT_EQ(CurrentScoreFile().highScores[2][0].score, 5000);
    EXPECT_EQ(GetSpecialRecord(5), 777);
    // The backup is compared byte for byte with the file as it was before loading, so it has to be
    // a plain copy and not a new serialization.
    EXPECT_EQ(bytesOf("score_backup_before_ver1.10.dat"), first);

    ScoreFile changed = sampleFile();
    changed.highScores[2][0].score = 9000;
    const auto second = score_file::serializeScoreFile(changed);
    write("global.dat", second);
    // Overwriting the backup on every start would lose the state from before the version change,
    // which is what it is for.
    LoadScoreFile(1.1);  // a second start of the same version keeps the first backup
    EXPECT_EQ(CurrentScoreFile().highScores[2][0].score, 9000);
    EXPECT_EQ(bytesOf("score_backup_before_ver1.10.dat"), first);

    LoadScoreFile(1.2);  // a new version gets its own backup of the current file
    EXPECT_EQ(bytesOf("score_backup_before_ver1.20.dat"), second);
}

TEST_F(ScoreFileGame, ShortFileLoadsWhatItHas) {
    auto bytes = score_file::serializeScoreFile(sampleFile());
    // The cut at 2136 bytes keeps progress and high scores but drops the special records, which
    // start at 4261. The stored 777 therefore reads as 0.
    bytes.resize(2096 + 40);  // progress, music, all high scores, then one practice record
    write("global.dat", bytes);
    LoadScoreFile(1.1);
    EXPECT_EQ(CurrentScoreFile().stageProgress[1], 4);
    EXPECT_EQ(CurrentScoreFile().highScores[2][0].score, 5000);
    EXPECT_EQ(GetSpecialRecord(5), 0);
}

TEST_F(ScoreFileGame, SaveKeepsTheOldFileWhenTheTemporaryCannotBeWritten) {
    const auto old = score_file::serializeScoreFile(sampleFile());
    write("global.dat", old);
    LoadScoreFile(1.1);
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(folder_ / "global.dat.tmp");
    RaiseSpecialRecord(0, 50);
    EXPECT_EQ(GetSpecialRecord(0), 50);
    EXPECT_FALSE(SaveScoreFile());
    // The new contents go to the temporary name first, so a failure there leaves global.dat as it
    // was.
    EXPECT_EQ(bytesOf("global.dat"), old);

    std::filesystem::remove(folder_ / "global.dat.tmp");
    // The raised record survived the failed save in memory, so a second attempt writes the 50
    // without raising it again.
    EXPECT_TRUE(SaveScoreFile());
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.specialRecords[0], 50);
}

// Progress 6 counts as 5 in a capped query until the final stage flag of that difficulty is set.
// MarkFinalStage also writes the file itself.
TEST_F(ScoreFileGame, CappedProgressNeedsTheFinalStageFlag) {
    ScoreFile data;
    data.stageProgress[2] = 6;
    write("global.dat", score_file::serializeScoreFile(data));
    LoadScoreFile(1.1);
    EXPECT_EQ(QueryProgress(2, true), 5);
    EXPECT_EQ(QueryProgress(2, false), 6);
    MarkFinalStage(2);
    EXPECT_EQ(QueryProgress(2, true), 6);
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.finalStageFlags[2], 1);
}

TEST_F(ScoreFileGame, StoredSevenSetsTheFlagAndWritesOnce) {
    ScoreFile data;
    data.stageProgress[0] = 7;
    const auto bytes = score_file::serializeScoreFile(data);
    write("global.dat", bytes);
    LoadScoreFile(1.1);
    // With the file gone, its return after the query proves that the query wrote it.
    std::filesystem::remove(folder_ / "global.dat");

    EXPECT_EQ(QueryProgress(0, true), 7);
    ASSERT_TRUE(exists("global.dat"));
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.finalStageFlags[0], 1);

    std::filesystem::remove(folder_ / "global.dat");
    EXPECT_EQ(QueryProgress(0, true), 7);
    // A value below the stored 7 changes nothing, so it must not write either.
    RaiseProgress(0, 3);
    EXPECT_FALSE(exists("global.dat")) << "the flag is written only the first time";
}

// Position 5 has no flag in the file, which holds five of them for positions 0 to 4. Its mark is
// kept in memory, so the query still writes once, but with all stored flags at 0.
TEST_F(ScoreFileGame, PeacefulStaffRollFlagLivesInMemoryOnly) {
    ScoreFile data;
    data.stageProgress[5] = 7;
    write("global.dat", score_file::serializeScoreFile(data));
    LoadScoreFile(1.1);
    EXPECT_EQ(QueryProgress(5, true), 7);
    const auto written = score_file::parseScoreFile(bytesOf("global.dat")).data;
    for (auto flag : written.finalStageFlags) EXPECT_EQ(flag, 0);
    LoadScoreFile(1.1);  // a new start forgets it, and the first query writes again
    std::filesystem::remove(folder_ / "global.dat");
    // Loading cleared the mark in memory, so this query writes again, even though it asks without
    // capping.
    EXPECT_EQ(QueryProgress(5, false), 7);
    EXPECT_TRUE(exists("global.dat"));
}

TEST_F(ScoreFileGame, RaiseProgressBounds) {
    struct Case {
        int position, value;
        bool stored;
    };
    const Case cases[] = {
        {0, 8, false},   // value above 7 ignored
        {6, 3, false},   // position above 5 ignored
        {15, 3, false},
        {-1, 3, false},  // negative position ignored
        {1, 7, true},    // 7 is the highest value kept
        {5, 2, true},
    };
    for (const Case& c : cases) {
        ResetScoreFile();
        RaiseProgress(c.position, c.value);
        // All the positions are compared, so a value that lands in the wrong slot fails as well as
        // one that is missing.
        for (int p = 0; p < kProgressPositions; ++p)
            EXPECT_EQ(CurrentScoreFile().stageProgress[p], c.stored && p == c.position ? c.value : 0)
                << "position " << c.position << " value " << c.value << " slot " << p;
    }
    // A query outside the table gives 0 instead of reading beyond it.
    EXPECT_EQ(QueryProgress(6, false), 0);
}

// The file is written by the raise itself, without a separate save. The lower value 2 leaves the 4
// in place. Repeating the raise to 6 passes the capped comparison again but stores the same
// number.
TEST_F(ScoreFileGame, RaiseProgressNeverLowersAndWritesOnRaise) {
    RaiseProgress(1, 4);
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.stageProgress[1], 4);
    RaiseProgress(1, 2);
    EXPECT_EQ(QueryProgress(1, false), 4);
    // Without the flag 6 counts as 5: raising to 6 stores 6.
    RaiseProgress(1, 6);
    RaiseProgress(1, 6);
    EXPECT_EQ(QueryProgress(1, false), 6);
}

// The name carries the old rank as a digit, R0 to R9, so that a test can tell which record moved
// where, even between equal scores.
HighScoreTableRows descendingTable() {
    HighScoreTableRows table;
    for (int rank = 0; rank < kHighScoreRanks; ++rank) table[rank] = ScoreRecord{1000 - 100 * rank, rank, 1, 60, {'R', char('0' + rank)}};
    return table;  // 1000, 900, ..., 100
}

TEST_F(ScoreFileGame, ScoreEqualToTheTenthEntersAtRankTen) {
    HighScoreTableRows table = descendingTable();
    // 99 is below the tenth score of 100, so the table is left alone and no entry waits for a
    // name.
    EXPECT_FALSE(InsertHighScore(table, 99, 0, 2, 60));
    EXPECT_FALSE(HasPendingEntry());
    EXPECT_TRUE(InsertHighScore(table, 100, 4, 2, 60));
    // Ranks count from zero, so 9 is the tenth place. The name stays empty until SetPendingName
    // fills it.
    EXPECT_EQ(PendingRank(), 9);
    EXPECT_EQ(table[9].stage, 4);   // the new one
    EXPECT_EQ(table[9].name[0], '\0');
    EXPECT_EQ(table[8].score, 200);
}

TEST_F(ScoreFileGame, TiesRankAboveAndPushTheLastOut) {
    HighScoreTableRows table = descendingTable();
    // The old 700 stands at index 3. The new one takes that place, and the records from there on
    // move down by one, so the old 200 becomes the last.
    EXPECT_TRUE(InsertHighScore(table, 700, 6, 2, 61));
    EXPECT_EQ(PendingRank(), 3);
    EXPECT_EQ(table[3].stage, 6);
    EXPECT_EQ(table[4].score, 700);
    EXPECT_EQ(table[4].name[1], '3');  // the old rank 4 moved down
    EXPECT_EQ(table[9].score, 200);    // the old 100 dropped out
}

// Entering a score changes the table in memory and leaves it pending. With false, SetPendingName
// updates the name shown so far; with true it also ends the pending state and writes the file.
TEST_F(ScoreFileGame, PendingNameIsWrittenOnlyOnCommit) {
    state_.difficulty = 1;
    ASSERT_TRUE(RecordRunResult(1, 12345, 2, 1700000000, 59.9));
    EXPECT_FALSE(exists("global.dat"));
    SetPendingName("ABCDEFGHIJKLMNOPQRS", false);
    // The name field has 16 bytes, so 15 letters and the terminator fit and the rest is cut off.
    EXPECT_STREQ(HighScoreTable(1)[0].name.data(), "ABCDEFGHIJKLMNO");
    EXPECT_FALSE(exists("global.dat"));
    SetPendingName("TOMERI", true);
    EXPECT_FALSE(HasPendingEntry());
    const auto written = score_file::parseScoreFile(bytesOf("global.dat")).data;
    EXPECT_EQ(written.highScores[1][0].score, 12345);
    EXPECT_STREQ(written.highScores[1][0].name.data(), "TOMERI");
}

TEST_F(ScoreFileGame, SettingANameWithoutPendingEntryIsFatal) {
    SetPendingName("X", true);
    EXPECT_TRUE(state_.fatalErrorRaised);
}

// RecordRunResult returns false in practice because no name is asked for, not because the score
// was refused. The best score is kept per difficulty and stage and written at once. The dates 10,
// 20 and 30 show which run holds the slot: the lower one is ignored and the equal one takes over.
TEST_F(ScoreFileGame, PracticeBestTiesReplaceLowerScoresDoNot) {
    state_.practice = true;
    EXPECT_FALSE(RecordRunResult(2, 5000, 3, 10, 60));
    EXPECT_EQ(PracticeBest(2, 3), 5000);
    EXPECT_EQ(CurrentScoreFile().practiceBest[2][3].stage, 3);
    EXPECT_FALSE(RecordRunResult(2, 4000, 3, 20, 60));
    EXPECT_EQ(CurrentScoreFile().practiceBest[2][3].date, 10);
    EXPECT_FALSE(RecordRunResult(2, 5000, 3, 30, 60));
    EXPECT_EQ(CurrentScoreFile().practiceBest[2][3].date, 30);
    EXPECT_FALSE(HasPendingEntry());
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.practiceBest[2][3].score, 5000);
    // The score to beat of a practice run is the slot of its stage.
    state_.stage = 3;
    EXPECT_EQ(ScoreToBeat(2), 5000);
}

TEST_F(ScoreFileGame, SpecialRunsRaiseTheirRecordsAndSpecialBest) {
    state_.practice = true;
    state_.specialMode = true;
    state_.cleanableCells = 100;
    state_.cleanedCells = 87;
    age_ = 1800;
    EXPECT_FALSE(RecordRunResult(4, 3000, 3, 5, 60));
    // 87 of 100 cells cleaned gives a rate of 87, while the survival record takes the 1800 from
    // age_.
    EXPECT_EQ(GetSpecialRecord(SpecialCleanRate3), 87);
    EXPECT_EQ(GetSpecialRecord(SpecialSurvival3), 1800);
    EXPECT_EQ(PracticeBest(0, 3), 3000);  // special mode reads the special row
    EXPECT_EQ(CurrentScoreFile().practiceBest[0][3].score, 0);

    EXPECT_FALSE(RecordRunResult(4, 50, 0, 5, 60));
    // Records can only be raised, so a fastest time is stored as the largest int minus the time. A
    // shorter time then gives a larger number, and 2000 gives a smaller one than 1800, so it is
    // not taken.
    EXPECT_EQ(GetSpecialRecord(SpecialFastest0), 2147483647 - 1800);
    age_ = 2000;  // slower: the record stays
    RecordRunResult(4, 50, 0, 5, 60);
    EXPECT_EQ(GetSpecialRecord(SpecialFastest0), 2147483647 - 1800);
}

// The stage argument 99 is not used as the slot here: the result goes to state_.stage, which is 7.
// A score of 40 is enough to be kept.
TEST_F(ScoreFileGame, StaffRollPracticeHasNoMinimumScore) {
    state_.practice = true;
    state_.staffRollStage = true;
    state_.stage = 7;
    EXPECT_FALSE(RecordRunResult(1, 40, 99, 5, 60));
    EXPECT_EQ(PracticeBest(1, 7), 40);
}

TEST_F(ScoreFileGame, FinishRunChoosesTheNextScreen) {
    struct Case {
        int score;
        GameMode expected;
    };
    // The table is empty, so rank alone would let both scores in; 100 is the lowest score that
    // enters. With 99 the run goes straight to the replay prompt, as there is no name to ask for.
    for (const Case& c : {Case{99, GameMode::ReplaySavePrompt}, Case{100, GameMode::ScoreNameEntry}}) {
        ResetScoreFile();
        state_.livePlay = true;
        // The mode starts on a different screen, so the expected one can only come from FinishRun.
        state_.mode = int(GameMode::GameOver);
        state_.score = c.score;
        state_.stage = 2;
        FinishRun(false, true);
        EXPECT_EQ(state_.mode, int(c.expected)) << c.score;
        EXPECT_EQ(HighScoreTable(0)[0].score, c.score >= 100 ? c.score : 0);
    }
    EXPECT_EQ(HighScoreTable(0)[0].stage, 2);
}

TEST_F(ScoreFileGame, FinishRunOfAClearedRunRecordsStageMinusOne) {
    state_.livePlay = true;
    state_.score = 5000;
    state_.stage = 7;
    // The first argument says that the run was cleared. The table then gets -1 in place of stage
    // 7, which the line shows as C, and the replay trailer gets its cleared mark.
    FinishRun(true, true);
    EXPECT_EQ(HighScoreTable(0)[0].stage, -1);
    EXPECT_EQ(CurrentReplayTrailer().cleared, 1);
    EXPECT_NE(score_file::formatScoreLine(HighScoreTable(0)[0], 0).find("pts(C)"), std::string::npos);
}

// 5000 would top the empty table, but a played-back run must not enter it, or watching a replay
// would add its score again.
TEST_F(ScoreFileGame, FinishRunInPlaybackGoesToTheReplayList) {
    state_.livePlay = false;
    state_.score = 5000;
    FinishRun(false, true);
    EXPECT_EQ(state_.mode, int(GameMode::ReplayList));
    EXPECT_EQ(HighScoreTable(0)[0].score, 0);
}

TEST_F(ScoreFileGame, MusicFlagsAreSavedOnce) {
    EXPECT_FALSE(IsMusicHeard(3));
    MarkMusicHeard(3);
    EXPECT_TRUE(IsMusicHeard(3));
    EXPECT_TRUE(MusicHeard(3));
    EXPECT_EQ(score_file::parseScoreFile(bytesOf("global.dat")).data.musicHeard[3], 1);
    // None of the three calls may write: 3 is already marked, and 11 and -1 are outside the
    // accepted numbers. Asking about 11 gives false.
    std::filesystem::remove(folder_ / "global.dat");
    MarkMusicHeard(3);
    MarkMusicHeard(11);
    MarkMusicHeard(-1);
    EXPECT_FALSE(exists("global.dat"));
    EXPECT_FALSE(IsMusicHeard(11));
}

}  // namespace
