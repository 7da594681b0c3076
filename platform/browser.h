// What the platform layer does differently inside a web page. Nothing outside
// platform/ includes this; on Linux every operation here does nothing.
#pragma once

namespace platform::internal {

// True in the browser build.
bool inBrowser();
// Gives the page's thread to the browser for about this many milliseconds (0:
// one turn of its event loop), then carries on where it left off. The browser
// paints, delivers keys and plays sound only while the game yields.
void yieldToBrowser(int ms);
// Gives the browser a turn when it has had none for a few frames (passes that
// run late never wait, and a page that never yields freezes).
void yieldIfStarved();
// The player's files changed on the page's file system: the page copies them
// to IndexedDB (in one transaction, so a closed tab keeps the old or the new copy).
void playerFilesChanged();
// Where the module's binary lies on the page's file system; its content lies
// beside it as an installed game's does.
const char* browserProgramFolder();

}  // namespace platform::internal
