// Replay round trips: short runs played with seeded random input, each saved
// by the game into a replay slot through its own menus, with the state the
// run ended in written beside it for the verifier to match.
#pragma once
#include <cstdint>
#include <filesystem>

namespace soak {

// Plays `runs` runs in a game folder made at `folder` (content linked from
// `content`, the round-trip stages written there). Each saved replay is moved
// to folder/runs/run-NNN.rep; folder/runs/runs.txt gets one line per run: the
// file name and the game's state report at the moment the run ended.
// Returns the process exit status (0 when every run was saved).
int recordRoundTrips(const std::filesystem::path& content, const std::filesystem::path& folder, int runs,
                     std::uint32_t seed);

}  // namespace soak
