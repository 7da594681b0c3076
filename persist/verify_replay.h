// --verify-replay FILE: plays a saved replay headless, as fast as the game
// can run, and checks that it ends with the score its trailer recorded.
#pragma once
#include <string>

#include "persist/replay.h"

class ReplayVerifier {
public:
    // Exit statuses of the verification run.
    static constexpr int kMatched = 0;
    static constexpr int kMismatched = 1;
    static constexpr int kRefused = 2;

    // Before start-up (the path is taken relative to the folder the program
    // was started in). The playback skips the first fromStage stage records
    // (their points start the score, as in the replay list). False when the
    // file is refused or has no such stage; the reason is on stderr.
    bool load(const std::string& path, long long fromStage = 0);
    bool active() const { return active_; }
    // After start-up: opens the replay for playback at normal speed and starts stage 0.
    bool begin();
    // Once per pass: true when the playback has ended or cannot end any more.
    bool finished(long long passes);
    // Before each pass that runs: the buttons the verifier presses in it.
    void pressButtonsFor(long long pass) const;
    // How much of the recorded play has been played, 0 to 1.
    double playedFraction() const;
    // "replayStages", "replayFrames" and "recordedScore" for the report.
    std::string reportFields() const;
    int exitStatus() const;

private:
    bool active_ = false;
    std::string sjisPath_;
    replay_format::Replay replay_;
    int fromStage_ = 0;
    long long frames_ = 0;
    long long passBudget_ = 0;
    long long passesAfterLastFrame_ = 0;  // passes since the last recorded frame was played
};
