// After every recorded run: keep the replay? Or, when the recording stopped
// (too long a stage, or a continue), why it cannot be kept.
#pragma once
#include <cstdint>
#include <string>

#include "app/game_mode.h"

namespace frontend {

// The prompt's cursor: 0 "はい", 1 "いいえ".
enum SaveAnswer : int { SaveYes = 0, SaveNo = 1 };

// Frames a refusal stays on screen before Decide may leave it (Decide counts from frame 61).
constexpr int kRefusalMinimumFrames = 60;

enum class SavePromptCommand {
    None,
    Moved,        // the cursor switched sides
    ChooseSlot,   // "はい": on to the slot chooser
    Decline,      // "いいえ" or cancel: the recording is thrown away
    LeaveQuietly, // Decide after a refusal (no sound)
};

// One frame of the buttons; refused: the recording cannot be saved.
SavePromptCommand readSavePromptButtons(int& cursor, std::uint32_t pressed, bool refused, int modeFrame);

// Where the player goes when the prompt is left: back to where the run began.
GameMode screenAfterRun(bool specialMode, bool practice);

// What the screens after a run tell of a save that failed (Shift-JIS).
std::string scoreNotSavedText();
std::string replayNotSavedText();

}  // namespace frontend

bool ReplaySavePromptHandler();  // ReplaySavePrompt
