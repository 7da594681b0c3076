// The score file: records, progress and unlocks that outlive a session.
#pragma once

// The music room lists a track once it has been heard. Numbers outside 0-10 are ignored.
void MarkMusicHeard(int track);
bool MusicHeard(int track);
