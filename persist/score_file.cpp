#include "persist/score_file.h"

#include <array>

#include "app/game.h"

namespace {
// Tracks heard in this session (saved with the rest of the score file).
std::array<bool, kTrackCount> heardTracks{};
}  // namespace

void MarkMusicHeard(int track) {
    if (track >= 0 && track < kTrackCount) heardTracks[track] = true;
}

bool MusicHeard(int track) { return track >= 0 && track < kTrackCount && heardTracks[track]; }
