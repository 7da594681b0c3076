// The dialog: up to two face pictures at the sides of the play field and a
// box of up to three rows of text, stepped through with the decide button.
// The script comes from the scenario files (world/scenario.h); the three
// dialog modes draw the scene underneath and call DialogStep.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

struct DialogFace {
    std::string path;  // "./img/face/<name>", kept across ResetDialog
    int image = -1;
    int height = 0, width = 0;
    int alpha = 0;      // 0-255
    int alphaStep = 0;  // 6 fades in, -6 fades out
    int state = 0;      // 1 speaking, -1 listening, 0 idle
    int stepBack = 0;   // 0 to -5 pixels
    int slideSpeed = 0;
    int slideOffset = 0;  // -300 to 0
};

struct DialogState {
    std::vector<std::string> script;  // lines of the section; past the end reads as empty
    int linesRead = 0;
    bool finished = false;
    std::string text;                 // the message now shown
    std::string rows[3];              // the message cut into rows
    platform::Color textColour = platform::makeColor(255, 255, 255);
    int lastAdvanceFrame = 0;
    DialogFace faceRight;  // drawn as is
    DialogFace faceLeft;   // drawn mirrored
};

// Loads the section for the stage and returns true when a dialog will run.
// Without lines it moves the game on (to StageClearDialog after a clear, to
// StageTitle before a stage) and returns false.
bool StartDialog(int stage, bool after, bool extra, bool ending);
// Takes script lines up to the next message. True when the script has ended.
bool NextDialogLine();
// Draws faces and box; true when the dialog has ended and both faces are gone.
bool DrawDialog(double progress);
// The dialog part of one frame of a dialog mode.
void DialogStep();
// Frees the faces and empties the script and the text (keeps the face paths
// and the finished flag).
void ResetDialog();
int DialogLinesRead();

// Read-only view of the dialog (HUD-free tests and probes).
const DialogState& CurrentDialog();

namespace dialog {
// Loads each face again from its stored path (after a screen switch).
void reloadFaces();
// Frees both face pictures (program end).
void freeFaces();
}  // namespace dialog
