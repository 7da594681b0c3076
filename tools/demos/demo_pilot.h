// The pilot of a demo recording: for each pass of the game it chooses the
// buttons a player would hold, from the screen the game shows and, during
// stage play, from the world itself. It walks the real menus: title, START,
// the remembered difficulty, the opening dialog; sweeps the first stage for
// a while, raises the barrier once, then runs into the fuzzballs until every
// life is gone, declines the continue and saves the replay into slot 01.
#pragma once
#include <cstdint>
#include <string>

#include "demo_routes.h"

namespace demo_pilot {

// Keyboard-as-pad bits of the input script.
constexpr std::uint32_t kDown = 0x01, kLeft = 0x02, kRight = 0x04, kUp = 0x08, kZ = 0x10, kX = 0x20;

// Stage frames of sweeping before Tomeri goes for the fuzzballs; a demo shows
// the first 1300 frames of the stage, so the end of the run is never seen.
constexpr int kShowFrames = 1450;

class Pilot {
public:
    explicit Pilot(const demo_routes::Route& route) : route_(route) {}
    // The buttons for the coming pass.
    std::uint32_t nextMask(long long pass);
    // The replay has been saved and the title is back.
    bool finished() const { return finished_; }
    // Why the run went wrong, or empty.
    const std::string& failure() const { return failure_; }

private:
    std::uint32_t menuMask(long long pass);
    std::uint32_t playMask();
    std::uint32_t sweepMask();
    std::uint32_t chaseMask();

    const demo_routes::Route& route_;
    bool runStarted_ = false;   // stage play was reached
    bool savedName_ = false;    // the replay name entry was reached
    bool declined_ = false;     // the continue question was answered
    bool barrierUsed_ = false;
    bool finished_ = false;
    std::string failure_;
    // Getting unstuck: the feet position of the last frame and how long it held.
    double lastX_ = -1, lastY_ = -1;
    int stuckFrames_ = 0;
    int detourFrames_ = 0;
    std::uint32_t detourMask_ = 0;
    int targetCell_ = -1;        // the dirty cell being walked to
    int framesOnTarget_ = 0;
    unsigned char givenUp_[900] = {};  // cells that could not be reached
};

}  // namespace demo_pilot
