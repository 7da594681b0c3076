// Hooks between the platform files themselves; nothing outside platform/ includes this.
#pragma once
#include <string>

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

// video.cpp
bool headless();
// The window, or nullptr (headless, or not open yet).
SDL_Window* window();

}  // namespace platform::internal
