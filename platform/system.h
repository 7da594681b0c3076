// Process-level services: the data and player folders, message boxes, the
// log, dropped files and the start-up medium check.
#pragma once
#include <string>

namespace platform {

// An environment variable as set (UTF-8 or whatever the shell holds); empty
// when it is unset.
std::string environmentValue(const char* name);

// Folder of the running executable (UTF-8, no trailing slash); empty on failure.
std::string programFolder();
// Makes the folder the working directory. False on failure.
bool enterFolder(const std::string& utf8Folder);

// --- Where the game reads and where it writes (system_folders.cpp) ---
//
// The shipped content is read from the data folder, which start-up makes the
// working directory, so content paths stay relative ("./img/...").
// The player's own files (config.ini, global.dat, the score backups,
// replay/, screenshots, log.txt) are written only into the player folder.

struct FolderFacts {
    std::string programFolder;  // where the binary lies (UTF-8)
    std::string dataOption;     // --data DIR; empty when not given
    std::string xdgDataHome;    // $XDG_DATA_HOME, as set (may be empty)
    std::string home;           // the user's home folder
};
// The facts of this run: the binary's folder, the environment, the home folder.
FolderFacts factsOfThisRun(const std::string& dataOption);

struct FolderPlan {
    std::string dataFolder;         // UTF-8, absolute
    std::string playerFolder;       // UTF-8, absolute; empty when no home folder can be found
    bool playerBesideData = false;  // a self-contained game folder keeps the player's files
};
// How the plan looks at the disk (tests stand in for a read-only folder,
// which root cannot make). Null members look at the real disk.
struct FolderLook {
    bool (*holdsGameData)(const std::string& utf8Folder) = nullptr;
    bool (*writable)(const std::string& utf8Folder) = nullptr;
};
// Where an installed binary finds its data, relative to its own folder
// ("../share/kesmaru" for the usual layout).
std::string dataFolderFromBinary();
// Decides both folders from the facts and a look at the disk.
FolderPlan planFolders(const FolderFacts& facts, const FolderLook& look = {});

enum class PlayerFolderState { Ready, Unwritable };
// Makes the plan current: enters the data folder (false when it cannot) and
// creates the player folder with its replay/ when they are missing.
bool settleFolders(const FolderPlan& plan, PlayerFolderState& state);
// Back to the state before any plan: both folders are the working directory.
void forgetFolders();

// The data folder (UTF-8); "." until start-up has settled it.
std::string dataFolder();
// The player folder as a game path (Shift-JIS): "." while the player's files
// stay beside the data (the working directory), else the absolute folder.
// Every file path built on it reaches the exact folder on disk, even when
// its name has characters Shift-JIS cannot hold.
std::string playerFolder();
// A player's file: playerFolder() + "/" + name ("./config.ini").
std::string playerFile(const std::string& sjisName);
// Working directory as Shift-JIS (the game compares it with replay paths).
std::string currentFolderSjis();

enum class MediumKind { Unknown, Fixed, OpticalDisc };
// What the folder lives on: an ISO 9660 or UDF mount counts as an optical disc.
MediumKind mediumOf(const std::string& utf8Folder);

// A modal box with OK (stderr in headless mode). Texts are Shift-JIS.
void messageBox(const std::string& sjisCaption, const std::string& sjisText);
// A yes/no question; headless answers yes.
bool askYesNo(const std::string& sjisCaption, const std::string& sjisText);

// The log: Shift-JIS lines appended to log.txt in the player folder (and stderr
// when verbose). Can be switched off, as the music loader does around an
// expected failure.
void logLine(const std::string& sjisText);
void setLogEnabled(bool on);
void setLogToStderr(bool on);

// Standard error is a terminal a person watches (progress lines go there only then).
bool stderrIsTerminal();
// From now on Ctrl+C (SIGINT) and SIGTERM no longer end the program at once:
// they are noted, so a long job (the video export) can stop and clean up.
void catchInterrupts();
bool interruptRequested();

// Files dropped on the window.
void setDropAccept(bool accept);
bool dropAccepted();
// The last file dropped since the list was cleared (Shift-JIS); empty when none.
std::string lastDroppedFile();
void clearDroppedFiles();

// In a web page, tells the page which screen (game mode) this pass runs and how
// many passes came before it, as Module.kesmaruMode and Module.kesmaruPasses:
// the page's checks and benchmarks follow the game by them, not by the clock.
// Does nothing outside a browser.
void showPassToPage(int mode, long long pass);

}  // namespace platform
