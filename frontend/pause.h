// The pause menu over the frozen play screen: resume, restart, back to the
// title (each of the last two asks first), and during replay playback the
// question whether to leave the replay.
#pragma once
#include <cstdint>

namespace frontend {

enum PauseItem : int { PauseResume = 0, PauseRestart = 1, PauseToTitle = 2 };
constexpr int kPauseItemCount = 3;

// The yes/no cursor: 0 "いいえ", 1 "はい".
enum YesNo : int { AnswerNo = 0, AnswerYes = 1 };

// Kept across frames and visits; every way out of the menu puts the cursor back on "再開".
struct PauseState {
    int cursor = PauseResume;
    bool confirmPending = false;  // "よろしいですか？" is being asked
    int yesNo = AnswerNo;         // the confirmation and the replay quit question
};

enum class PauseCommand {
    None,              // nothing to do beyond drawing (a cursor may have moved)
    Resume,            // back to stage play
    Restart,           // the run ends and starts again
    QuitToTitle,       // the run ends; back to the title
    LeaveReplay,       // playback: back to the replay list
};

// Which of the three screens the pause shows this frame.
enum class PauseScreen { Confirmation, Menu, ReplayQuit };
PauseScreen pauseScreen(const PauseState& state, bool livePlay);

// One frame of the buttons: `pressed` and `rawPressed` as the input gives them.
PauseCommand readPauseButtons(PauseState& state, std::uint32_t pressed, std::uint32_t rawPressed, bool livePlay);

}  // namespace frontend

bool PauseHandler();  // Pause
