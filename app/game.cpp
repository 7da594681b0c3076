/*
 * Keeps the game-wide state and the rules that change it: which screen runs, score and extra
 * lives, values picked by difficulty, and the replay to open. A screen is just a number in mode;
 * changing it also restarts the sub-step counters that the screen's code steps through. Dropped
 * files and replay paths meet in OpenReplayPath, which switches to the replay list by itself.
 * Fatal errors and the normal exit share one release routine, guarded by a flag. A fatal error
 * asks for the quit and then returns, so its callers still have to finish with a usable value.
 */
#include "app/game.h"

#include <algorithm>
#include <cctype>

#include "app/language.h"
#include "app/sound.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/video.h"
#include "persist/replay_hooks.h"
#include "platform/sound.h"
#include "world/resource_hooks.h"
#include "world/resources.h"

// Null until the program entry creates the object; code that can run without it tests for that, as
// drawHitMarker does.
CGame* game = nullptr;

std::string sjis(const char* utf8) { return platform::utf8ToSjis(utf8); }

// fatalError compares captions with this text to decide when to show the translated one, so
// callers should pass this constant and not a copy worded differently.
const std::string kErrorCaption = sjis("Kesmaruエラー");

namespace {

// The eleven music titles; each is also its file name under ogg/ (or bgm/).
constexpr const char* kTrackTitles[kTrackCount] = {
    trLater("境内に箒の音"), trLater("朝露の参道"),   trLater("凍える手水舎"),   trLater("人形たちの縁日"),
    trLater("半霊の太刀風"), trLater("月影の魔法陣"), trLater("星降る拝殿"),     trLater("最後の大掃除"),
    trLater("掃き清めた空"), trLater("縁側の語らい"), trLater("塵ひとつ残さず"),
};

// Longest path the replay buffers hold (longer names are refused as naming no replay).
constexpr std::size_t kPathLimit = 259;

}  // namespace

CGame::CGame() {
    difficultyNames = {"Easy", "Normal", "Hard", "Lunatic", "Extra", "Special"};
    for (int t = 0; t < kTrackCount; ++t) trackTitles[t] = sjis(kTrackTitles[t]);
    // The arrays start as zeros in the header, unlike the single handles, so they are set here to
    // -1, the mark for no picture.
    images.edgeTiles.fill(-1);
    images.effectFrames.fill(-1);
    images.barrierImages.fill(-1);
    images.stageTitleFrames.fill(-1);
    shadowImages.fill(-1);
}

void CGame::changeMode(GameMode newMode, bool resetFrame) { changeMode(static_cast<int>(newMode), resetFrame); }

// The sub-step and its counter restart on every change; modeFrame restarts on request, so passing
// false lets the count run on across two modes.
void CGame::changeMode(int newMode, bool resetFrame) {
    if (resetFrame) modeFrame = 0;
    mode = newMode;
    subFrame = 0;
    subState = 0;
    // A screen that accepts dropped files has to switch them on again after this call, and after
    // each setSubState as well.
    platform::setDropAccept(false);
}

void CGame::setSubState(int step, bool resetFrame) {
    if (resetFrame) subFrame = 0;
    subState = step;
    platform::setDropAccept(false);
}

// Lowering the score leaves hiScore at its peak. Unlike addScore, this does not count toward
// stageScoreGained.
void CGame::setScore(int value) {
    score = value;
    hiScore = std::max(hiScore, value);
}

void CGame::addScore(int amount) {
    stageScoreGained += amount;
    score += amount;
    hiScore = std::max(hiScore, score);
}

// Finds the smallest threshold above pointItems. On Normal they are 100, 200, 400 and so on up to
// 6400: with 99 items the next is 100, with exactly 100 it is already 200.
void CGame::updateNextExtend() {
    // INT_MAX means no further extra life. It stays in place for the staff roll, for a bad
    // difficulty and once the last threshold is reached, and drawHud shows it as '#'.
    nextExtend = INT_MAX;
    if (staffRollStage) return;
    if (difficulty < 0 || difficulty > 4) {
        fatalError(tr("不正な難易度です"), kErrorCaption);
        return;
    }
    constexpr int kMultiplier[5] = {5, 10, 15, 30, 40};
    const int m = kMultiplier[difficulty];
    for (int step = 10; step <= 640; step *= 2) {
        if (m * step > pointItems) {
            nextExtend = m * step;
            return;
        }
    }
}

int CGame::continuesLeft() const { return std::max(0, 3 - continuesUsed); }

namespace {

// One column of a five-value difficulty table; the staff roll plays at the Easy values.
template <typename T>
T pickByDifficulty(const CGame& state, T easy, T normal, T hard, T lunatic, T extra) {
    if (state.staffRollStage) return easy;
    switch (state.difficulty) {
        case 0: return easy;
        case 1: return normal;
        case 2: return hard;
        case 3: return lunatic;
        case 4: return extra;
    }
    // Only a damaged replay can bring another difficulty.
    const_cast<CGame&>(state).fatalError(tr("不正な難易度です"), kErrorCaption);
    // fatalError comes back after asking for the quit, so the caller receives 0 here and runs on
    // with it.
    return T{};
}

}  // namespace

int CGame::byDifficulty(int easy, int normal, int hard, int lunatic, int extra) const {
    return pickByDifficulty(*this, easy, normal, hard, lunatic, extra);
}

double CGame::byDifficulty(double easy, double normal, double hard, double lunatic, double extra) const {
    return pickByDifficulty(*this, easy, normal, hard, lunatic, extra);
}

// Extra takes the Hard value, not the Lunatic one: with 1, 2, 3, 4 it gets 3.
int CGame::byDifficulty4(int easy, int normal, int hard, int lunatic) const {
    return byDifficulty(easy, normal, hard, lunatic, hard);
}

double CGame::byDifficulty4(double easy, double normal, double hard, double lunatic) const {
    return byDifficulty(easy, normal, hard, lunatic, hard);
}

// Rounds down, so 199 of 200 cells give 99 and 100 appears when no counted cell is left dirty. A
// stage without counted cells gives 0 instead of a division by zero.
int CGame::cleaningRate() const { return cleanableCells > 0 ? cleanedCells * 100 / cleanableCells : 0; }

bool CGame::OpenReplayPath(const std::string& given) {
    std::string text = given;
    // A path may arrive in quotes: the leading one is dropped and the text is cut at the next,
    // along with anything after it.
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (const auto quote = text.find('"'); quote != std::string::npos) text.resize(quote);
    // On this system the separator is '/'.
    if (text.find(".rep") == std::string::npos || text.find('/') == std::string::npos || text.size() > kPathLimit) {
        replayName.clear();
        return false;
    }
    std::string folder = platform::currentFolderSjis();
    // The 7 is the length of "/replay", appended below.
    if (folder.size() + 7 > kPathLimit) {
        replayName.clear();
        return false;
    }
    // The folder takes the letter case of the text where both have ASCII letters
    // (kept from the original rule; harmless on a case-sensitive file system).
    for (std::size_t i = 0; i < folder.size() && i < text.size(); ++i) {
        // islower and its kin need values in the unsigned char range; plain char can be negative
        // for Shift-JIS bytes.
        const unsigned char mine = static_cast<unsigned char>(folder[i]);
        const unsigned char theirs = static_cast<unsigned char>(text[i]);
        if (mine >= 0x80 || theirs >= 0x80) continue;
        folder[i] = static_cast<char>(std::islower(theirs) ? std::tolower(mine) : std::toupper(mine));
    }
    folder += "/replay";
    // With "/g/replay" as the folder, "/g/replay/a.rep" becomes "a.rep", while "/tmp/a.rep" keeps
    // its full path. The "/replay" part is added after the case matching, so it must match
    // exactly.
    if (text.compare(0, folder.size(), folder) == 0) replayName = text.substr(text.rfind('/') + 1);
    else replayName = text;
    // From here on the same resets as changeMode with resetFrame set, plus the switch from live
    // play to playback.
    livePlay = false;
    modeFrame = 0;
    mode = static_cast<int>(GameMode::ReplayList);
    subFrame = 0;
    subState = 0;
    platform::setDropAccept(false);
    return true;
}

bool CGame::DropHandler() {
    const std::string dropped = platform::lastDroppedFile();
    if (dropped.empty() || dropped.size() > kPathLimit) return false;
    // Cleared before opening, so a drop that OpenReplayPath refuses is not tried again on the next
    // call.
    platform::clearDroppedFiles();
    return OpenReplayPath(dropped);
}

void CGame::drawMenuBackdrop() {
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::drawGraph(0, 0, images.titleImage, false);
    platform::setDrawBlendMode(platform::BlendMode::Alpha, 128);
    platform::drawGraph(0, 0, images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
}

// Darkens the screen itself and then copies it, so it must run while the frame to be kept is still
// there; a second call on the same picture would darken it further.
void CGame::capturePauseBackdrop(int alpha) {
    platform::setDrawBlendMode(platform::BlendMode::Alpha, alpha);
    platform::drawGraph(0, 0, images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    platform::copyScreenToImage(0, 0, 640, 480, pauseBackdrop);
}

void CGame::freeStageTitle() {
    if (!stageTitleLoaded) return;
    for (int& frame : images.stageTitleFrames) {
        platform::freeImage(frame);
        frame = -1;
    }
    stageTitleLoaded = false;
}

std::string trackTitleShown(int track) { return track >= 0 && track < kTrackCount ? tr(kTrackTitles[track]) : ""; }

// Returns to its caller with music, audio and video already closed. A second call shows its box
// too, but releases nothing again.
void CGame::fatalError(const std::string& sjisText, const std::string& sjisCaption) {
    // The shared caption is made before any language is chosen; it is shown in the one in use.
    platform::messageBox(sjisCaption == kErrorCaption ? tr("Kesmaruエラー") : sjisCaption, sjisText);
    fatalErrorRaised = true;
    releaseEverything();
    platform::requestQuit();
}

void CGame::shutdown() { releaseEverything(); }

// The same release at a normal exit and after a fatal error; running it twice is harmless.
void CGame::releaseEverything() {
    if (released_) return;
    released_ = true;
    // Users go before what they use: the music stops before the audio closes, and the scenario
    // images are freed before the video closes.
    StopMusic();
    CloseReplayFiles();
    platform::unregisterFontFile();
    FreeScenarioImages();
    platform::closeAudio();
    platform::closeVideo();
}
