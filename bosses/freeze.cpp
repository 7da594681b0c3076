#include "bosses/freeze.h"

#include <cmath>
#include <string_view>

#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/random_helpers.h"

int FreezeCounter = 0;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kReleaseSpeed = 0.25;   // speed on the release frame
constexpr double kDriftSpeed = 2.5;      // top speed of the drift
constexpr int kDriftAccelFrames = 120;   // frames to reach the drift speed
constexpr std::string_view kFrozenLook = "white";

void hold(CTama& bullet) {
    bullet.m_vx = bullet.m_vy = 0;
    bullet.m_ax = bullet.m_ay = 0;
    bullet.m_minVx = bullet.m_minVy = -1;
    bullet.m_maxVx = bullet.m_maxVy = 1024;
    // The first held frame asks for the white look; from the next one it stays on its cell.
    if (bullet.GetAnim().wanted() == kFrozenLook) bullet.SetAnimPaused(true);
    else bullet.SetAnim(kFrozenLook, false);
    if (FreezeCounter == 1) requestSound(SeFreeze);
}

void release(CTama& bullet) {
    const double a = RandRealTo(kTwoPi);
    bullet.m_vx = kReleaseSpeed * std::cos(a);
    bullet.m_vy = kReleaseSpeed * std::sin(a);
    bullet.m_maxVx = std::fabs(kDriftSpeed * std::cos(a));
    bullet.m_maxVy = std::fabs(kDriftSpeed * std::sin(a));
    bullet.AccelerateToMax(kDriftAccelFrames);
}

}  // namespace

void FreezeBehavior(CTama& bullet) {
    if (FreezeCounter > 0) hold(bullet);
    else if (FreezeCounter == -1) release(bullet);
}

void ResetFreeze() { FreezeCounter = 0; }
