// Recording and playback in the game: the temporary file, stage starts, the
// frame input, saving, refusals and the slowdown reproduction.
#include <cstring>

#include "app/config.h"
#include "app/input.h"
#include "persist/replay_hooks.h"
#include "persist_fixture.h"
#include "platform/input.h"
#include "replay_builder.h"

namespace {

using persist_test::buildReplay;
using persist_test::GameFolder;

// Drives the recorder and the player through the same hooks the game calls: StartRecording or
// OpenReplay first, then StageStartHook once per stage, ReplayFrameInput once per frame, and
// WriteStageRecord when a recorded stage ends. The flag state_.livePlay decides which side the
// hooks act on, so the start helpers set it before opening anything. What a recording stores is
// checked through the bytes on disk or the parsed file, and playback through the values it puts
// back into state_, gauge_ and the seed. Damaged files are made by changing bytes of a well-formed
// replay at fixed offsets, so these tests also depend on the file layout.
class ReplaySession : public GameFolder {
protected:
    // A live run on Normal with one stage of the given inputs (durations 17 ms).
    void recordStage(int stage, const std::vector<int>& inputs, int seed, int points) {
        // The stage number is set before the hook because the hook reads it: in playback it is
        // compared with the stage in the record.
        state_.stage = stage;
        // An ASSERT in a helper leaves only the helper, not the test that called it, so a failure
        // here is reported but the calling test runs on.
        ASSERT_EQ(StageStartHook(seed), 0);
        for (int value : inputs) ASSERT_EQ(ReplayFrameInput(value, 17), value);
        state_.stageScoreGained = points;
        WriteStageRecord(points);
    }
    // StartRecording resets score, lives, continues and gauge, so a test that wants other values
    // at a stage start must set them after this call.
    void startLiveRun(int difficulty) {
        state_.livePlay = true;
        state_.difficulty = difficulty;
        ASSERT_TRUE(StartRecording());
    }
    // The skip argument is the number of stage records to pass over, 0 to play from the first.
    void startPlayback(const std::string& name, int skip) {
        state_.livePlay = false;
        ASSERT_TRUE(OpenReplay(name, skip));
    }
};

TEST_F(ReplaySession, RecordingStartsTheTemporaryFileWithTheHeader) {
    // These leftovers differ from the starting values, so the checks below can only hold if
    // StartRecording resets them itself.
    state_.score = 999;
    state_.continuesUsed = 2;
    gauge_ = 3;
    startLiveRun(2);
    EXPECT_TRUE(exists("replay/tmp"));
    const auto bytes = bytesOf("replay/tmp");
    // Only the header is there at this point: stage records are appended as stages end, and the
    // temporary file has no trailer.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(replay_format::checkVersion(bytes.data(), bytes.size(), 1.1), replay_format::ReadError::None);
    EXPECT_EQ(state_.score, 0);
    EXPECT_EQ(state_.continuesUsed, 0);
    EXPECT_EQ(state_.lives, 5);
    EXPECT_EQ(gauge_, 1000);
    EXPECT_EQ(CurrentReplayTrailer().difficulty, 2);
    EXPECT_EQ(CurrentReplayTrailer().practiceStage, -1);
}

// The difficulty 1 passed in survives nowhere: the trailer gets 5 while the running game gets 4.
// The practice stage is taken from state_.stage, so that is set before recording starts.
TEST_F(ReplaySession, SpecialStagesRecordAsDifficultyFiveAndPlayAtFour) {
    state_.specialMode = true;
    state_.practice = true;
    state_.stage = 3;
    startLiveRun(1);
    EXPECT_EQ(CurrentReplayTrailer().difficulty, 5);
    EXPECT_EQ(CurrentReplayTrailer().practiceStage, 3);
    EXPECT_EQ(state_.difficulty, 4);
}

TEST_F(ReplaySession, RecordSaveAndPlayBackIdentically) {
    std::strcpy(config.playerName.data(), "TOMERI");
    startLiveRun(1);
    std::vector<int> first(300, 0x04);  // one direction held for 300 frames
    first[0] = 0x10;
    std::vector<int> second = {0x01, 0x01, 0x11, 0x20, 0, 0};
    // Set after startLiveRun, which put lives at 5 and the gauge at 1000. The stage record must
    // hold these values, while the trailer's startingLives keeps the 5.
    state_.lives = 4;
    state_.pointItems = 12;
    gauge_ = 1400;
    recordStage(0, first, 777, 1200);
    recordStage(1, second, 888, 350);
    // The helper only sets the points of a stage, so the total is set by hand: 1200 + 350 = 1550.
    // The trailer takes its total from state_.score.
    state_.score = 1550;
    ASSERT_TRUE(SaveReplayAs("./replay/01.rep"));
    EXPECT_FALSE(exists("replay/tmp"));

    replay_format::Replay replay;
    ASSERT_EQ(replay_format::parseReplay(bytesOf("replay/01.rep"), 1.1, replay), replay_format::ReadError::None);
    ASSERT_EQ(replay.stages.size(), 2u);
    EXPECT_EQ(replay.stages[0].head.seed, 777);
    EXPECT_EQ(replay.stages[0].head.gauge, 1400);
    EXPECT_EQ(replay.stages[0].head.lives, 4);
    EXPECT_EQ(replay.stages[0].head.pointItems, 12);
    EXPECT_EQ(replay.stages[0].head.frames, 300);
    EXPECT_EQ(replay.stages[0].head.stagePoints, 1200);
    EXPECT_EQ(replay.trailer.totalScore, 1550);
    // 300 frames of the first stage and 6 of the second; at 17 ms each that makes 5202 ms.
    EXPECT_EQ(replay.trailer.recordedFrames, 306);
    EXPECT_EQ(replay.trailer.recordedMs, 306 * 17);
    EXPECT_EQ(replay.trailer.startingLives, 5);
    EXPECT_STREQ(replay.trailer.name, "TOMERI");
    EXPECT_GT(replay.trailer.date, 1600000000);

    // The 300-frame hold is stored as 255 + 45 after the first frame's own run.
    const auto runs = replay_format::makeInputRuns(replay.stages[0].inputs.data(), 300);
    // A run holds at most 255 frames. The inputs are one frame of 0x10 and then 299 of 0x04, which
    // split into 255 and 44, so the three lengths 1 + 255 + 44 add up to 300.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].length, 255);
    EXPECT_EQ(runs[2].length, 44);

    startPlayback("01.rep", 0);
    EXPECT_EQ(state_.difficulty, 1);
    EXPECT_DOUBLE_EQ(state_.rulesVersion, 1.1);
    // Recording left the stage at 1. It has to go back to 0 to match the first record, since a
    // record behind the game's stage ends the playback.
    state_.stage = 0;
    gauge_ = 0;
    // A wrong seed and an empty gauge go in, so 777 and 1400 can only come from the record. The
    // hook takes the seed by reference and overwrites it in playback.
    int seed = 5;
    ASSERT_EQ(StageStartHook(seed), 0);
    EXPECT_EQ(seed, 777);
    EXPECT_EQ(gauge_, 1400);
    EXPECT_EQ(state_.lives, 4);
    // The buttons held now, 0x08, must not leak into the playback; the recorded value comes back
    // instead.
    for (int value : first) EXPECT_EQ(ReplayFrameInput(0x08, 16), value);
    EXPECT_EQ(ReplayFrameInput(0x08, 16), 0) << "past the recorded frames there are no buttons";
    state_.stage = 1;
    ASSERT_EQ(StageStartHook(seed), 0);
    EXPECT_EQ(seed, 888);
    for (int value : second) EXPECT_EQ(ReplayFrameInput(0, 16), value);

    // Past the last record the run ends and the replay list comes back.
    state_.stage = 2;
    // A return of 1 tells the caller not to start the stage. The hook has by then switched the
    // mode and closed the file.
    EXPECT_EQ(StageStartHook(seed), 1);
    EXPECT_EQ(state_.mode, int(GameMode::ReplayList));
    EXPECT_FALSE(ReplayFileOpen());
}

TEST_F(ReplaySession, InputByteIsTheLowEightBits) {
    startLiveRun(0);
    int seed = 1;
    StageStartHook(seed);
    // The running game gets the full value back; only the stored copy is cut to one byte, 0x1234 &
    // 0xFF = 0x34.
    EXPECT_EQ(ReplayFrameInput(0x1234, 16), 0x1234);
    WriteStageRecord(0);
    state_.score = 0;
    ASSERT_TRUE(SaveReplayAs("./replay/02.rep"));
    replay_format::Replay replay;
    ASSERT_EQ(replay_format::parseReplay(bytesOf("replay/02.rep"), 1.1, replay), replay_format::ReadError::None);
    EXPECT_EQ(replay.stages[0].inputs[0], 0x34);
}

TEST_F(ReplaySession, EachStageIsWrittenOnce) {
    startLiveRun(0);
    recordStage(0, {1, 2, 3}, 1, 500);
    WriteStageRecord(500);  // FinishRun after a practice tally writes nothing more
    // Header 24, stage head 28, one duration byte for each of the 3 frames, and two bytes for each
    // of the 3 runs, as no two neighbouring inputs are equal: 61 bytes. A second record would make
    // the file longer.
    EXPECT_EQ(bytesOf("replay/tmp").size(), 24u + 28u + 3u + 6u);
}

TEST_F(ReplaySession, SkippedStagesAddTheirPoints) {
    write("replay/03.rep", buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{}));
    startPlayback("03.rep", 2);
    // The two skipped stages carry 100 and 250 points, and their sum goes into both the score and
    // the high score.
    EXPECT_EQ(state_.score, 350);
    EXPECT_EQ(state_.hiScore, 350);
    state_.stage = 0;
    int seed = 0;
    ASSERT_EQ(StageStartHook(seed), 0);
    // The game asked for stage 0 but the first unskipped record is for stage 2, so the hook moves
    // the game forward to it and hands over that record's seed.
    EXPECT_EQ(state_.stage, 2);
    EXPECT_EQ(seed, 4244);

    // Skipping as many stages as there are skips nothing.
    startPlayback("03.rep", 3);
    EXPECT_EQ(state_.score, 0);
}

// The counterpart of skipping: a record ahead of the game's stage is followed, but one behind it
// cannot be, and the playback ends as it does after the last record.
TEST_F(ReplaySession, StageGoingBackwardsEndsThePlayback) {
    write("replay/04.rep", buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{}));
    startPlayback("04.rep", 0);
    state_.stage = 1;  // the loader starts stage 1 but the record says 0
    int seed = 0;
    EXPECT_EQ(StageStartHook(seed), 1);
    EXPECT_EQ(state_.mode, int(GameMode::ReplayList));
}

TEST_F(ReplaySession, VersionsUpToOursPlayNewerAreRefused) {
    struct Case {
        double version;
        bool accepted;
    };
    // The accepted range is bounded at both ends: 0.5 is refused with the same message as 1.2.
    for (const Case& c : {Case{1.0, true}, Case{1.1, true}, Case{1.2, false}, Case{0.5, false}}) {
        // A new game per case keeps the error flag and rules version of one case out of the next.
        // The global pointer must return to state_ before this object goes out of scope, and
        // EXPECT rather than ASSERT makes sure that line is reached.
        CGame fresh;
        game = &fresh;
        fresh.livePlay = false;
        write("replay/v.rep", buildReplay(c.version, persist_test::threeStages(), ReplayTrailer{}));
        EXPECT_EQ(OpenReplay("v.rep", 0), c.accepted) << c.version;
        EXPECT_FALSE(fresh.fatalErrorRaised) << "a refused replay must not end the game";
        // An older replay plays under the rules it was recorded with: a 1.0 file sets 1.0, not the
        // current 1.1.
        if (c.accepted) EXPECT_DOUBLE_EQ(fresh.rulesVersion, c.version);
        else EXPECT_EQ(ReplayOpenRefusal(), sjis("リプレイファイルのバージョンが違います")) << c.version;
        CloseReplay();
        game = &state_;
    }
}

// A refused playback leaves the game as it was, says why, and logs the file.
TEST_F(ReplaySession, UnreadableAndDamagedFilesAreRefusedNotFatal) {
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    auto badDifficulty = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    // The trailer is the last 64 bytes of the file, and its difficulty lies 4 bytes in.
    badDifficulty[badDifficulty.size() - 64 + 4] = 9;
    auto cutShort = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    // Keeps the header, the first stage head and 40 bytes of its data, then the untouched trailer.
    // The trailer is still well formed, so the damage only shows when the stage records are read.
    cutShort.erase(cutShort.begin() + 24 + 28 + 40, cutShort.end() - 64);  // the stage records cut short
    auto overshoot = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
    // Stage 0 has 70 frames, so its first run begins after 70 duration bytes, length byte first. A
    // length of 200 runs past the 70 frames.
    overshoot[24 + 28 + 70] = 200;  // the first run of stage 0 overshoots its frames
    const Case cases[] = {
        {nullptr, {}, "リプレイファイルがオープンできません"},
        {"replay/short.rep", std::vector<std::uint8_t>(40, 0), "リプレイファイルが壊れているため再生できません"},
        {"replay/bad.rep", badDifficulty, "リプレイファイルが壊れているため再生できません"},
        {"replay/cut.rep", cutShort, "リプレイファイルが壊れているため再生できません"},
        {"replay/over.rep", overshoot, "リプレイファイルが壊れているため再生できません"},
    };
    for (const Case& c : cases) {
        CGame fresh;
        game = &fresh;
        fresh.livePlay = false;
        fresh.difficulty = 2;
        fresh.score = 77;
        if (c.file) write(c.file, c.bytes);
        // Cuts off the seven characters of "replay/", because OpenReplay adds that folder to a
        // bare name. The case without a file asks for a name that was never written.
        EXPECT_FALSE(OpenReplay(c.file ? std::string(c.file).substr(7) : "missing.rep", 0));
        EXPECT_FALSE(fresh.fatalErrorRaised);
        EXPECT_EQ(ReplayOpenRefusal(), sjis(c.message));
        EXPECT_FALSE(ReplayFileOpen());
        EXPECT_EQ(fresh.difficulty, 2) << "nothing of a refused file reaches the game";
        EXPECT_EQ(fresh.score, 77) << "the game is left as it was";
        game = &state_;
    }
    EXPECT_NE(testsupport::readFile(folder_ / "log.txt").find("cut.rep"), std::string::npos)
        << "the log names the refused file";
}

// Every value a stage record or the trailer hands the game is one the game
// could have recorded; anything else refuses the replay before it plays.
TEST_F(ReplaySession, ValuesOutsideWhatTheGameRecordsAreRefused) {
    struct Case {
        const char* what;
        std::size_t offset;  // from the first stage head, or negative from the end
        std::int32_t value;
    };
    // The header takes 24 bytes, so the first stage head starts here. The table adds kHead itself,
    // which makes each offset count from the start of the file: stage at 0 within the head, points
    // at 4, gauge at 8, seed at 12, lives at 20, point items at 24.
    constexpr std::size_t kHead = 24;
    const Case cases[] = {
        {"stage 8", kHead + 0, 8},          {"stage -1", kHead + 0, -1},
        {"gauge INT_MAX", kHead + 8, 2147483647}, {"gauge -1", kHead + 8, -1},
        {"seed -5", kHead + 12, -5},        {"lives 1000", kHead + 20, 1000},
        {"lives -1", kHead + 20, -1},       {"point items -3", kHead + 24, -3},
        {"points -1", kHead + 4, -1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so exactly one field is out of range and the refusal must come
        // from that field.
        auto bytes = buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{});
        // Copies the four bytes of the value in the machine's own byte order; memcpy also avoids
        // writing an int through a byte buffer.
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        write("replay/r.rep", bytes);
        state_.livePlay = false;
        EXPECT_FALSE(OpenReplay("r.rep", 0)) << c.what;
        EXPECT_EQ(ReplayOpenRefusal(), sjis("リプレイファイルが壊れているため再生できません")) << c.what;
    }
}

TEST_F(ReplaySession, DecliningDeletesTheTemporaryAndANewRunOverwritesIt) {
    startLiveRun(0);
    recordStage(0, {1, 2, 3}, 1, 10);
    ASSERT_TRUE(exists("replay/tmp"));
    DiscardTempReplay();
    EXPECT_FALSE(exists("replay/tmp"));
    EXPECT_FALSE(ReplayFileOpen());
    startLiveRun(0);
    // A header alone, where the declined run had grown the file to 61 bytes: nothing of it carries
    // over.
    EXPECT_EQ(bytesOf("replay/tmp").size(), 24u);
    CloseReplayFiles();  // the exit path deletes it too
    EXPECT_FALSE(exists("replay/tmp"));
}

TEST_F(ReplaySession, RefusalMessages) {
    startLiveRun(0);
    EXPECT_EQ(ReplaySaveRefusal(), "");
    SetReplayStopReason(ReplayStopReason::Continued);
    EXPECT_EQ(ReplaySaveRefusal(), sjis("コンティニューしているためリプレイを保存できません"));
    // A later reason replaces the earlier one, and the message follows the current reason.
    SetReplayStopReason(ReplayStopReason::TooLong);
    EXPECT_EQ(ReplaySaveRefusal(), sjis("プレイ時間が長すぎるためリプレイを保存できません。"));
}

TEST_F(ReplaySession, A65535FrameStageStopsTheRecording) {
    startLiveRun(0);
    int seed = 0;
    StageStartHook(seed);
    // Alternating inputs give every frame a run of its own, the largest number of runs a stage of
    // this length can need.
    for (int i = 0; i < kMaxStageFrames; ++i) ReplayFrameInput(i & 1, 16);
    EXPECT_EQ(replayStopReason(), ReplayStopReason::TooLong);
    EXPECT_EQ(ReplayFrameInput(5, 16), 5);  // play goes on, unrecorded
    // The running total also counts the frame after the stop, although that frame is not stored.
    EXPECT_EQ(CurrentReplayTrailer().recordedFrames, kMaxStageFrames + 1);
    WriteStageRecord(100);
    EXPECT_EQ(bytesOf("replay/tmp").size(), 24u) << "the stage that was too long is not written";
    EXPECT_NE(ReplaySaveRefusal(), "");
}

TEST_F(ReplaySession, SlowdownReproductionWaitsExceptOnTheFirstFrame) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 1, 0, 5, 0};
    stage.inputs.assign(4, 0);
    // With 16 ms measured per frame, the wait is the recorded duration less 16: 40 gives 24, 10
    // gives none because it is already shorter, and 30 gives 14. The 200 of the first frame is
    // ignored.
    stage.durations = {200, 40, 10, 30};
    write("replay/06.rep", buildReplay(1.1, {stage}, ReplayTrailer{}));
    // With the virtual clock the difference in nowMs is exactly the wait asked for, which lets the
    // test compare whole milliseconds.
    platform::setVirtualClock(true);

    struct Case {
        int mode;
        std::vector<int> expectedWaits;  // per frame, with 16 ms measured
    };
    for (const Case& c : {Case{1, {0, 24, 0, 14}}, Case{0, {0, 0, 0, 0}}}) {
        // Reopening starts the second mode from frame 0 again, so both modes see the same four
        // durations.
        startPlayback("06.rep", 0);
        SetPlaybackSpeedMode(c.mode);
        int seed = 0;
        state_.stage = 0;
        ASSERT_EQ(StageStartHook(seed), 0);
        for (int frame = 0; frame < 4; ++frame) {
            const int before = platform::nowMs();
            ReplayFrameInput(0, 16);
            EXPECT_EQ(platform::nowMs() - before, c.expectedWaits[frame]) << "mode " << c.mode << " frame " << frame;
        }
    }
}

TEST_F(ReplaySession, RecordedSpeedIsMeasuredOverEach64Frames) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 1, 0, 5, 0};
    stage.inputs.assign(128, 0);
    stage.durations.assign(128, 20);
    write("replay/07.rep", buildReplay(1.1, {stage}, ReplayTrailer{}));
    startPlayback("07.rep", 0);
    EXPECT_EQ(recordedSpeed, 0);
    int seed = 0;
    StageStartHook(seed);
    for (int i = 0; i < 63; ++i) ReplayFrameInput(0, 16);
    EXPECT_EQ(recordedSpeed, 0);
    ReplayFrameInput(0, 16);
    // The speed is in frames per second and changes only when 64 frames are complete: 64000 / 1276
    // gives 50 in whole numbers. The next block has 64 frames of 20 ms, 64000 / 1280, also 50.
    EXPECT_EQ(recordedSpeed, 64000 / (16 + 63 * 20));  // frame 0 counts 16 ms
    for (int i = 0; i < 64; ++i) ReplayFrameInput(0, 16);
    EXPECT_EQ(recordedSpeed, 50);
}

TEST_F(ReplaySession, HoldingDecideFastForwardsDrawingOneFrameInEight) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 1, 0, 5, 0};
    stage.inputs.assign(16, 0);
    // Durations of 100 ms with speed mode 1 would make normal playback wait on nearly every frame,
    // so a clock that stands still shows that fast-forward skips the waits.
    stage.durations.assign(16, 100);
    write("replay/08.rep", buildReplay(1.1, {stage}, ReplayTrailer{}));
    CInput devices({0, 1, 2});
    input = &devices;
    platform::setVirtualClock(true);
    startPlayback("08.rep", 0);
    SetPlaybackSpeedMode(1);
    int seed = 0;
    StageStartHook(seed);
    const int start = platform::nowMs();
    for (int frame = 0; frame < 16; ++frame) {
        platform::setInputScript({{1, BtnDecide}});
        platform::advanceInputScript();
        // Set again before each frame, so a false afterwards was written by this frame's call. Of
        // the 16 frames only 0 and 8 stay drawn.
        state_.drawThisFrame = true;
        devices.update(false, 16);
        ReplayFrameInput(0, 16);
        EXPECT_EQ(state_.drawThisFrame, frame % 8 == 0) << frame;
    }
    EXPECT_EQ(platform::nowMs(), start) << "fast-forward never waits";
    platform::setInputScript({});
    // The global points at a local object, so it is cleared before that object is destroyed.
    input = nullptr;
}

TEST_F(ReplaySession, TitleDemosAreReadFromTheGameFolder) {
    write("demo2.dat", buildReplay(1.1, persist_test::threeStages(), ReplayTrailer{}));
    state_.livePlay = false;
    // The demo flag is set before opening, and the bare name "demo2" then leads to demo2.dat in
    // the game folder instead of the replay folder.
    state_.demoPlay = true;
    ASSERT_TRUE(OpenReplay("demo2", 0));
    EXPECT_TRUE(ReplayFileOpen());
    FinishDemoRun();
    EXPECT_FALSE(ReplayFileOpen());
    EXPECT_FALSE(exists("replay/tmp"));
}

TEST_F(ReplaySession, SummaryForTheReplayList) {
    ReplayTrailer trailer;
    trailer.totalScore = 1349;
    trailer.difficulty = 2;
    write("replay/09.rep", buildReplay(1.0, persist_test::threeStages(), trailer));
    EXPECT_TRUE(CheckReplayVersion(ReplayPath("09.rep")));
    replay_format::ReadError error;
    const auto summary = ReadReplaySummary(ReplayPath("09.rep"), &error);
    ASSERT_TRUE(summary.has_value()) << replay_format::describe(error);
    EXPECT_DOUBLE_EQ(summary->header.version, 1.0);
    ASSERT_EQ(summary->stages.size(), 3u);
    EXPECT_EQ(summary->stages[1].stagePoints, 250);
    EXPECT_EQ(summary->stages[1].frames, 71);
    // The time is the sum of the stage's recorded durations, here 71 frames of 16 ms, or 1136 ms.
    EXPECT_EQ(summary->stages[1].milliseconds, 71 * 16);

    EXPECT_FALSE(ReadReplaySummary(ReplayPath("none.rep"), &error).has_value());
    EXPECT_EQ(error, replay_format::ReadError::Unreadable);
    EXPECT_FALSE(CheckReplayVersion(ReplayPath("none.rep")));
}

// An empty name means the temporary file and a bare name goes into the replay folder. A path that
// starts with a slash or a drive letter is passed through unchanged.
TEST_F(ReplaySession, PathRules) {
    EXPECT_EQ(ReplayPath(""), "./replay/tmp");
    EXPECT_EQ(ReplayPath("01.rep"), "./replay/01.rep");
    EXPECT_EQ(ReplayPath("/home/a/x.rep"), "/home/a/x.rep");
    EXPECT_EQ(ReplayPath("C:\\game\\x.rep"), "C:\\game\\x.rep");
}

}  // namespace
