/*
 * Works out which passes are drawn, where their drawing goes, how long they wait and which frame
 * rate to show; only FpsMeter keeps state between calls.
 */
#include "app/frame_timing.h"

#include <cstdio>

namespace frame_timing {

bool isDrawnPass(long long pass, int frameSkip) { return pass % (frameSkip + 1) == 0; }

int waitMs(long long pass, int frameSkip) {
    constexpr int kPattern[3] = {17, 16, 17};
    return kPattern[pass % 3] * (frameSkip + 1);
}

platform::DrawTarget passDrawTarget(const PassView& pass) {
    using platform::DrawTarget;
    if (!pass.headless || pass.drawEveryPass) return pass.shown ? DrawTarget::Screen : DrawTarget::Deferred;
    if (pass.screenshotNow) return DrawTarget::Screen;
    return pass.screenshotAhead ? DrawTarget::Deferred : DrawTarget::Nowhere;
}

// fps() keeps the previous figure until a group is full. For 64 passes in 1067 ms it becomes
// (64000 + 533) / 1067 = 60, where plain division would give 59.
bool FpsMeter::addPass(int passMs) {
    sumMs_ += passMs;
    ++count_;
    if (count_ < 64) return false;
    // Rounded to the nearest whole number.
    fps_ = sumMs_ == 0 ? 0 : (64000 + sumMs_ / 2) / sumMs_;
    count_ = 0;
    sumMs_ = 0;
    return true;
}

std::string screenshotName(const platform::LocalTime& time) {
    char name[64];
    std::snprintf(name, sizeof name, "%02d_%02d_%02d_%02d_%02d_%02d.bmp", time.year % 100, time.month, time.day,
                  time.hour, time.minute, time.second);
    return name;
}

}  // namespace frame_timing
