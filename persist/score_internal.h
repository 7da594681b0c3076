// Shared between the score-file sources: the tables themselves and the
// pending entry. Not for the rest of the game.
#pragma once
#include "persist/score_file.h"

namespace persist {

ScoreFile& mutableScoreFile();
void clearPendingEntry();

}  // namespace persist
