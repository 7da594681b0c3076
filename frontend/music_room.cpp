// The music room: the eleven tracks (titles shown once heard), the chosen one
// played, and a comment for the line under the cursor.
#include <array>
#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/screens.h"
#include "frontend/track_comment.h"
#include "persist/score_file.h"
#include "platform/font.h"

namespace {

// The comment of the cursor line (0-10 tracks, 11 "Exit"). A missing comment
// file is a fatal error; false then.
bool LoadTrackComment(frontend::TrackComment& comment, int index) {
    const int key = frontend::commentKeyFor(index, index <= 10 && IsMusicHeard(index));
    const std::string translated = localizedPath(frontend::kCommentFile);
    if (translated != frontend::kCommentFile) {
        // An English comment is shown when it has any line; else the Japanese one is.
        const bool read = frontend::readTrackComment(translated, key, comment);
        if (read && comment != frontend::TrackComment{}) return true;
        noteLanguageFallback(translated, read ? "no comment for key " + std::to_string(key) : "missing");
    }
    if (frontend::readTrackComment(frontend::kCommentFile, key, comment)) return true;
    game->fatalError(tr("コメントファイルが読み込めません"), kErrorCaption);
    return false;
}

constexpr int kExitLine = kTrackCount;  // the line after the tracks
constexpr int kTitleTrack = 0;
constexpr int kRestartTrack = 1;        // PlayMusic start value that restarts a playing track

struct Screen {
    int cursor = 0;
    // A copy taken when the room opens, used for the titles; playChosenTrack updates it so that a
    // title appears as soon as its track is played.
    std::array<bool, kTrackCount> heard{};
    frontend::TrackComment comment;
};
Screen screen;

// On failure the handler returns before counting the frame.
bool openRoom() {
    screen.cursor = 0;
    for (int track = 0; track < kTrackCount; ++track) screen.heard[track] = IsMusicHeard(track);
    return LoadTrackComment(screen.comment, 0);
}

void drawTrackLines() {
    const std::string format = tr("%02d：%s");
    const std::string unknown = tr("？？？");
    for (int track = 0; track < kTrackCount; ++track) {
        char text[256];
        std::snprintf(text, sizeof text, format.c_str(), track + 1,
                      (screen.heard[track] ? trackTitleShown(track) : unknown).c_str());
        platform::drawString(50, 80 + 20 * track, text, frontend::lineColour(track == screen.cursor),
                             frontend::kDefaultFont);
    }
    platform::drawString(50, 300, "Exit", frontend::lineColour(screen.cursor == kExitLine), frontend::kDefaultFont);
    for (int k = 0; k < frontend::kCommentLines; ++k)
        platform::drawString(50, 350 + 20 * k, screen.comment[k], frontend::kWhite, frontend::kDefaultFont);
}

bool wantsToLeave(std::uint32_t pressed) {
    // Bomb leaves from any line, while Decide leaves only from Exit.
    if (pressed & BtnBomb) return true;
    return screen.cursor == kExitLine && (pressed & BtnDecide);
}

void leave() {
    requestSound(SeCancel);
    game->changeMode(GameMode::Title, true);
    screen.cursor = 0;
    PlayMusic(kTitleTrack, 0);
}

void playChosenTrack() {
    PlayMusic(screen.cursor, kRestartTrack);
    screen.heard[screen.cursor] = true;
    // Loaded again because the comment key depends on the heard state, which LoadTrackComment asks
    // of IsMusicHeard and not of the copy above.
    LoadTrackComment(screen.comment, screen.cursor);
}

}  // namespace

bool MusicRoomHandler() {
    game->drawMenuBackdrop();
    // Opening comes before the first drawing of the lines, which need the heard flags and the
    // comment.
    if (game->modeFrame == 0 && !openRoom()) return false;
    drawTrackLines();

    const std::uint32_t pressed = input->pressed();
    if (wantsToLeave(pressed)) {
        leave();
        return false;
    }
    // The end is one past Exit, so the cursor stops there too and wraps from it to the first
    // track.
    if (MenuCursorUpDown(screen.cursor, pressed, kExitLine + 1, 0)) {
        requestSound(SeCursor);
        if (!LoadTrackComment(screen.comment, screen.cursor)) return false;
    }
    // The cursor has already moved, so Down and Decide in one frame play the newly reached track.
    // Reaching Exit that way does nothing yet: leaving was tested before the move and takes
    // another press.
    if ((pressed & BtnDecide) && screen.cursor < kExitLine) playChosenTrack();
    ++game->modeFrame;
    return false;
}
