// The window and the presentation of the finished framebuffer. Headless mode
// has no window: presenting does nothing and the message pump never ends the game.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct VideoOptions {
    bool headless = false;
    bool windowed = true;
    bool vsync = true;          // pace by the display; false when the game waits on the timer
    bool runInBackground = true;
    std::string captionSjis;
};

// False when the window cannot be created (the game then ends silently).
bool openVideo(const VideoOptions& options);
void closeVideo();
bool isHeadless();

// Switches between a window and full screen (desktop resolution, picture
// scaled keeping its aspect). The framebuffer is untouched.
void setWindowed(bool windowed);
void setVsync(bool on);

// Shows the framebuffer.
void present();

// Processes window, keyboard, pad and drop events. Returns true when the
// program must end (window closed, or after a fatal error destroyed it).
bool pumpMessages();
// After a fatal error: the next pump reports the end.
void requestQuit();

// Window icons (PNG paths, Shift-JIS, every size the game has); the window
// gets the one that suits the desktop best. Missing files are ignored.
void setWindowIcons(const std::vector<std::string>& sjisPaths);
// Which of the icon widths that is (-1 when none is usable; 0 is a missing file).
int bestWindowIcon(const std::vector<int>& widths);

}  // namespace platform
