// Process-level services: the game folder, message boxes, the log, dropped
// files and the start-up medium check.
#pragma once
#include <string>

namespace platform {

// Folder of the running executable (UTF-8, no trailing slash); empty on failure.
std::string programFolder();
// Makes the folder the working directory. False on failure.
bool enterFolder(const std::string& utf8Folder);
// Working directory as Shift-JIS (the game compares it with replay paths).
std::string currentFolderSjis();

enum class MediumKind { Unknown, Fixed, OpticalDisc };
// What the folder lives on: an ISO 9660 or UDF mount counts as an optical disc.
MediumKind mediumOf(const std::string& utf8Folder);

// A modal box with OK (stderr in headless mode). Texts are Shift-JIS.
void messageBox(const std::string& sjisCaption, const std::string& sjisText);
// A yes/no question; headless answers yes.
bool askYesNo(const std::string& sjisCaption, const std::string& sjisText);

// The log: Shift-JIS lines appended to log.txt in the game folder (and stderr
// when verbose). Can be switched off, as the music loader does around an
// expected failure.
void logLine(const std::string& sjisText);
void setLogEnabled(bool on);
void setLogToStderr(bool on);

// Files dropped on the window.
void setDropAccept(bool accept);
bool dropAccepted();
// The last file dropped since the list was cleared (Shift-JIS); empty when none.
std::string lastDroppedFile();
void clearDroppedFiles();

}  // namespace platform
