// Hooks between the platform files themselves; nothing outside platform/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform::internal {

// input.cpp and pad.cpp: fed by the event pump in video.cpp.
void handleKeyEvent(int sdlScancode, bool down);
void handlePadAdded(int deviceIndex);
void handlePadRemoved(int instanceId);
// pad.cpp: reads every open pad once per event pump, after its events.
void readPads();
// pad.cpp: before the controller layer starts (its mapping hints).
void preparePadLayer();
void releaseAllKeys();
void closePads();

// system.cpp: fed by the event pump.
void pushDroppedFile(const std::string& utf8Path);

// system_folders.cpp, for diskPath: when the game path lies in the player
// folder, the folder's exact name on disk and the length of its game form.
bool playerDiskPath(const std::string& sjisPath, std::string& utf8Folder, std::size_t& prefixBytes);

// file.cpp: the one way platform/ opens a file to read (readFile, pictures,
// sounds, the font). A descriptor (-1 when refused) of a regular file of at
// most maxBytes; opened without blocking, so a FIFO is refused, never waited on.
int openRegularFile(const std::string& utf8Path, std::size_t maxBytes);
// The same as a stdio stream (nullptr when refused), for the Ogg streams.
std::FILE* openRegularStream(const std::string& utf8Path, std::size_t maxBytes);
// A whole regular file of at most maxBytes by its path on disk.
bool readRegularFile(const std::string& utf8Path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);
// Its first headBytes bytes at most (fewer when it is shorter).
bool readRegularFileHead(const std::string& utf8Path, std::size_t maxBytes, std::size_t headBytes,
                         std::vector<std::uint8_t>& bytes);

// video.cpp
bool headless();
// The window, or nullptr (headless, or not open yet).
SDL_Window* window();

}  // namespace platform::internal
