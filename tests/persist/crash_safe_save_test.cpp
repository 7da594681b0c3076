// Nothing the player has is lost to a crash or a full disk. config.ini,
// global.dat and a saved replay are each written by the game's own saver in
// a child process that is killed with SIGKILL at every one of its system
// calls in turn: after every kill the file is the whole old one or the whole
// new one, the game's start-up reads it, and the game binary starts with it.
// A save on a disk that fills up leaves the old file whole and says so in
// the log.
#include <cstring>
#include <map>
#include <set>

#include "app/config.h"
#include "frontend/frontend_game_folder.h"
#include "persist_fixture.h"
#include "replay_builder.h"
#include "save_child.h"

namespace {

namespace fs = std::filesystem;
using persist_test::ChildEnd;
using Bytes = std::vector<std::uint8_t>;

Bytes configBytes(const Config& settings) {
    Bytes bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

Config settingsWith(int lastDifficulty, int bgmVolume) {
    Config settings = DefaultConfig();
    settings.lastDifficulty = std::int8_t(lastDifficulty);
    settings.bgmVolume = std::int8_t(bgmVolume);
    std::strcpy(settings.playerName.data(), "SWEEPER");
    return settings;
}

// A score file whose Normal table is topped by the given score.
Bytes scoreFileTopping(int topScore) {
    ScoreFile data;
    data.stageProgress[1] = 3;
    data.musicHeard[2] = 1;
    for (int rank = 0; rank < kHighScoreRanks; ++rank) {
        data.highScores[1][rank].score = topScore - 1000 * rank;
        data.highScores[1][rank].stage = rank % 7;
        data.highScores[1][rank].date = 1711962000 + rank;
        data.highScores[1][rank].fps = 60.0;
        std::strcpy(data.highScores[1][rank].name.data(), "TOMERI");
    }
    return score_file::serializeScoreFile(data);
}

// A replay of stage 0 without input: it plays back to a score of 0 on the
// shipped first stage, so the verifier accepts it.
Bytes idleReplay(int frames) {
    persist_test::StageSpec stage;
    stage.head = StageHead{0, 0, 1000, 4711, 0, 5, 0};
    stage.inputs.assign(std::size_t(frames), 0);
    ReplayTrailer trailer;
    trailer.difficulty = 1;
    trailer.startingLives = 5;
    return persist_test::buildReplay(1.1, {stage}, trailer);
}

constexpr int kOldReplayFrames = 120, kNewReplayFrames = 150;
constexpr std::size_t kTrailerDateOffset = 40;  // within the 64-byte trailer

// The saved date is the clock's: two saves of the same run differ only there.
bool sameApartFromSaveDate(Bytes a, Bytes b) {
    if (a.size() != b.size() || a.size() < 64) return false;
    for (Bytes* bytes : {&a, &b}) std::fill_n(bytes->end() - 64 + kTrailerDateOffset, 8, 0);
    return a == b;
}

// What a kill left: which file the target holds, and the other files beside it.
struct Outcome {
    std::string target;  // "old" or "new"
    std::set<std::string> leftovers;
    bool operator<(const Outcome& other) const {
        return std::tie(target, leftovers) < std::tie(other.target, other.leftovers);
    }
};

class SaveSafety : public persist_test::GameFolder {
protected:
    // Runs the save killed at each of its stops in turn, with the old state
    // restored before every run, until a run finishes. `classify` names what
    // the target holds after each run ("old" or "new"; anything else fails).
    // Returns each distinct outcome with the stop that first produced it.
    std::map<Outcome, int> sweep(const std::function<void()>& restoreOld, const std::function<void()>& save,
                                 const std::function<std::string()>& classify, const std::string& target) {
        std::map<Outcome, int> outcomes;
        for (int stop = 0;; ++stop) {
            restoreOld();
            const ChildEnd end = persist_test::runSaveKilledAt(save, stop);
            if (end == ChildEnd::Failed) {
                ADD_FAILURE() << "the child could not be traced or failed at stop " << stop;
                return outcomes;
            }
            const std::string held = classify();
            EXPECT_TRUE(held == "old" || held == "new") << target << " holds neither the old nor the new file after a kill at stop " << stop;
            if (end == ChildEnd::Finished) {
                EXPECT_EQ(held, "new") << "the finished save must leave the new file";
                EXPECT_GT(stop, 8) << "too few system calls for a write, a flush and a rename";
                break;
            }
            outcomes.emplace(Outcome{held, filesBeside(target)}, stop);
        }
        EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.first.target == "old"; }));
        EXPECT_TRUE(std::any_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.first.target == "new"; }))
            << "some kill must come after the rename";
        return outcomes;
    }

    std::set<std::string> filesBeside(const std::string& target) const {
        std::set<std::string> names;
        const fs::path folder = (folder_.path() / target).parent_path();
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != fs::path(target).filename() && entry.path().filename() != "log.txt" &&
                entry.path().filename().string().rfind("score_backup", 0) != 0)
                names.insert(entry.path().filename().string());
        return names;
    }

    std::string logText() const {
        const Bytes bytes = exists("log.txt") ? bytesOf("log.txt") : Bytes{};
        return {bytes.begin(), bytes.end()};
    }

    // A game folder with the shipped content and the player's files of this test.
    frontend_test::Report startGame(const std::vector<std::string>& playerFiles, const std::string& arguments) const {
        frontend_test::GameFolder game({"img", "wav", "font", "stage"});
        fs::create_directories(game.path() / "replay");
        for (const std::string& name : playerFiles) {
            const Bytes bytes = bytesOf(name);
            game.writeFile(name, std::string(bytes.begin(), bytes.end()));
        }
        const auto result = testsupport::runGame(arguments + " --data '" + game.path().string() + "'");
        return {result.exitCode, result.out, result.err};
    }
};

// --- Kills at every system call ---

TEST_F(SaveSafety, ConfigSaveKilledAnywhereLeavesTheOldOrTheNewSettings) {
    const Config oldSettings = settingsWith(0, 5), newSettings = settingsWith(2, 15);
    const auto restoreOld = [&] {
        write("config.ini", configBytes(oldSettings));
        config = newSettings;
    };
    const auto classify = [&]() -> std::string {
        const Bytes held = bytesOf("config.ini");
        config = Config{};
        if (!LoadConfig()) return "unreadable";
        const Bytes loaded = configBytes(config);
        if (held == configBytes(oldSettings) && loaded == held) return "old";
        if (held == configBytes(newSettings) && loaded == held) return "new";
        return "mix";
    };
    const auto outcomes = sweep(restoreOld, [] { SaveConfig(); }, classify, "config.ini");

    // The binary starts with whatever each kill left and remembers its difficulty.
    frontend_test::InputScript script;
    script.skipToTitle().press(frontend_test::kZ).press(frontend_test::kZ).hold(0, 60);
    for (const auto& [outcome, stop] : outcomes) {
        restoreOld();
        ASSERT_EQ(persist_test::runSaveKilledAt([] { SaveConfig(); }, stop), ChildEnd::Killed);
        write("script.txt", Bytes(script.text().begin(), script.text().end()));
        const auto started = startGame({"config.ini"}, "--headless --report --frames " + std::to_string(script.passes()) +
                                                           " --input '" + (folder_.path() / "script.txt").string() + "'");
        ASSERT_EQ(started.exitCode, 0) << "stop " << stop << ": " << started.err;
        EXPECT_EQ(started.field("difficulty"), outcome.target == "old" ? 0 : 2) << "stop " << stop;
    }
}

TEST_F(SaveSafety, ScoreFileSaveKilledAnywhereLeavesTheOldOrTheNewTables) {
    const Bytes oldScores = scoreFileTopping(12345), newScores = scoreFileTopping(54321);
    const auto restoreOld = [&] {
        write("global.dat", newScores);
        LoadScoreFile(1.1);  // the new tables in memory
        write("global.dat", oldScores);
    };
    const auto classify = [&]() -> std::string {
        const Bytes held = bytesOf("global.dat");
        LoadScoreFile(1.1);
        if (score_file::serializeScoreFile(CurrentScoreFile()) != held) return "unreadable";
        if (held == oldScores) return "old";
        if (held == newScores) return "new";
        return "mix";
    };
    const auto outcomes = sweep(restoreOld, [] { SaveScoreFile(); }, classify, "global.dat");

    // The binary starts with each result: the run it starts must beat its top score.
    frontend_test::InputScript script;
    script.skipToTitle().press(frontend_test::kZ).press(frontend_test::kZ).hold(0, 60);
    for (const auto& [outcome, stop] : outcomes) {
        restoreOld();
        ASSERT_EQ(persist_test::runSaveKilledAt([] { SaveScoreFile(); }, stop), ChildEnd::Killed);
        write("script.txt", Bytes(script.text().begin(), script.text().end()));
        const auto started = startGame({"global.dat"}, "--headless --report --frames " + std::to_string(script.passes()) +
                                                           " --input '" + (folder_.path() / "script.txt").string() + "'");
        ASSERT_EQ(started.exitCode, 0) << "stop " << stop << ": " << started.err;
        EXPECT_EQ(started.field("hiScore"), outcome.target == "old" ? 12345 : 54321) << "stop " << stop;
    }
}

class ReplaySaveSafety : public SaveSafety {
protected:
    // The slot holds the old replay; a live run of stage 0 without input is
    // recorded into ./replay/tmp and waits to be saved over it.
    void restoreOld() {
        CloseReplay();
        fs::remove(folder_ / "replay" / "tmp");
        write("replay/01.rep", oldReplay_);
        std::strcpy(config.playerName.data(), "SWEEPER");
        state_.livePlay = true;
        state_.difficulty = 1;
        ASSERT_TRUE(StartRecording());
        state_.stage = 0;
        int seed = 4711;
        ASSERT_EQ(StageStartHook(seed), 0);
        for (int frame = 0; frame < kNewReplayFrames; ++frame) ReplayFrameInput(0, 17);
        WriteStageRecord(0);
        state_.score = 0;
    }
    static void save() { SaveReplayAs("./replay/01.rep"); }

    std::string classify() const {
        const Bytes held = bytesOf("replay/01.rep");
        const auto summary = ReadReplaySummary("./replay/01.rep");
        if (!summary || summary->stages.size() != 1) return "unreadable";
        if (held == oldReplay_ && summary->stages[0].frames == kOldReplayFrames) return "old";
        if (sameApartFromSaveDate(held, newReplay_) && summary->stages[0].frames == kNewReplayFrames) return "new";
        return "mix";
    }

    // The bytes a finished save writes (apart from its date).
    void recordTheNewReplay() {
        restoreOld();
        ASSERT_EQ(persist_test::runSaveKilledAt(save, 1 << 30), ChildEnd::Finished);
        newReplay_ = bytesOf("replay/01.rep");
        ASSERT_NE(newReplay_, oldReplay_);
    }

    const Bytes oldReplay_ = idleReplay(kOldReplayFrames);
    Bytes newReplay_;
};

TEST_F(ReplaySaveSafety, ReplaySaveKilledAnywhereLeavesTheOldOrTheNewReplay) {
    fs::create_directories(folder_ / "replay");
    recordTheNewReplay();
    const auto outcomes =
        sweep([this] { restoreOld(); }, save, [this] { return classify(); }, "replay/01.rep");

    // The verifier plays whatever each kill left in the slot to its end.
    for (const auto& [outcome, stop] : outcomes) {
        restoreOld();
        ASSERT_EQ(persist_test::runSaveKilledAt(save, stop), ChildEnd::Killed);
        const auto verified =
            startGame({"replay/01.rep"}, "--verify-replay '" + (folder_.path() / "replay" / "01.rep").string() + "'");
        ASSERT_EQ(verified.exitCode, 0) << "stop " << stop << ": " << verified.json << verified.err;
        EXPECT_EQ(verified.field("replayFrames"), outcome.target == "old" ? kOldReplayFrames : kNewReplayFrames);
    }
}

// --- A disk that fills up during the save ---

TEST_F(ReplaySaveSafety, AFullDiskLeavesEveryOldFileWholeAndSaysSoInTheLog) {
    fs::create_directories(folder_ / "replay");
    struct Case {
        const char* file;
        std::function<void()> prepare;  // old file on disk, the new contents waiting in memory
        std::function<void()> save;
        std::function<rlim_t()> room;   // bytes the disk takes before it is full
        const char* logLine;
    };
    const Bytes oldSettings = configBytes(settingsWith(0, 5));
    const Bytes oldScores = scoreFileTopping(12345), newScores = scoreFileTopping(54321);
    const Case cases[] = {
        {"config.ini",
         [&] {
             write("config.ini", oldSettings);
             config = settingsWith(2, 15);
         },
         [] { SaveConfig(); }, [] { return rlim_t(10); }, "コンフィグファイルの書き込みに失敗しました"},
        {"global.dat",
         [&] {
             write("global.dat", newScores);
             LoadScoreFile(1.1);
             write("global.dat", oldScores);
         },
         [] { SaveScoreFile(); }, [] { return rlim_t(1000); }, "スコアファイルの書き込みに失敗しました"},
        // The recording itself fits; the disk fills up while the trailer is appended.
        {"replay/01.rep", [this] { restoreOld(); }, save,
         [this] { return rlim_t(fs::file_size(folder_ / "replay" / "tmp") + 10); },
         "リプレイファイルの保存に失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.prepare();
        const Bytes before = bytesOf(c.file);
        fs::remove(folder_ / "log.txt");
        ASSERT_EQ(persist_test::runSaveOnFullDisk(c.save, c.room()), ChildEnd::Finished);
        EXPECT_EQ(bytesOf(c.file), before) << "the old file must stay whole";
        EXPECT_NE(logText().find(c.logLine), std::string::npos) << "log: " << logText();

        // With room on the disk the same save goes through, and the log stays quiet.
        c.prepare();
        fs::remove(folder_ / "log.txt");
        ASSERT_EQ(persist_test::runSaveOnFullDisk(c.save, RLIM_INFINITY), ChildEnd::Finished);
        EXPECT_NE(bytesOf(c.file), before);
        EXPECT_EQ(logText(), "");
    }
    config = Config{};
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(config.lastDifficulty, 2);
}

// The disk fills up while a stage record is written during the run; it has
// room again when the player saves. The recording lacks that stage, so it
// must not replace the replay in the slot.
TEST_F(ReplaySaveSafety, ARecordingThatLostAStageToAFullDiskIsNotSaved) {
    fs::create_directories(folder_ / "replay");
    write("replay/01.rep", oldReplay_);
    std::strcpy(config.playerName.data(), "SWEEPER");
    state_.livePlay = true;
    state_.difficulty = 1;
    ASSERT_TRUE(StartRecording());
    state_.stage = 0;
    int seed = 4711;
    ASSERT_EQ(StageStartHook(seed), 0);
    for (int frame = 0; frame < kNewReplayFrames; ++frame) ReplayFrameInput(0, 17);
    const auto room = rlim_t(fs::file_size(folder_ / "replay" / "tmp") + 10);
    fs::remove(folder_ / "log.txt");
    const auto lostStageThenSave = [] {
        WriteStageRecord(0);  // fails: the disk is full (and then frees up again)
        // The save prompt tells it at once instead of asking.
        const std::string refusal = sjis("リプレイのフォルダに書き込めないためリプレイを保存できません");
        if (ReplaySaveRefusal() != refusal) std::_Exit(5);
        SaveReplayAs("./replay/01.rep");
    };
    ASSERT_EQ(persist_test::runSaveOnFullDisk(lostStageThenSave, room), ChildEnd::Finished);
    EXPECT_EQ(bytesOf("replay/01.rep"), oldReplay_);
    EXPECT_NE(logText().find("リプレイファイルの保存に失敗しました"), std::string::npos) << "log: " << logText();
}

}  // namespace

// --- A flag whose save failed ---

// The disk is full when a track is first heard (and frees up with that
// failure). Whatever the game saves next carries the flag into the file: the
// same track heard again, or any other record.
TEST_F(ReplaySaveSafety, AMusicFlagThatCouldNotBeWrittenIsWrittenAtTheNextSave) {
    struct Case {
        const char* what;
        void (*next)();
    };
    const Case cases[] = {
        {"the track heard again", [] { MarkMusicHeard(3); }},
        {"the progress raised", [] { RaiseProgress(1, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("global.dat", scoreFileTopping(12345));
        LoadScoreFile(1.1);
        const auto failThenSave = [&c] {
            MarkMusicHeard(3);  // fails: the disk is full
            if (!ScoreFileUnsaved()) std::_Exit(3);
            c.next();
            if (ScoreFileUnsaved()) std::_Exit(4);
        };
        ASSERT_EQ(persist_test::runSaveOnFullDisk(failThenSave, 100), ChildEnd::Finished);
        LoadScoreFile(1.1);
        EXPECT_TRUE(IsMusicHeard(3)) << "the flag never reached the file";
    }
}
