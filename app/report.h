// The headless state report: one JSON object with the counters a test or a
// replay check compares, and a hash over the whole simulation state.
#pragma once
#include <cstdint>
#include <string>

struct RunReport {
    long long passes = 0;
    // Extra fields appended by the replay check (already formatted as "key": value pairs).
    std::string extraFields;
};

// 64-bit FNV-1a over the simulation: map cells, objects, the generator and the game counters.
std::uint64_t SimulationStateHash();
// The same without the screens around the play (the mode and its frame
// counters, live or playback, the score file's best): a run and its replay
// end with the same value.
std::uint64_t WorldStateHash();
std::string FormatReport(const RunReport& run);
