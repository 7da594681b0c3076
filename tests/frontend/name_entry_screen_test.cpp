// The name entry screens run frame by frame with scripted buttons: a new high
// score is named and committed, a replay is saved into its slot, an empty
// name is refused, and a missing high-score entry ends the program.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "app/config.h"
#include "app/input.h"
#include "frontend/name_entry.h"
#include "persist/persist_fixture.h"
#include "platform/input.h"

namespace {

// Drives the name entry handlers through real input updates and then checks the game mode, the
// pending score entry and the files left in a temporary game folder. The fixture swaps in its own
// input object and default settings, and a scripted key mask is advanced, read by the input object
// and finally seen by the handler. A test first creates a run result or a recording, then sets the
// remembered name, and enters the mode last, because the remembered name decides where the cursor
// starts. The masks here are raw key bits, not the Btn values the rules work with.
constexpr std::uint32_t kDown = 0x01, kLeft = 0x02, kUp = 0x08, kZ = 0x10, kC = 0x40;

class NameEntryScreen : public persist_test::GameFolder {
protected:
    // The old globals are saved before the body overwrites them. The settings are reset before the
    // input object is built, because it takes its pad buttons from them.
    NameEntryScreen() : previousInput_(input), previousConfig_(config) {
        config = DefaultConfig();
        input_ = std::make_unique<CInput>(config.padButtons);
        input = input_.get();
    }
    // The global pointer is put back here because input_ is destroyed right after this body and
    // would leave it dangling.
    ~NameEntryScreen() override {
        platform::clearInputScript();
        input = previousInput_;
        config = previousConfig_;
    }

    void remember(const char* name) {
        // Clearing first ends the name with a zero, as the copy below leaves the terminator out.
        // The text must be shorter than the array.
        config.playerName.fill(0);
        std::memcpy(config.playerName.data(), name, std::strlen(name));
    }
    void enter(GameMode mode) { state_.changeMode(mode, true); }

    // Presses each button for one frame followed by a frame without buttons.
    void press(bool (*handler)(), const std::vector<std::uint32_t>& buttons) {
        // The empty frame releases the key, so the same key twice in a row counts as two presses
        // and not as one long hold.
        for (std::uint32_t mask : buttons) {
            frame(handler, mask);
            frame(handler, 0);
        }
    }
    void frame(bool (*handler)(), std::uint32_t mask) {
        // The order matters: the script supplies the mask, update turns it into button state, and
        // the handler reads that state in the same frame.
        platform::setInputScript({{1, mask}});
        platform::advanceInputScript();
        input->update(false, 16);
        handler();
    }

    std::unique_ptr<CInput> input_;
    CInput* previousInput_;
    Config previousConfig_;
};

std::string nameOf(const ScoreRecord& record) { return record.name.data(); }

TEST_F(NameEntryScreen, ANewHighScoreIsNamedOnTheGridAndCommitted) {
    // The first argument picks the score table, so the entry is looked up below in table 1, at
    // rank 0.
    ASSERT_TRUE(RecordRunResult(1, 5000, 2, 1700000000, 60.0));
    remember("Tomer");
    enter(GameMode::ScoreNameEntry);
    // From END: seven rows up reaches 'l', three columns left 'i'.
    press(ScoreNameEntryHandler, {kUp, kUp, kUp, kUp, kUp, kUp, kUp, kLeft, kLeft, kLeft, kZ});
    EXPECT_TRUE(HasPendingEntry());
    EXPECT_EQ(nameOf(HighScoreTable(1)[0]), "Tomeri") << "the line at the top follows the typing";
    EXPECT_FALSE(exists("global.dat")) << "nothing is written before END";

    press(ScoreNameEntryHandler, {kC});  // Pause finishes like END
    EXPECT_FALSE(HasPendingEntry());
    EXPECT_EQ(state_.mode, int(GameMode::ReplaySavePrompt));
    EXPECT_EQ(std::string(config.playerName.data()), "Tomeri");
    ASSERT_TRUE(exists("global.dat"));
    // The file is read back and parsed, so the check covers what reached the disk and not just the
    // table in memory.
    const auto bytes = bytesOf("global.dat");
    const auto parsed = score_file::parseScoreFile(bytes);
    EXPECT_EQ(std::string(parsed.data.highScores[1][0].name.data()), "Tomeri");
    EXPECT_EQ(parsed.data.highScores[1][0].score, 5000);
    const auto settings = bytesOf("config.ini");
    // The settings file is a raw image of Config, so the name sits at its offset in the struct.
    // The size is asserted first to keep that read inside the buffer.
    ASSERT_EQ(settings.size(), sizeof(Config));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(settings.data()) + offsetof(Config, playerName)), "Tomeri");
}

TEST_F(NameEntryScreen, AnEmptyNameIsRefused) {
    ASSERT_TRUE(RecordRunResult(0, 900, 0, 1700000000, 60.0));
    remember("");
    enter(GameMode::ScoreNameEntry);
    press(ScoreNameEntryHandler, {kC, kC});
    EXPECT_EQ(state_.mode, int(GameMode::ScoreNameEntry));
    EXPECT_TRUE(HasPendingEntry());
    EXPECT_FALSE(exists("global.dat"));
}

TEST_F(NameEntryScreen, WithoutAPendingEntryTheProgramStops) {
    CGame fresh;
    // The global points at a local object until the last line of the test. The checks in between
    // are EXPECTs, which do not return early, so the pointer is restored even when one fails.
    game = &fresh;
    fresh.changeMode(GameMode::ScoreNameEntry, true);
    testing::internal::CaptureStderr();
    frame(ScoreNameEntryHandler, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fresh.fatalErrorRaised);
    EXPECT_NE(err.find("ネームエントリーエラー"), std::string::npos) << err;
    game = &state_;
}

TEST_F(NameEntryScreen, ASavedReplayGoesToItsSlotAndBackToWhereTheRunBegan) {
    struct Case {
        bool specialMode, practice;
        GameMode next;
    };
    const Case cases[] = {
        {false, false, GameMode::Title},
        {false, true, GameMode::DifficultySelect},
        {true, false, GameMode::Extras},
    };
    for (const Case& c : cases) {
        // The state object is shared by the rounds, so the flags are set again before each
        // recording starts.
        state_.livePlay = true;
        state_.specialMode = c.specialMode;
        state_.practice = c.practice;
        ASSERT_TRUE(StartRecording());
        // The score changes after recording has begun and still appears in the trailer, so the
        // total is not the one from the start.
        state_.score = 4321;
        write("replay/07.rep", {1, 2, 3});  // an old replay in the slot is replaced
        SetReplaySaveTarget("./replay/07.rep");
        remember("Rec");
        enter(GameMode::ReplayNameEntry);
        press(ReplayNameEntryHandler, {kZ});  // the remembered name puts the cursor on END
        EXPECT_EQ(state_.mode, int(c.next));
        EXPECT_FALSE(exists("replay/tmp"));
        const auto bytes = bytesOf("replay/07.rep");
        // The three old bytes would fail this size check, which shows that the slot was really
        // replaced.
        ASSERT_GE(bytes.size(), sizeof(ReplayHeader) + sizeof(ReplayTrailer));
        ReplayHeader header;
        ReplayTrailer trailer;
        ASSERT_TRUE(replay_format::decodeHeaderAndTrailer(bytes.data(), bytes.size(), header, trailer));
        EXPECT_STREQ(trailer.name, "Rec");
        EXPECT_EQ(trailer.totalScore, 4321);
    }
}

TEST_F(NameEntryScreen, CancelDeletesAndDownWrapsFromTheKeyRow) {
    remember("ab");
    state_.livePlay = true;
    ASSERT_TRUE(StartRecording());
    SetReplaySaveTarget("./replay/08.rep");
    enter(GameMode::ReplayNameEntry);
    press(ReplayNameEntryHandler, {0x20 /* cancel */, kDown, kZ});  // "a", then row 0 column 11: 'l'
    press(ReplayNameEntryHandler, {kC});
    // Saving a replay also updates the remembered name, just as committing a high score does.
    EXPECT_EQ(std::string(config.playerName.data()), "al");
    EXPECT_TRUE(exists("replay/08.rep"));
}

}  // namespace
