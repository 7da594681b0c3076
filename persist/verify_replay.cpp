#include "persist/verify_replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/game.h"
#include "app/input.h"
#include "platform/input.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// Dialogs, stage titles, tallies and fades are not in the recorded frames;
// this many passes per stage is far more than any of them takes.
constexpr long long kPassesPerStageOutsidePlay = 20000;
// After the last recorded frame the run ends within a few screens (game-over
// fade, tally, result; a staff roll lost early runs out behind the result's
// veil first, up to its 4481 frames); past this the score is taken as it stands.
constexpr long long kPassesToEndTheRun = 6000;

bool allFramesPlayed(std::size_t stages) {
    return ReplayStagesRead() >= int(stages) && ReplayFramesLeftInStage() == 0;
}

}  // namespace

bool ReplayVerifier::load(const std::string& path, long long fromStage) {
    active_ = true;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    sjisPath_ = platform::utf8ToSjis(error ? path : absolute.string());
    const auto bytes = platform::readFile(sjisPath_, kReplayFileLimit);
    if (!bytes) {
        std::fprintf(stderr, "kesmaru: cannot read replay %s\n", path.c_str());
        return false;
    }
    const auto result = replay_format::parseReplay(*bytes, kProgramVersion, replay_);
    if (result != replay_format::ReadError::None) {
        std::fprintf(stderr, "kesmaru: replay %s refused: %s\n", path.c_str(), replay_format::describe(result));
        return false;
    }
    if (fromStage < 0 || fromStage >= (long long)replay_.stages.size()) {
        std::fprintf(stderr, "kesmaru: replay %s has no stage record %lld to start from (it holds %zu)\n", path.c_str(),
                     fromStage + 1, replay_.stages.size());
        return false;
    }
    fromStage_ = int(fromStage);
    for (const auto& stage : replay_.stages) frames_ += stage.head.frames;
    passBudget_ = frames_ + kPassesPerStageOutsidePlay * (long long)(replay_.stages.size() + 1);
    return true;
}

bool ReplayVerifier::begin() {
    game->livePlay = false;
    game->demoPlay = false;
    game->practice = false;
    game->specialMode = false;
    if (!OpenReplay(sjisPath_, fromStage_)) return false;
    SetPlaybackSpeedMode(0);
    game->startStage(0);
    return !game->fatalErrorRaised;
}

bool ReplayVerifier::finished(long long passes) {
    if (allFramesPlayed(replay_.stages.size())) ++passesAfterLastFrame_;
    return game->mode == int(GameMode::ReplayList) || game->fatalErrorRaised || passes >= passBudget_ ||
           passesAfterLastFrame_ > kPassesToEndTheRun;
}

// Decide tapped on every other pass moves the screens that wait for the
// viewer (tally, result). Never in stage play: the recorded buttons play
// there, and a held Decide would fast-forward, taking passes off the screen.
// Nor while the words of a lost staff roll run on behind the result's veil:
// they follow the viewer's buttons, so the verifier holds nothing there, as a
// player who watches the roll out does, and the world ends as such a run's did.
void ReplayVerifier::pressButtonsFor(long long pass) const {
    const bool lostRollRunsOn =
        game->mode == int(GameMode::RunResult) && game->subState < 2 && game->lives < 0;
    const bool tap = pass % 2 == 0 && game->mode != int(GameMode::StagePlay) && !lostRollRunsOn;
    platform::setInputScript({{1, tap ? std::uint32_t(BtnDecide) : 0u}});
}

double ReplayVerifier::playedFraction() const {
    if (frames_ <= 0) return 1.0;
    const int stagesRead = std::min(ReplayStagesRead(), int(replay_.stages.size()));
    long long played = 0;
    for (int i = 0; i < stagesRead; ++i) played += replay_.stages[std::size_t(i)].head.frames;
    if (stagesRead > 0) played -= ReplayFramesLeftInStage();
    return std::clamp(double(played) / double(frames_), 0.0, 1.0);
}

std::string ReplayVerifier::reportFields() const {
    char text[160];
    std::snprintf(text, sizeof text, "\"replayStages\": %zu, \"replayFrames\": %lld, \"recordedScore\": %d",
                  replay_.stages.size(), frames_, replay_.trailer.totalScore);
    return text;
}

int ReplayVerifier::exitStatus() const {
    const bool ended = game->mode == int(GameMode::ReplayList) || passesAfterLastFrame_ > kPassesToEndTheRun;
    const bool playedToTheEnd = ended && !game->fatalErrorRaised && ReplayStagesRead() >= int(replay_.stages.size());
    return playedToTheEnd && game->score == replay_.trailer.totalScore ? kMatched : kMismatched;
}
