// The millisecond clock: SDL ticks, or a virtual counter for headless runs
// that only moves when someone waits.
#include "platform/timer.h"

#include <SDL.h>

#include <chrono>
#include <ctime>

#include "platform/browser.h"
#include "platform/internal.h"
#include "platform/video.h"

namespace platform {
namespace {

bool virtualClock = false;
int virtualNow = 0;

// Below this many milliseconds to go, the wait spins instead of sleeping,
// since a sleep may overshoot by a millisecond or more.
constexpr int kSpinMarginMs = 2;

void waitFor(int targetMs, bool pump) {
    if (virtualClock) {
        if (targetMs > virtualNow) virtualNow = targetMs;
        return;
    }
    const bool pumping = pump && !internal::headless();
    while (true) {
        const int remaining = targetMs - nowMs();
        if (remaining <= 0) return;
        if (pumping) pumpMessages();
        // A page must not spin long: the browser would get no turn to paint or
        // to deliver keys. Its timers may wake late, so it is woken a little
        // early, and spins the last milliseconds as natively.
        if (internal::inBrowser()) {
            if (remaining > kSpinMarginMs) internal::yieldToBrowser(remaining - kSpinMarginMs);
        } else if (remaining > kSpinMarginMs) {
            SDL_Delay(1);
        }
    }
}

}  // namespace

void setVirtualClock(bool on) { virtualClock = on; }

int nowMs() {
    if (virtualClock) return virtualNow;
    return static_cast<int>(SDL_GetTicks());
}

void waitUntil(int targetMs) { waitFor(targetMs, true); }

void waitUntilNoPump(int targetMs) { waitFor(targetMs, false); }

double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LocalTime localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

}  // namespace platform
