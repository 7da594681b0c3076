// Process-level services: folders, message boxes, the log and dropped files.
#include "platform/system.h"

#include <SDL.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <vector>

#include "platform/file.h"
#include "platform/browser.h"
#include "platform/internal.h"
#include "platform/text.h"

namespace platform {
namespace {

// File system type numbers that statfs reports in f_type; mediumOf compares against them.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

bool logEnabled = true;
bool logToStderr = false;
bool dropAccept = false;
std::vector<std::string> droppedFiles;  // Shift-JIS

// Written inside a signal handler, so it has to be a volatile sig_atomic_t. Nothing here sets it
// back to 0: once noted, an interrupt stays noted for the rest of the run.
volatile std::sig_atomic_t interruptNoted = 0;

void noteInterrupt(int) { interruptNoted = 1; }

// A box needs SDL's video part running, so an error raised before that reaches stderr alone.
bool canShowBoxes() { return !internal::headless() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string programFolder() {
    if (internal::inBrowser()) return internal::browserProgramFolder();
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, std::size_t(length));
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // A binary directly under the root keeps "/" as its folder, since cutting at position 0 would
    // give the empty string that means failure. Otherwise "/opt/game/bin" gives "/opt/game".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool enterFolder(const std::string& utf8Folder) { return !utf8Folder.empty() && ::chdir(utf8Folder.c_str()) == 0; }

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    action.sa_flags = SA_RESTART;  // a write under way completes
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool interruptRequested() { return interruptNoted != 0; }

std::string currentFolderSjis() {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return {};
    return utf8ToSjis(buffer);
}

// Unknown means statfs failed, for example on a missing folder. Any file system other than the two
// disc types counts as Fixed, network mounts included.
MediumKind mediumOf(const std::string& utf8Folder) {
    struct statfs info {};
    if (::statfs(utf8Folder.c_str(), &info) != 0) return MediumKind::Unknown;
    const long type = static_cast<long>(info.f_type);
    if (type == kIso9660Magic || type == kUdfMagic) return MediumKind::OpticalDisc;
    return MediumKind::Fixed;
}

void messageBox(const std::string& sjisCaption, const std::string& sjisText) {
    const std::string caption = sjisToUtf8(sjisCaption);
    const std::string text = sjisToUtf8(sjisText);
    // Printed before any box is tried, so the text is not lost when none can be shown.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (canShowBoxes())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), internal::window());
}

bool askYesNo(const std::string& sjisCaption, const std::string& sjisText) {
    const std::string caption = sjisToUtf8(sjisCaption);
    const std::string text = sjisToUtf8(sjisText);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (internal::headless()) return true;
    // Yes is both the Return default and the button on the left; Escape answers no.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "\xE3\x81\xAF\xE3\x81\x84"},  // はい
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88"},  // いいえ
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = internal::window();
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 1;
    // No display to ask on: go ahead as a headless run would.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return true;
    // The ids are those in the button table, 1 for yes and 0 for no. SDL reports -1 when the box
    // is closed without a button, which therefore counts as no.
    return chosen == 1;
}

// Switching the log off silences the stderr copy too. The line is written as UTF-8, and the file
// is opened and closed for each one, so earlier lines are already handed over if the program dies.
// A log that cannot be opened is skipped silently. Before settleFolders has run, playerFile gives
// "./log.txt".
void logLine(const std::string& sjisText) {
    if (!logEnabled) return;
    std::string text = sjisToUtf8(sjisText);
    // "abc" and "abc\n" both give one line; an empty text gives a blank one.
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    if (std::FILE* file = std::fopen(diskPath(playerFile("log.txt")).c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    if (logToStderr) std::fputs(text.c_str(), stderr);
}

void setLogEnabled(bool on) { logEnabled = on; }
void setLogToStderr(bool on) { logToStderr = on; }

// Files already in the list stay there when dropping is switched off; only clearDroppedFiles
// removes them.
void setDropAccept(bool accept) {
    dropAccept = accept;
    SDL_EventState(SDL_DROPFILE, accept ? SDL_ENABLE : SDL_DISABLE);
}

bool dropAccepted() { return dropAccept; }

std::string lastDroppedFile() { return droppedFiles.empty() ? std::string() : droppedFiles.back(); }

void clearDroppedFiles() { droppedFiles.clear(); }

// The flag is checked again here, so a drop delivered after switching off is ignored.
void internal::pushDroppedFile(const std::string& utf8Path) {
    if (dropAccept) droppedFiles.push_back(utf8ToSjis(utf8Path));
}

}  // namespace platform
