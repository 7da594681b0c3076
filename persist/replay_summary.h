// What the replay list's info panel reads of a replay file: the header, the
// trailer and, for each stage record, its stage, points, frames and the sum
// of its recorded durations. Pure: bytes in, a summary or the reason out.
#pragma once
#include <cstdint>
#include <span>

#include "persist/replay.h"

namespace replay_summary {

// The whole file is checked as the playback checks it; on anything but
// ReadError::None the summary is left as it was.
replay_format::ReadError summarizeReplay(std::span<const std::uint8_t> bytes, double programVersion,
                                         ReplaySummary& summary);

}  // namespace replay_summary
