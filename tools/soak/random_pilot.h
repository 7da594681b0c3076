// The soak pilot: seeded random input for every screen of the game, chosen
// pass by pass from the screen the game shows. It taps through menus,
// wanders, sweeps, raises the barrier and pauses in play, answers the
// continue question, saves and plays back replays and fiddles with the
// options; it never chooses EXIT on the title. Its own generator is seeded
// apart from the game's, so the game's random draws are untouched.
#pragma once
#include <cstdint>
#include <deque>
#include <random>

#include "frontend/title_menu.h"

namespace soak {

// Keyboard-as-pad bits of the input script.
constexpr std::uint32_t kDown = 0x01, kLeft = 0x02, kRight = 0x04, kUp = 0x08, kZ = 0x10, kX = 0x20, kC = 0x40,
                        kEsc = 0x1000;

enum class PilotGoal {
    Wander,         // every screen, for as long as the soak runs
    SaveShortRuns,  // one short practice or normal run after another, each saved into slot 01
};

// What the pilot has done, for the soak's summary.
struct PilotTally {
    long long passes = 0;
    int runsStarted = 0;
    int pauses = 0;
    int continues = 0;
    int replaysSaved = 0;   // name entries of a replay finished
    int playbacks = 0;      // stages of replays and demos watched
    int screensVisited = 0; // mode changes seen
    std::uint32_t modesSeen = 0;  // bit n: GameMode n was shown
    std::uint32_t stagesPlayed = 0;       // bit n: stage index n was played live
    std::uint32_t difficultiesPlayed = 0; // bit n: a live stage on difficulty n
};

class RandomPilot {
public:
    RandomPilot(std::uint32_t seed, PilotGoal goal);
    // The buttons for the coming pass (called before every pass).
    std::uint32_t nextMask();
    const PilotTally& tally() const { return tally_; }
    // SaveShortRuns: a run was saved and the title is back.
    bool runSaved() const { return runSaved_; }
    // Starts the next run of SaveShortRuns with a fresh seed for its input:
    // a practice run of the first stage, or a whole run.
    void startNextRun(std::uint32_t seed, bool practice);

private:
    void noteScreen();
    std::uint32_t fromPlan();
    void tap(std::uint32_t mask, int releasedPasses = 1);
    void hold(std::uint32_t mask, int passes);
    void wait(int passes) { hold(0, passes); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

    void planTitle();
    void planStagePlay();
    void planRunIntoTrouble();
    void planPlayback();
    void planPause();
    void planContinue();
    void planNameEntry();
    void planOptions();
    void planDifficulty();
    void planAnyMenu();

    std::mt19937 random_;
    PilotGoal goal_;
    PilotTally tally_;
    std::deque<std::uint32_t> plan_;  // masks of the coming passes
    frontend::TitleState titleMirror_;  // the title's cursor, followed through its own rules
    int lastMode_ = -1;
    int framesInMode_ = 0;
    int runFramesLeft_ = 0;   // Wander: stage frames before the run is left through the pause
    bool leaveRun_ = false;
    bool runIntoTrouble_ = false;  // Wander: this run ends by losing every life
    bool runSaved_ = false;
    bool runUnderway_ = false;
    bool practiceRun_ = true;
};

}  // namespace soak
