// Stage records played in an undrawn world: the bytes become a stage file
// read by the real stage loader into the enemy table, then a few hundred
// world frames run as stage play runs them (no window, no pictures decoded).
// Shared by the fuzz target and the corpus test; a broken promise aborts.
//
// Input layout: difficulty (byte % 5), stage index (byte % 7: the stage map's
// rules and the garden's bushes), the share of cells already clean (byte /
// 256, so the attacks that wait for the cleaning rate come up), the seed
// (4 bytes, little-endian), the passes (100 + byte % 201), then the stage
// file's object records as the file holds them: type, x / 10, y / 10, a
// length byte and that many bytes of placement text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzzing {

constexpr std::size_t kStageWorldHeaderBytes = 8;
constexpr int kStageWorldFewestPasses = 100;
constexpr int kStageWorldMostPasses = 300;

// Once per process: the game state, the world's objects and the sprite
// sheets' tables, read from the data folder through a scratch game folder
// that becomes the working folder (removed at exit).
void setUpStageWorld(const char* dataFolder);
// Back to the folder of before, the scratch folder removed, the globals
// unbound (for a test process that goes on with other tests).
void tearDownStageWorld();
// One input: returns the enemies placed, for callers that count.
int playStageWorld(std::span<const std::uint8_t> bytes);

}  // namespace fuzzing
