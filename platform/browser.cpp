// The browser side of the platform layer: yielding to the page between
// passes and telling the page when the player's files must be stored.
#include "platform/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::internal {

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

void yieldToBrowser(int ms) { emscripten_sleep(unsigned(ms > 0 ? ms : 0)); }

// kesmaru_page.js defines Module.storePlayerFiles; a page without it keeps the
// files only until it is closed.
void playerFilesChanged() {
    EM_ASM({
        if (Module.storePlayerFiles) Module.storePlayerFiles();
    });
}

const char* browserProgramFolder() { return "/kesmaru/bin"; }

#else

bool inBrowser() { return false; }
void yieldToBrowser(int) {}
void playerFilesChanged() {}
const char* browserProgramFolder() { return ""; }

#endif

}  // namespace platform::internal
