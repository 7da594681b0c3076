// The millisecond clock. In headless mode it is virtual: it stands still
// until someone waits, and a wait jumps it forward, so runs are repeatable
// and never sleep.
#pragma once

namespace platform {

void setVirtualClock(bool on);
int nowMs();
// Returns when nowMs() >= targetMs. In a window it keeps pumping messages
// (the result of the pump is ignored, as the frame wait does).
void waitUntil(int targetMs);
// Busy wait without pumping (the music start and the demo end use it).
void waitUntilNoPump(int targetMs);

// Seconds on a steady real clock, whatever the virtual clock does: for
// figures shown to a person (an export's speed), never for the game.
double realSeconds();

// Local wall-clock time, for screenshot names and the weekday of a recording.
struct LocalTime {
    int year, month, day, hour, minute, second, weekday;  // month 1-12, weekday 0 = Sunday
};
LocalTime localTime();

}  // namespace platform
