/*
 * Shows replays page by page and acts on the chosen one: as the place to save a run when
 * game->livePlay is set, otherwise for playback. ReplayListHandler runs once a frame and sets up
 * the visit in mode frame 0, builds the page if needed, draws it and then reads the buttons.
 * Sorting and paging only clear list.built, which makes the next frame build the page anew. While
 * the playback options are open, they take over the frame and the list's own page and buttons
 * rest.
 */
#include "frontend/replay_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/playback_options.h"
#include "frontend/replay_list_entry.h"
#include "frontend/score_view.h"
#include "persist/replay.h"
#include "platform/file.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/page.h"
#include "platform/system.h"

namespace {

using frontend::ReplayListEntry;

constexpr int kTitleTrack = 0;

// The named entries fill the page from index 0 without gaps; drawing and the cursor rely on this
// and go no further than lines.
struct ListState {
    std::array<ReplayListEntry, frontend::kReplaysPerPage> page{};
    int lines = 0;  // named entries on the page
    int cursor = 0;
    int pageNumber = 0;
    int pageCount = 1;
    bool built = false;
};
ListState list;
int sortOrder = 0;  // kept for the whole run of the program

// Why the chosen replay cannot be played, and for how many more frames it shows.
constexpr int kMessageFrames = 240;
std::string message;
int messageFramesLeft = 0;

// The time is counted in drawn frames, and it goes on running while the playback options are
// shown.
void drawMessage() {
    if (messageFramesLeft <= 0) return;
    --messageFramesLeft;
    DrawTextCentered(428, frontend::kYellow, false, "%s", message.c_str());
}

// In a web page the chosen replay can be saved to the player's disk with D;
// on Linux the file is on the disk already, so the list neither says nor does it.
constexpr int kDownloadHintX = 344;  // clear of the longest sort order, before the page number
platform::KeyPress downloadKey{platform::key::D};

// The count is tested before the entry is looked at, and valid leaves out empty slots and
// unreadable files.
bool chosenReplayCanBeOffered() {
    return platform::canOfferDownloads() && list.lines > 0 && list.page[list.cursor].valid;
}

// The download keeps the file's own name (a path given on the command line
// or by a drop loses its folders).
std::string downloadName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// A file that cannot be read and a download that is turned down end the same way, with the
// message. The bytes are used only after the test that there are any.
void offerChosenReplay() {
    const std::string& fileName = list.page[list.cursor].fileName;
    const auto bytes = platform::readFile(ReplayPath(fileName), kReplayFileLimit);
    if (bytes && platform::offerDownload(downloadName(fileName), *bytes)) {
        requestSound(SeDecide);
        return;
    }
    requestSound(SeCancel);
    frontend::ShowReplayListMessage(tr("リプレイファイルをダウンロードできませんでした"));
}

// Both are cleared together, since lines tells the other functions which entries they may use.
void clearPage() {
    list.page.fill(ReplayListEntry{});
    list.lines = 0;
}

// Every slot gets a name whether or not its file exists, so an empty slot can be chosen for
// saving. Slots count from 1, so index 0 is 01.rep. The page must have room for kSaveSlots
// entries.
void buildSlotPage() {
    for (int i = 0; i < frontend::kSaveSlots; ++i) list.page[i].fileName = frontend::slotFileName(i + 1);
    list.cursor = 0;
    list.pageCount = 1;
}

void buildNamedPage() {
    list.page[0].fileName = game->replayName;
    list.page[0].valid = true;
    list.pageCount = 1;
}

// Every file gets its list line before the sort, because the sort compares what BuildListLine
// fills in. Only then is the current page cut out; with 20 entries to a page, page number 2 would
// begin at entry 40.
void buildFolderPage() {
    std::vector<ReplayListEntry> entries;
    for (const std::string& name : platform::listFiles(ReplayFolder(), ".rep")) {
        ReplayListEntry entry;
        entry.fileName = name;
        frontend::BuildListLine(entry);
        entries.push_back(std::move(entry));
    }
    frontend::sortReplayEntries(entries, sortOrder);
    list.pageCount = frontend::replayPageCount(int(entries.size()));
    // Files may have gone since the last build. The number is limited before the first entry is
    // worked out from it, so a page past the end becomes the last page.
    list.pageNumber = std::min(list.pageNumber, list.pageCount - 1);
    const int first = list.pageNumber * frontend::kReplaysPerPage;
    for (int i = 0; i < frontend::kReplaysPerPage && first + i < int(entries.size()); ++i)
        list.page[i] = entries[first + i];
}

// The page comes from one of three sources: the save slots during live play, the one replay named
// in game->replayName, or the replay folder.
void buildPage() {
    clearPage();
    const bool namedReplay = !game->livePlay && !game->replayName.empty();
    if (game->livePlay) buildSlotPage();
    else if (namedReplay) buildNamedPage();
    else buildFolderPage();
    // The name serves for one build only; the next one, after a change of sort order for instance,
    // lists the folder. namedReplay was worked out above because the name is gone from here on.
    if (!game->livePlay) game->replayName.clear();

    for (ReplayListEntry& entry : list.page) {
        if (entry.fileName.empty()) continue;
        frontend::BuildListLine(entry);
        list.lines += 1;
    }
    list.pageNumber = std::clamp(list.pageNumber, 0, list.pageCount - 1);
    // The inner max keeps the upper limit from falling to -1 on an empty page, where the cursor
    // then rests at 0.
    list.cursor = std::clamp(list.cursor, 0, std::max(0, list.lines - 1));
    list.built = true;
    // A replay given on the command line or dropped opens its options at
    // once; one that cannot be played says why and stays in the list.
    if (namedReplay && list.page[0].valid) {
        list.cursor = 0;
        game->setSubState(frontend::ChooseStage, true);
    } else if (namedReplay) {
        frontend::ShowReplayListMessage(list.page[0].refusal);
    }
}

// The dashes stay when the entry is not valid or its time gives no usable date. The caller makes
// sure that there is an entry under the cursor.
void drawSelectedFile() {
    const ReplayListEntry& entry = list.page[list.cursor];
    char recorded[32] = "-------------------";
    const auto when = entry.valid ? frontend::localDateOf(entry.recorded) : std::nullopt;
    if (when)
        std::snprintf(recorded, sizeof recorded, "%04d/%02d/%02d %02d:%02d:%02d", when->year, when->month, when->day,
                      when->hour, when->minute, when->second);
    char text[400];
    std::snprintf(text, sizeof text, "FileName : %s Recorded : %s", entry.fileName.c_str(), recorded);
    platform::drawString(30, 450, text, frontend::kWhite, frontend::kDefaultFont);
}

// modeFrame stands still while the options are open and subFrame counts instead. Their sum lets
// the header finish its slide even when a named replay opens its options at once.
void drawHeader() {
    platform::drawString(30, frontend::slideInY(50, game->subFrame + game->modeFrame),
                         "       NAME             SCORE           FPS   DATE     DIFFICULTY", frontend::kWhite,
                         frontend::kDefaultFont);
}

void drawPage() {
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "Page : %3d/%3d", list.pageNumber + 1, list.pageCount);
    platform::drawString(490, 20, pageText, frontend::kWhite, frontend::kDefaultFont);
    // The sort order is shown only where readButtons lets Pause change it; the save slots keep
    // their fixed order.
    if (!game->livePlay) {
        char sortText[96];
        std::snprintf(sortText, sizeof sortText, tr("%sでソート（Startで変更）").c_str(),
                      frontend::sortOrderLabel(sortOrder).c_str());
        platform::drawString(20, 20, sortText, frontend::kWhite, frontend::kDefaultFont);
    }
    if (chosenReplayCanBeOffered())
        platform::drawString(kDownloadHintX, 20, tr("Dでダウンロード"), frontend::kWhite, frontend::kDefaultFont);
    for (int i = 0; i < list.lines; ++i)
        platform::drawString(30, frontend::slideInY(75 + 18 * i, game->modeFrame), list.page[i].line,
                             frontend::lineColour(i == list.cursor), frontend::kDefaultFont);
}

// When saving, any slot can be chosen, valid or not. For playback an entry that is not valid only
// shows its reason.
void chooseEntry() {
    requestSound(SeDecide);
    if (game->livePlay) {
        SetReplaySaveTarget(ReplayPath(list.page[list.cursor].fileName));
        game->changeMode(GameMode::ReplayNameEntry, true);
        // The darkened list stays behind the name entry.
        game->capturePauseBackdrop(150);
    } else if (list.page[list.cursor].valid) {
        game->setSubState(frontend::ChooseStage, true);
    } else {
        frontend::ShowReplayListMessage(list.page[list.cursor].refusal);
    }
}

// Decide and Bomb return at once, so the cursor, the sort order and the page cannot change in the
// frame that leaves the list.
void readButtons() {
    const std::uint32_t pressed = input->pressed();
    if (downloadKey.pressedNow() && chosenReplayCanBeOffered()) offerChosenReplay();
    if (pressed & BtnDecide) {
        chooseEntry();
        return;
    }
    if (pressed & BtnBomb) {
        game->changeMode(game->livePlay ? GameMode::ReplaySavePrompt : GameMode::Title, true);
        requestSound(SeCancel);
        return;
    }
    if (MenuCursorUpDown(list.cursor, pressed, list.lines, 0)) requestSound(SeCursor);
    if (!game->livePlay && (pressed & BtnPause)) {
        sortOrder = (sortOrder + 1) % frontend::kSortOrderCount;
        // The old page stays in place until the next frame's buildPage.
        list.built = false;
        requestSound(SeCursor);
    }
    if (list.pageCount >= 2 && MenuCursorLeftRight(list.pageNumber, pressed, list.pageCount, 0)) {
        list.built = false;
        requestSound(SeCursor);
    }
}

// Only the folder listing can be empty, as the slot page and the named page always have an entry.
// That is why the way out is the title and never the save prompt.
void runEmptyList() {
    DrawTextCentered(230, frontend::kWhite, false, "%s", tr("リプレイファイルがありません").c_str());
    if (input->pressed() & (BtnDecide | BtnBomb)) game->changeMode(GameMode::Title, true);
}

// The page is emptied here and not left to buildPage, because the handler draws the selected file
// before it builds; an entry of the last visit would show for one frame. The page number is kept.
void beginVisit() {
    if (!game->livePlay) PlayMusic(kTitleTrack, 0);
    list.built = false;
    clearPage();
    list.cursor = 0;
    game->setSubState(0, true);
    platform::setDropAccept(true);
}

}  // namespace

// An empty text takes down a message that is still showing.
void frontend::ShowReplayListMessage(const std::string& sjisText) {
    message = sjisText;
    messageFramesLeft = sjisText.empty() ? 0 : kMessageFrames;
}

bool ReplayListHandler() {
    if (game->modeFrame == 0) beginVisit();
    game->drawMenuBackdrop();
    if (list.lines > 0) drawSelectedFile();
    drawHeader();
    drawMessage();
    if (game->subState == frontend::ChooseStage || game->subState == frontend::ChooseSpeed) {
        frontend::RunPlaybackOptions(list.page[list.cursor].fileName, list.cursor);
        // Leaves modeFrame and the built page as they are, so going back shows the same page and
        // cursor without a new slide.
        return false;
    }
    platform::setDropAccept(true);
    if (!list.built) buildPage();
    drawPage();
    if (game->DropHandler()) return false;  // the list starts again with the dropped file

    // Remembered because the buttons may change the mode. The frame counter is then left alone for
    // the new mode; this list, for one, does its setting up when it finds 0 there.
    const int modeBefore = game->mode;
    if (list.lines > 0) readButtons();
    else runEmptyList();
    if (game->mode == modeBefore) game->modeFrame += 1;
    return false;
}
