/*
 * Plays a scripted conversation over a scene. StartDialog fills one shared state with a scenario
 * section; DialogStep then runs once a frame, lets NextDialogLine carry out face commands up to
 * the next message, and has DrawDialog paint the result. Drawing also moves the fades and slides,
 * so it must happen once per frame. When the script ends the faces fade out, and the mode changes
 * only after both are gone; the ending skips that wait.
 */
#include "world/dialog.h"

#include <algorithm>

#include "app/game.h"
#include "app/language.h"
#include "world/localized_scenario.h"
#include "app/input.h"
#include "app/sound.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "world/scenario.h"

namespace {

DialogState dialogState;

// "./img/face/" takes 11 of these bytes, which leaves 52 for the file name.
constexpr int kFacePathLimit = 63;
constexpr int kDialogMusicTrack = 9;

bool inEndingDialog() { return game->mode == int(GameMode::EndingDialog); }

// Only forgets the picture handle, so freeFace() has to run first if the picture is still loaded.
void clearFaceNumbers(DialogFace& face) {
    face.image = -1;
    face.height = face.width = 0;
    face.alpha = face.alphaStep = 0;
    face.state = face.stepBack = 0;
    face.slideSpeed = face.slideOffset = 0;
}

void freeFace(DialogFace& face) {
    if (face.image != -1) platform::freeImage(face.image);
    face.image = -1;
}

// Overwrites the old handle without freeing it; callers free or discard it beforehand. With no
// picture the size stays 0.
void loadFacePicture(DialogFace& face) {
    face.image = face.path.empty() ? -1 : platform::loadImage(face.path);
    face.width = face.height = 0;
    if (face.image != -1) platform::getImageSize(face.image, &face.width, &face.height);
}

// The text after the first TAB, or the whole line.
std::string argumentOf(const std::string& line) {
    const auto tab = line.find('\t');
    return tab == std::string::npos ? line : line.substr(tab + 1);
}

// I, S and B put a new picture on one side; they differ in how it appears.
void showNewFace(DialogFace& face, char command, const std::string& name) {
    freeFace(face);
    face.path = ("./img/face/" + name).substr(0, kFacePathLimit);
    loadFacePicture(face);
    face.alpha = 0;
    // Full opacity takes 43 draws: 42 steps give 252 and the next is clamped to 255.
    face.alphaStep = 6;
    face.state = 1;
    face.stepBack = 0;
    face.slideOffset = 0;
    face.slideSpeed = 0;
    if (command == 'S') {
        // The slide covers 100 pixels at 4 per draw, so it ends after 25 draws.
        face.slideOffset = -100;
        face.slideSpeed = 4;
    } else if (command == 'B') {
        // Appears at once as a listener; the first draw clamps the -100 to -5, so there is no
        // visible step back.
        face.alpha = 255;
        face.state = -1;
        face.stepBack = -100;
    }
}

// Carries out a face command. False when the line is a message instead.
bool runFaceCommand(const std::string& line) {
    // Needs a line that is not empty, which NextDialogLine checks first. Only the first byte is
    // tested, so a message cannot begin with one of these letters.
    const char command = line[0];
    if (command != 'I' && command != 'S' && command != 'B' && command != 'C' && command != 'D' && command != 'F' &&
        command != 'M')
        return false;
    const bool right = line.size() > 1 && line[1] == 'E';
    DialogFace& face = right ? dialogState.faceRight : dialogState.faceLeft;
    DialogFace& other = right ? dialogState.faceLeft : dialogState.faceRight;
    switch (command) {
        case 'I':
        case 'S':
        case 'B': showNewFace(face, command, argumentOf(line)); break;
        case 'C': face.state = 1; break;
        // Returns early so that fading one face out leaves the other face and the text colour as
        // they are.
        case 'D': face.alphaStep = -6; return true;
        default: return true;  // F and M are kept in the scripts but do nothing
    }
    // The other side becomes the listener. Its fade-in and slide are cut short, since drawFace()
    // halves the alpha of a listener and expects a full value to halve.
    other.state = -1;
    other.alpha = 255;
    other.slideOffset = 0;
    if (inEndingDialog()) dialogState.textColour = platform::makeColor(255, 255, 255);
    else dialogState.textColour = right ? platform::makeColor(128, 128, 255) : platform::makeColor(255, 128, 128);
    return true;
}

// Two backslashes in a row end a row; the third row keeps any further pairs.
void showMessage(const std::string& message) {
    dialogState.text = message.substr(0, scenario::kLineLimit);
    // A short message returns early below, so rows of the previous one must be emptied here.
    for (std::string& row : dialogState.rows) row.clear();
    std::size_t start = 0;
    for (int row = 0; row < 2; ++row) {
        const auto pair = dialogState.text.find("\\\\", start);
        if (pair == std::string::npos) {
            dialogState.rows[row] = dialogState.text.substr(start);
            return;
        }
        dialogState.rows[row] = dialogState.text.substr(start, pair - start);
        start = pair + 2;
    }
    dialogState.rows[2] = dialogState.text.substr(start);
}

// Draws one face and advances its fades. False when nothing was visible.
bool drawFace(DialogFace& face, bool right, bool whole) {
    // A new face has alpha 0 but a positive step, so it must pass this test or its fade-in would
    // never begin.
    if (face.image == -1 || (face.alpha <= 0 && face.alphaStep <= 0)) return false;
    // The state doubles as the speed: a speaker moves one pixel a draw towards 0, a listener
    // towards -5.
    face.stepBack = std::clamp(face.stepBack + face.state, -5, 0);
    face.slideOffset = std::clamp(face.slideOffset + face.slideSpeed, -300, 0);
    face.alpha = std::clamp(face.alpha + face.alphaStep, 0, 255);
    const int alpha = face.state < 0 ? face.alpha / 2 : face.alpha;
    platform::setDrawBlendMode(platform::BlendMode::Alpha, alpha);
    // A listener sits 5 pixels lower: a face 300 high is drawn at y 180 when speaking and 185 when
    // listening.
    const int y = 480 - face.height - face.stepBack;
    if (whole) platform::drawExtendGraph(40, 0, 600, 430, face.image, false);
    else if (right) platform::drawGraph(480 - face.width - face.stepBack - face.slideOffset, y, face.image, true);
    else platform::drawTurnGraph(face.stepBack - face.slideOffset, y, face.image, true);
    return true;
}

void pauseEnemyAnimations();

}  // namespace

bool StartDialog(int stage, bool after, bool extra, bool ending) {
    // Cleared here because ResetDialog() leaves this flag alone.
    dialogState.finished = false;
    ResetDialog();
    for (DialogFace* face : {&dialogState.faceRight, &dialogState.faceLeft}) {
        // Without this, reloadFaces() could bring back a face from the previous dialog.
        face->path.clear();
        clearFaceNumbers(*face);
    }
    dialogState.textColour = platform::makeColor(255, 255, 255);

    scenario::Section section = scenario::readDialogSection(stage, after, extra, ending);
    if (section.status == scenario::ReadStatus::Missing) {
        game->fatalError(tr("シナリオファイルが見つかりません"), kErrorCaption);
        return false;
    }
    if (section.status == scenario::ReadStatus::TooLong)
        game->fatalError(tr("シナリオデータがおかしいです"), kErrorCaption);
    dialogState.script = std::move(section.lines);
    if (!dialogState.script.empty()) {
        // A dialog after the stage leaves the music as it is.
        if (!after) PlayMusic(kDialogMusicTrack, 0);
        return true;
    }
    game->changeMode(after ? GameMode::StageClearDialog : GameMode::StageTitle, true);
    return false;
}

bool NextDialogLine() {
    for (;;) {
        // Counts every call, even after the end, so the value can exceed the script's length.
        const int index = dialogState.linesRead++;
        if (dialogState.finished) return true;
        const bool inScript = index >= 0 && index < int(dialogState.script.size());
        const std::string line = inScript ? dialogState.script[std::size_t(index)] : std::string();
        // An index past the end reads as empty, and an empty line inside the script ends the
        // dialog too, whatever follows it.
        if (line.empty()) {
            dialogState.finished = true;
            setMusicFade(-0.02);
            if (inEndingDialog()) {
                // DialogStep leaves the ending without calling DrawDialog, so the picture is drawn
                // here for this last frame.
                drawFace(dialogState.faceRight, true, true);
            } else {
                dialogState.faceRight.alphaStep = -6;
                dialogState.faceLeft.alphaStep = -6;
            }
            platform::setDrawBlendMode(platform::BlendMode::None, 255);
            return true;
        }
        // Commands take no frame of their own: the loop runs them all until a message or the end.
        if (runFaceCommand(line)) continue;
        showMessage(argumentOf(line));
        return false;
    }
}

bool DrawDialog(double progress) {
    const bool ending = inEndingDialog();
    const int boxX = 15, boxHeight = 99;
    const int boxY = ending ? 370 : 350;
    const int boxWidth = ending ? 610 : 450;
    int a = 255;
    if (dialogState.finished) {
        a = 0;
        for (const DialogFace* face : {&dialogState.faceRight, &dialogState.faceLeft})
            if (face->image != -1) a = std::max(a, face->alpha);
    }
    // Both results are taken before the final test, as a direct && could skip drawing and fading
    // the left face.
    const bool rightVisible = drawFace(dialogState.faceRight, true, ending);
    const bool leftVisible = drawFace(dialogState.faceLeft, false, ending);

    if (!dialogState.text.empty() && a > 0) {
        progress = std::min(progress, 1.0);
        // Three quarters of the text's opacity: 255 at full progress gives 191, and the ending
        // halves that to 95.
        int boxAlpha = int(a * progress * 3 * 0.25);
        if (ending) boxAlpha /= 2;
        platform::setDrawBlendMode(platform::BlendMode::Alpha, boxAlpha);
        if (ending) {
            platform::setDrawBright(0, 0, 255);
            platform::drawRectGraph(boxX, boxY, 0, 0, boxWidth, boxHeight, game->images.whiteScreen, false, false);
            // Brightness is put back so the blue tint does not reach the text and later drawing.
            platform::setDrawBright(255, 255, 255);
        } else {
            platform::drawRectGraph(boxX, boxY, 0, 0, boxWidth, boxHeight, game->images.blackScreen, false, false);
        }
        platform::setDrawBlendMode(platform::BlendMode::Alpha, a);
        for (int row = 0; row < 3; ++row) {
            if (dialogState.rows[row].empty()) continue;
            platform::drawString(20, boxY + 12 + 25 * row, dialogState.rows[row], dialogState.textColour,
                                 game->fontMedium);
        }
    }
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    return dialogState.finished && !rightVisible && !leftVisible;
}

void DialogStep() {
    const GameMode mode = GameMode(game->mode);
    const int wait = mode == GameMode::StageIntroDialog ? 30 : 60;
    int& f = game->modeFrame;
    // True for frames 0 to 15, since 4 * 16 is the first product to reach 64.
    if (std::min(4 * f, 64) < 64) return;  // the scene is still fading

    if (f < wait) {
        dialogState.lastAdvanceFrame = 0;
        // Stops one short of wait so that the f == wait test below can still be met and fetch the
        // first line.
        if ((input->pressed() & BtnDecide) || (input->held() & BtnBomb)) f = wait - 1;
    } else {
        const bool decide = input->pressed() & BtnDecide;
        // With the last advance at frame 60, the next is allowed at 63. Outside live play this
        // runs without any button.
        const bool fastForward = f > dialogState.lastAdvanceFrame + 2 &&
                                 (!game->livePlay || (input->held() & BtnBomb));
        if (f == wait || decide || fastForward) {
            dialogState.lastAdvanceFrame = f;
            if (NextDialogLine() && mode == GameMode::EndingDialog) {
                game->startStage(7);  // the staff roll starts at once
                return;
            }
        }
    }

    // Until the faces have faded, this returns each frame and the mode stays.
    if (!DrawDialog(double(f) / wait)) return;
    ResetDialog();
    GameMode next = GameMode::StageTitle;
    if (mode == GameMode::StageIntroDialog) {
        // The stage number is one below its track, so stage 3 plays track 4.
        PlayMusic(game->stage + 1, 0);
    } else if (mode == GameMode::StageClearDialog) {
        pauseEnemyAnimations();
        next = GameMode::StageClearTally;
    } else {
        return;  // the ending leaves through the staff roll above
    }
    ResetDialog();
    game->changeMode(next, true);
}

// Can be called again without harm, since freed handles become -1. The frame of the last advance
// is not reset here; DialogStep does that while it waits.
void ResetDialog() {
    for (DialogFace* face : {&dialogState.faceRight, &dialogState.faceLeft}) {
        freeFace(*face);
        clearFaceNumbers(*face);
    }
    dialogState.script.clear();
    dialogState.text.clear();
    for (std::string& row : dialogState.rows) row.clear();
    dialogState.linesRead = 0;
}

int DialogLinesRead() { return dialogState.linesRead; }

const DialogState& CurrentDialog() { return dialogState; }

namespace dialog {

// Rebuilds only handle and size, so a running fade or slide carries on. After a dialog has ended,
// a kept path may load a picture again, but with alpha and step at 0 it is not drawn.
void reloadFaces() {
    for (DialogFace* face : {&dialogState.faceRight, &dialogState.faceLeft}) {
        face->image = -1;  // the old handles died with the screen switch
        loadFacePicture(*face);
    }
}

// Keeps the paths, so reloadFaces() can still restore the pictures.
void freeFaces() {
    freeFace(dialogState.faceRight);
    freeFace(dialogState.faceLeft);
}

}  // namespace dialog

namespace {
// The cleared stage stays still under the tally.
void pauseEnemyAnimations() {
    // Empty slots of the table are skipped.
    for (auto& enemy : enemyTable)
        if (enemy) enemy->SetAnimPaused(true);
}
}  // namespace
