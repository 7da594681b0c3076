// A pilot limited as a person is, to measure how hard a stage feels rather
// than whether it can be cleared. It plays one practice stage from the title:
// it watches a title demo for a while (its seed says how long, so the stage's
// seed varies as a person's start would), picks PRACTICE, the difficulty and
// the stage, and sweeps the ground as the course pilot does, but
//   - it acts late: what it decides takes effect `delayFrames` later;
//   - it decides only every `replanEvery` frames;
//   - it judges a plan over only `horizonFrames` after its delay;
//   - on `lapsePercent` of its decisions it sweeps on without looking.
// It reads the world to choose and acts only through the game's input.
#pragma once
#include <cstdint>
#include <string>

#include "autopilot_options.h"
#include "delay_line.h"
#include "ground_route.h"
#include "lapse_draw.h"
#include "lookahead.h"

namespace autopilot {

struct HumanResult {
    bool over = false;     // the stage was cleared or every life lost
    bool cleared = false;
    int livesLost = 0;
};

class HumanPilot {
public:
    HumanPilot(std::uint32_t seed, int practiceStage, int difficulty, const HumanLimits& limits);

    // The buttons for the coming pass.
    std::uint32_t nextMask(long long pass);
    const HumanResult& result() const { return result_; }
    // Why the run went wrong, or empty.
    const std::string& failure() const { return failure_; }

private:
    std::uint32_t menuMask(long long pass);
    std::uint32_t titleMask();
    std::uint32_t difficultyMask(long long pass);
    std::uint32_t playMask();
    std::uint32_t sweepMask();
    // Chooses the plan that takes over after the delay; false in a forked
    // copy, which must then go straight on to its trial.
    bool decide();
    void noteLives();

    int practiceStage_;
    int difficulty_;
    HumanLimits limits_;
    LapseDraw draw_;
    int demoPasses_;           // passes of the title demo it watches
    int demoSeen_ = 0;
    bool demoLeft_ = false;
    int titlePasses_ = 0;      // passes on the title since the demo ended
    int listMoves_ = 0;        // presses of Down made in the stage list
    bool playing_ = false;
    GroundRoute route_;
    DelayLine<Plan> decided_;
    bool pressedCurrent_ = false;  // the plan in effect has pressed its first pass
    int currentStart_ = -1;
    int nextDecisionAge_ = 0;
    int unsafeInARow_ = 0;
    int lastLives_ = 0;
    HumanResult result_;
    std::string failure_;
};

}  // namespace autopilot
