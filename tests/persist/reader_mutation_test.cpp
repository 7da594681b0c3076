// Bounded randomised runs of the replay and score-file readers over mutated
// copies of valid files (fixed seed, so a failure repeats). The readers must
// refuse or accept consistently, never read outside the bytes, never hang.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "persist/replay_hooks.h"
#include "persist_fixture.h"
#include "reader_exercise.h"
#include "replay_builder.h"

namespace {

std::vector<std::uint8_t> validReplay() {
    auto stages = persist_test::threeStages();
    persist_test::StageSpec longStage;
    longStage.head = StageHead{3, 77, 2000, 9, 0, 2, 40};
    longStage.inputs.assign(600, 0x04);
    longStage.inputs[300] = 0x10;
    stages.push_back(longStage);
    ReplayTrailer trailer;
    trailer.totalScore = 1426;
    trailer.difficulty = 1;
    return persist_test::buildReplay(1.1, stages, trailer);
}

// One random change: flipped bytes, an extreme value in a field, a cut, or junk appended.
void mutate(std::vector<std::uint8_t>& bytes, std::mt19937& random) {
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
    switch (random() % 5) {
        case 0:
            for (int i = 1 + int(random() % 8); i > 0 && !bytes.empty(); --i) bytes[pick(bytes.size())] ^= std::uint8_t(1 + random() % 255);
            break;
        case 1: {
            static const std::int32_t extremes[] = {0, -1, 1, 255, 256, 65535, 65536, 2147483647, -2147483647 - 1, 5000};
            if (bytes.size() < 4) break;
            const std::int32_t value = extremes[random() % std::size(extremes)];
            std::memcpy(bytes.data() + pick(bytes.size() - 3), &value, 4);
            break;
        }
        case 2: bytes.resize(pick(bytes.size() + 1)); break;
        case 3:
            for (int i = int(random() % 300); i > 0; --i) bytes.push_back(std::uint8_t(random()));
            break;
        default:  // a field of the trailer: count, difficulty, lives
            if (bytes.size() >= 64) {
                const std::int32_t value = std::int32_t(random() % 20000) - 100;
                std::memcpy(bytes.data() + bytes.size() - 64 + 4 * (random() % 6), &value, 4);
            }
            break;
    }
}

TEST(ReaderMutation, ReplayReaderRefusesOrStaysConsistent) {
    const auto valid = validReplay();
    std::mt19937 random(20240611);
    std::map<replay_format::ReadError, int> outcomes;
    for (int i = 0; i < 30000; ++i) {
        auto bytes = valid;
        for (int n = 1 + int(random() % 3); n > 0; --n) mutate(bytes, random);
        ++outcomes[reader_exercise::exerciseReplayReader(bytes.data(), bytes.size())];
    }
    // The mutations reach both the accepting and the refusing paths.
    EXPECT_GT(outcomes[replay_format::ReadError::None], 1000);
    for (auto error : {replay_format::ReadError::TooShort, replay_format::ReadError::BadStageCount,
                       replay_format::ReadError::Truncated, replay_format::ReadError::BadDifficulty,
                       replay_format::ReadError::BadRuns})
        EXPECT_GT(outcomes[error], 10) << replay_format::describe(error);
}

TEST(ReaderMutation, ScoreReaderAlwaysLoadsWhatItCan) {
    ScoreFile data;
    data.stageProgress[0] = 7;
    for (auto& table : data.highScores) table.fill(ScoreRecord{1234, 2, 1700000000, 60, {'A'}});
    const auto valid = score_file::serializeScoreFile(data);
    std::mt19937 random(4285);
    for (int i = 0; i < 20000; ++i) {
        auto bytes = valid;
        for (int n = 1 + int(random() % 3); n > 0; --n) mutate(bytes, random);
        reader_exercise::exerciseScoreReader(bytes.data(), bytes.size());
    }
}

// The game's own playback path over damaged files: open, every stage start,
// every frame. It may end the run or be refused with a reason, nothing worse.
class PlaybackMutation : public persist_test::GameFolder {};

TEST_F(PlaybackMutation, DamagedReplaysEndOrRefuseInTheGame) {
    const auto valid = validReplay();
    std::mt19937 random(1101);
    int played = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 400; ++i) {
        auto bytes = valid;
        mutate(bytes, random);
        write("replay/m.rep", bytes);
        CGame fresh;
        game = &fresh;
        fresh.livePlay = false;
        if (!OpenReplay("m.rep", int(random() % 3))) {
            EXPECT_FALSE(fresh.fatalErrorRaised) << "a refused replay must not end the game";
            EXPECT_FALSE(ReplayOpenRefusal().empty());
            continue;
        }
        ++played;
        int seed = 0;
        for (int stage = 0; stage < 10 && fresh.mode != int(GameMode::ReplayList); ++stage) {
            fresh.stage = stage;
            if (StageStartHook(seed) != 0) break;
            for (int frame = 0; frame < 700; ++frame) ReplayFrameInput(0, 16);
        }
        CloseReplay();
    }
    testing::internal::GetCapturedStderr();
    game = &state_;
    EXPECT_GT(played, 100);
}

}  // namespace
