// The high-score tables, one per difficulty (Extra's only once it is
// unlocked), sliding in from the top at each visit.
#pragma once

namespace frontend {

// Tables shown: the four difficulties, and Extra once it is unlocked.
constexpr int scoreTableCount(bool extraUnlocked) { return extraUnlocked ? 5 : 4; }

// The y of a slide-in row at a frame of the visit: y × t / 20 with t = frame, at most 20.
int slideInY(int finalY, int modeFrame);

}  // namespace frontend

bool ScoreViewHandler();  // ScoreView
