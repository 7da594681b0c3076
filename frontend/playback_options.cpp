/*
 * Lets the player pick a stage and a speed for a chosen replay and then starts its playback.
 * RunPlaybackOptions runs once a frame inside the replay list, and game->subState tells whether
 * the stage or the speed is being chosen. The first frame loads the file into the file-wide
 * options, which the drawing and both choosers then share. Decide goes one step forward and Bomb
 * one step back, from speed to stage and from stage to list. A file that cannot be read or opened
 * leads back to the list with a message.
 */
#include "frontend/playback_options.h"

#include <algorithm>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/replay_list.h"
#include "frontend/replay_list_entry.h"
#include "platform/file.h"
#include "platform/font.h"

namespace frontend {

// refusal is written only on failure, so a text the caller put there stays when the read succeeds.
std::string BuildReplayInfo(const std::string& fileName, std::string* refusal) {
    // mended: a damaged file used to end the program ("リプレイファイル情報抽出失敗").
    replay_format::ReadError error = replay_format::ReadError::None;
    const auto summary = ReadReplaySummary(ReplayPath(fileName), &error);
    if (!summary) {
        if (refusal) *refusal = ReplayRefusalText(error);
        return {};
    }
    return formatReplayInfo(summary->header, summary->trailer, summary->stages);
}

}  // namespace frontend

namespace {

using frontend::ChooseSpeed;
using frontend::ChooseStage;

// The numbers matter: chooseSpeed flips them with 1 - speedChoice and hands them unchanged to
// SetPlaybackSpeedMode.
enum SpeedChoice : int { NormalSpeed = 0, ReproduceSlowdown = 1 };

// loadEntry refills the entry and its lines. The two choices are reset separately, on the way back
// to the list and once playback has started.
struct Options {
    frontend::ReplayListEntry entry;
    std::vector<std::string> infoLines;
    int stageCursor = 0;
    int speedChoice = NormalSpeed;
};
Options options;

void resetChoices() {
    options.stageCursor = 0;
    options.speedChoice = NormalSpeed;
}

// False when the entry cannot be played: the list is shown again with the reason.
bool loadEntry(const std::string& fileName) {
    options.entry = frontend::ReplayListEntry{};
    options.entry.fileName = fileName;
    frontend::BuildListLine(options.entry);
    std::string refusal = options.entry.refusal;
    // An entry already refused is not read again and keeps the refusal BuildListLine gave it.
    // Empty info marks both kinds of failure, since a formatted summary has at least its total and
    // version lines.
    const std::string info = options.entry.valid ? frontend::BuildReplayInfo(fileName, &refusal) : std::string();
    if (info.empty()) {
        frontend::ShowReplayListMessage(refusal);
        return false;
    }
    options.infoLines = frontend::splitLines(info);
    return true;
}

// For the first 20 frames the chosen line glides from its row in the list up to y 75. Row 5 starts
// 20 * 5 * 18 / 20 = 90 lower, at 165, where the list drew it, and is at 120 in frame 10. The 75
// and 18 must match drawPage of the list.
void draw(int lineOnPage) {
    const bool sliding = game->subState == ChooseStage && game->subFrame < 20;
    const int slide = sliding ? (20 - game->subFrame) * lineOnPage * 18 / 20 : 0;
    platform::drawString(30, 75 + slide, options.entry.line, frontend::kYellow, frontend::kDefaultFont);
    for (int i = 0; i < int(options.infoLines.size()); ++i)
        platform::drawString(30, 180 + 20 * i, options.infoLines[i], frontend::lineColour(i == options.stageCursor),
                             frontend::kDefaultFont);
    const bool choosingSpeed = game->subState == ChooseSpeed;
    const platform::Color normal = frontend::lineColour(choosingSpeed && options.speedChoice == NormalSpeed);
    const platform::Color slowdown = frontend::lineColour(choosingSpeed && options.speedChoice == ReproduceSlowdown);
    platform::drawString(400, 180, tr("通常モード"), normal, frontend::kDefaultFont);
    platform::drawString(400, 200, tr("普通に再生します"), normal, game->fontSmall);
    platform::drawString(400, 250, tr("処理落ち再現モード"), slowdown, frontend::kDefaultFont);
    platform::drawString(400, 270, tr("記録時の処理落ち状態を再現します"), slowdown, game->fontSmall);
}

void backToList() {
    game->setSubState(0, true);
    resetChoices();
}

// The cursor range leaves out the total and version lines: five info lines give three stages to
// choose from.
void chooseStage(std::uint32_t pressed) {
    if (pressed & BtnDecide) {
        game->setSubState(ChooseSpeed, false);
        requestSound(SeDecide);
    } else if (pressed & BtnBomb) {
        backToList();
        requestSound(SeCancel);
    } else if (MenuCursorUpDown(options.stageCursor, pressed, frontend::choosableStageLines(options.infoLines), 0)) {
        requestSound(SeCursor);
    }
}

// True when playback started.
bool chooseSpeed(const std::string& fileName, std::uint32_t pressed) {
    if (pressed & BtnDecide) {
        playSoundNow(SeDecide);
        // The stage cursor is the number of stage records skipped. A file
        // changed since it was chosen may be refused now: back to the list.
        if (!OpenReplay(fileName, options.stageCursor)) {
            frontend::ShowReplayListMessage(ReplayOpenRefusal());
            backToList();
            // True here as well, so RunPlaybackOptions returns without counting a frame after the
            // sub-state has changed.
            return true;
        }
        SetPlaybackSpeedMode(options.speedChoice);
        // The argument is 0 whatever stage was chosen, because OpenReplay has already skipped the
        // records before it.
        game->startStage(0);
        // Only after both choices have been used; an earlier reset would always play from the
        // first record at normal speed.
        resetChoices();
        return true;
    }
    if (pressed & BtnBomb) {
        game->setSubState(ChooseStage, false);
        requestSound(SeCancel);
    } else if (pressed & (BtnUp | BtnDown)) {
        options.speedChoice = 1 - options.speedChoice;
        requestSound(SeCursor);
    }
    return false;
}

}  // namespace

namespace frontend {

// The entry is loaded only in frame 0 of the stage choice. On a refusal nothing is drawn, as
// infoLines may still belong to an earlier replay.
void RunPlaybackOptions(const std::string& fileName, int lineOnPage) {
    if (game->subFrame == 0 && game->subState == ChooseStage && !loadEntry(fileName)) {
        backToList();
        return;
    }
    draw(lineOnPage);
    const std::uint32_t pressed = input->pressed();
    // The sub-state is tested once, so a Decide that moves chooseStage on to the speed choice does
    // not also confirm the speed in the same frame.
    if (game->subState == ChooseStage) chooseStage(pressed);
    else if (chooseSpeed(fileName, pressed)) return;  // the replay is playing now
    game->subFrame += 1;
}

}  // namespace frontend
