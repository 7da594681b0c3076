// The continue question after the last life: "はい" starts the stage again
// where it was with a fresh stock of lives, "いいえ" darkens the screen and
// ends the run.
#pragma once
#include <cstdint>

namespace frontend {

enum class ContinueCommand {
    None,      // nothing pressed that the question reacts to
    Moved,     // the cursor changed between "はい" and "いいえ"
    Continue,  // "はい"
    Decline,   // "いいえ" or cancel
};

// One frame of the question's buttons; the cursor is 0 "いいえ", 1 "はい".
ContinueCommand readContinueButtons(int& cursor, std::uint32_t pressed, std::uint32_t rawPressed);

// Frames of darkening after a decline before the run ends (3 per frame until above 164).
constexpr int kDeclineDarkeningFrames = 55;
// True when the darkening of the given frame (3 × frame) ends the run.
constexpr bool declineFinished(int subFrame) { return 3 * subFrame > 164; }

// The continue itself: the recording ends, the score restarts at the number
// of continues used, lives, items and gauge are refilled and play resumes.
void ApplyContinue();

}  // namespace frontend

bool ContinuePromptHandler();  // ContinuePrompt
