// The unlock count read from real score files: a table of global.dat states
// and the number of extras each opens, the runs that raise it (a special
// stage, the peaceful staff roll survived), and damaged special records.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "frontend/difficulty_rules.h"
#include "frontend/extras_entries.h"
#include "frontend/unlocks.h"
#include "persist/persist_fixture.h"

namespace {

// What a test writes into global.dat.
struct ScoreState {
    std::array<int, 6> progress{};       // Easy, Normal, Hard, Lunatic, Extra, peaceful staff roll
    std::array<int, 5> finalFlags{};     // final stage reached, per difficulty
    std::array<int, 6> records{};        // special records
};

class UnlockTable : public persist_test::GameFolder {
protected:
    // Writes the state as global.dat and loads it as the game does at start-up.
    void load(const ScoreState& state) {
        ScoreFile data;
        for (int i = 0; i < 6; ++i) data.stageProgress[std::size_t(i)] = state.progress[std::size_t(i)];
        for (int i = 0; i < 5; ++i) data.finalStageFlags[std::size_t(i)] = std::uint8_t(state.finalFlags[std::size_t(i)]);
        for (int i = 0; i < 6; ++i) data.specialRecords[std::size_t(i)] = state.records[std::size_t(i)];
        write("global.dat", score_file::serializeScoreFile(data));
        LoadScoreFile(kProgramVersion);
    }
    ScoreFile onDisk() const { return score_file::parseScoreFile(bytesOf("global.dat")).data; }
};

struct Case {
    const char* what;
    ScoreState state;
    int unlockCount;
};

const Case kCases[] = {
    {"a new player", {}, 1},
    {"Kurvela cleared on Easy", {{6}}, 3},
    {"Kurvela cleared on Lunatic", {{0, 0, 0, 6}}, 3},
    {"Kurvela cleared on Extra", {{0, 0, 0, 0, 6}}, 3},
    {"a peaceful staff roll of 6 counts like a difficulty", {{0, 0, 0, 0, 0, 6}}, 3},
    {"five stages are not the Kurvela stage", {{5, 5, 5, 5, 5, 5}}, 1},
    {"the final stage reached but not played through", {{0, 6}, {0, 1}}, 3},
    {"Normal played through (the flag is set by the reading)", {{0, 7}}, 4},
    {"Normal played through, flag written", {{0, 7}, {0, 1}}, 4},
    {"Extra played through alone does not open Extra", {{0, 0, 0, 0, 7}, {0, 0, 0, 0, 1}}, 3},
    {"Extra stage 1 cleared", {{7, 0, 0, 0, 1}, {1}}, 5},
    {"Zenkira cleared on Lunatic", {{7, 0, 0, 4, 1}, {1}}, 6},
    {"Lunatic 4 but no Extra stage", {{7, 0, 0, 4, 0}, {1}}, 4},
    {"the peaceful staff roll survived", {{7, 0, 0, 4, 1, 1}, {1}}, 7},
    {"Extra Pelune cleared", {{7, 0, 0, 4, 3, 1}, {1}}, 8},
    {"Extra Kurvela cleared (uncapped 6 without the flag)", {{7, 0, 0, 4, 6, 1}, {1}}, 9},
    {"Extra at 5 is not Kurvela", {{7, 0, 0, 4, 5, 1}, {1}}, 8},
    {"89 % in the vacuum's stage", {{7, 0, 0, 4, 6, 1}, {1}, {89}}, 9},
    {"90 % in the vacuum's stage", {{7, 0, 0, 4, 6, 1}, {1}, {90}}, 10},
    {"90 % in the washer's stage too", {{7, 0, 0, 4, 6, 1}, {1}, {90, 90}}, 11},
    {"the washer's 90 % alone opens nothing", {{7, 0, 0, 4, 6, 1}, {1}, {0, 95}}, 9},
    {"everything", {{7, 7, 7, 7, 7, 7}, {1, 1, 1, 1, 1}, {100, 100, 9999, 5, 100, 9999}}, 11},
    {"a damaged rate above 100 % is no record", {{7, 0, 0, 4, 6, 1}, {1}, {250}}, 9},
    {"a damaged negative rate is no record", {{7, 0, 0, 4, 6, 1}, {1}, {95, -90}}, 10},
};

TEST_F(UnlockTable, EachScoreFileStateOpensItsCount) {
    for (const Case& c : kCases) {
        load(c.state);
        EXPECT_EQ(ComputeUnlockCount(), c.unlockCount) << c.what;
    }
}

// What the extras screen shows for an entry: its name once unlocked, else "？？？？？？".
bool extrasShowUnlocked(int entry, int unlockCount) {
    return frontend::extrasListLine(entry, 0, unlockCount).text == frontend::extrasEntry(entry).name;
}

// The practice options and the extras entries that announce them agree on
// every score-file state: a practice option is there exactly when the extras
// screen shows its entry as earned.
TEST_F(UnlockTable, PracticeOffersWhatTheExtrasScreenShowsAsEarned) {
    for (const Case& c : kCases) {
        load(c.state);
        const int count = ComputeUnlockCount();
        const bool staffRollLine = frontend::practiceLineCount(count) == frontend::kPracticeStageLines + 1;
        const bool extraPractice = frontend::offeredDifficultyCount(true, count) == 5;
        EXPECT_EQ(staffRollLine, extrasShowUnlocked(frontend::kStaffRollPracticeEntry, count)) << c.what;
        EXPECT_EQ(extraPractice, extrasShowUnlocked(frontend::kExtraPracticeEntry, count)) << c.what;
    }
    // The conditions the two entries show, met or not.
    struct Progress {
        ScoreState state;
        bool survivedStaffRoll, clearedExtraPelune;
    };
    const Progress steps[] = {
        {{{7, 0, 0, 4, 1, 0}, {1}}, false, false},  // Zenkira on Lunatic cleared, the staff roll not survived
        {{{7, 0, 0, 4, 1, 1}, {1}}, true, false},
        {{{7, 0, 0, 4, 2, 1}, {1}}, true, false},   // Extra's second stage is not Pelune's
        {{{7, 0, 0, 4, 3, 1}, {1}}, true, true},
    };
    for (const Progress& step : steps) {
        load(step.state);
        const int count = ComputeUnlockCount();
        EXPECT_EQ(frontend::practiceLineCount(count) == frontend::kPracticeStageLines + 1, step.survivedStaffRoll)
            << "staff-roll practice at a count of " << count;
        EXPECT_EQ(frontend::offeredDifficultyCount(true, count) == 5, step.clearedExtraPelune)
            << "Extra practice at a count of " << count;
    }
}

TEST_F(UnlockTable, ReadingAPlayedThroughDifficultyWritesItsFlagOnce) {
    load({{0, 7}});
    EXPECT_EQ(onDisk().finalStageFlags[1], 0);
    ComputeUnlockCount();
    EXPECT_EQ(onDisk().finalStageFlags[1], 1) << "the query itself wrote global.dat";
}

// The run state of a special stage ending (the player's age is bound by the fixture).
void endSpecialRun(CGame& state, int specialStage, int lives) {
    state.practice = true;
    state.specialMode = true;
    state.livePlay = true;
    state.stage = specialStage;
    state.lives = lives;
}

TEST_F(UnlockTable, SurvivingThePeacefulStaffRollOpensStaffRollPractice) {
    const ScoreState beforeIt{{7, 0, 0, 4, 1}, {1}};
    struct Run {
        int lives;
        int unlockCount;
    };
    for (const Run run : {Run{-1, 6}, Run{0, 7}, Run{3, 7}}) {
        ResetScoreFile();
        load(beforeIt);
        ASSERT_EQ(ComputeUnlockCount(), 6);
        endSpecialRun(state_, 1, run.lives);
        state_.staffRollStage = true;
        state_.score = 0;  // the staff roll needs no minimum score
        // The staff roll's result ends a cleared run: the stage argument is -1.
        EXPECT_FALSE(RecordRunResult(4, state_.score, -1, 0, 60));
        EXPECT_EQ(ComputeUnlockCount(), run.unlockCount) << "lives " << run.lives;
        EXPECT_EQ(onDisk().stageProgress[5], run.lives >= 0 ? 1 : 0) << "written at once";
    }
}

TEST_F(UnlockTable, NinetyPercentInASpecialStageOpensTheNextOne) {
    load({{7, 0, 0, 4, 6, 1}, {1}});
    ASSERT_EQ(ComputeUnlockCount(), 9);
    endSpecialRun(state_, 2, 2);
    state_.staffRollStage = false;
    state_.cleanableCells = 200;
    state_.cleanedCells = 180;
    age_ = 4000;
    RecordRunResult(4, 5000, 2, 0, 60);
    EXPECT_EQ(ComputeUnlockCount(), 10);
    EXPECT_EQ(onDisk().specialRecords[SpecialCleanRate2], 90);
    EXPECT_EQ(onDisk().specialBest[2].score, 5000);
    EXPECT_EQ(onDisk().specialRecords[SpecialFastest0], 0) << "only the stage's own records move";
}

TEST_F(UnlockTable, ADamagedRecordReadsAsNoneAndGivesWayToARealOne) {
    struct Damage {
        int index;
        int stored;
    };
    const Damage damages[] = {{SpecialCleanRate2, 101},     {SpecialCleanRate3, -1},   {SpecialSurvival3, -60},
                              {SpecialFastest0, INT_MIN},   {SpecialCleanRate4, 5000}, {SpecialSurvival4, -1}};
    for (const Damage& damage : damages) {
        ScoreState state;
        state.records[std::size_t(damage.index)] = damage.stored;
        load(state);
        EXPECT_EQ(GetSpecialRecord(damage.index), 0) << damage.index;
        RaiseSpecialRecord(damage.index, 42);
        EXPECT_EQ(GetSpecialRecord(damage.index), 42) << damage.index;
        EXPECT_EQ(onDisk().specialRecords[std::size_t(damage.index)], 42) << damage.index;
    }
    // Values in range are kept as they are, the largest included.
    ScoreState sound;
    sound.records = {100, 0, INT_MAX, INT_MAX, 100, 1};
    load(sound);
    for (int index = 0; index < 6; ++index) EXPECT_EQ(GetSpecialRecord(index), sound.records[std::size_t(index)]);
}

}  // namespace
