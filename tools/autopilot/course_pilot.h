// The pilot of a whole course: for each pass of the game it chooses the
// buttons a player would hold. It walks the real menus (title, START, the
// remembered difficulty), sweeps every stage clean while it dodges, and goes
// through the ending, the staff roll, the result, the name entry and the
// replay save into slot 01. During play it reads the world to choose, and
// tries its choices out on forked copies of the game first (lookahead.h).
#pragma once
#include <cstdint>
#include <string>

#include "ground_route.h"
#include "lookahead.h"

namespace autopilot {

struct PilotStats {
    long long trials = 0;       // forked look-aheads
    long long evasions = 0;     // decisions where sweeping on was unsafe
    int livesLost = 0;
};

class CoursePilot {
public:
    // The buttons for the coming pass.
    std::uint32_t nextMask(long long pass);
    // The replay has been saved and the title is back.
    bool finished() const { return finished_; }
    // Why the run went wrong, or empty.
    const std::string& failure() const { return failure_; }
    const PilotStats& stats() const { return stats_; }

private:
    std::uint32_t menuMask(long long pass);
    std::uint32_t playMask();
    std::uint32_t sweepMask();
    // Chooses the plan to follow from now on; false in a forked copy, which
    // must then go straight on to its trial.
    bool decide();
    void commit(const Plan& plan);
    void noteStage();
    void reportProgress() const;

    GroundRoute route_;
    Plan committed_;
    int committedAge_ = 0;
    bool committedFresh_ = false;  // the committed plan has not pressed its first pass yet
    int nextDecisionAge_ = 0;
    int unsafeInARow_ = 0;
    int stage_ = -1;
    int lastAge_ = 0;
    int lastLives_ = 0;
    bool runStarted_ = false;
    bool savedName_ = false;
    bool finished_ = false;
    std::string failure_;
    PilotStats stats_;
};

}  // namespace autopilot
