// The browser side of the platform layer: yielding to the page between
// passes, telling the page when the player's files must be stored and which
// screen the game is on.
#include "platform/browser.h"
#include "platform/system.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::internal {

#ifdef __EMSCRIPTEN__

bool inBrowser() { return true; }

namespace {
double lastYieldMs = 0;
// About three frames: a late pass now and then still shows, a slow machine
// still gets its keys.
constexpr double kStarvedAfterMs = 50;
}  // namespace

void yieldToBrowser(int ms) {
    emscripten_sleep(unsigned(ms > 0 ? ms : 0));
    lastYieldMs = emscripten_get_now();
}

void yieldIfStarved() {
    if (emscripten_get_now() - lastYieldMs > kStarvedAfterMs) yieldToBrowser(0);
}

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
void yieldIfStarved() {}
void playerFilesChanged() {}
const char* browserProgramFolder() { return ""; }

#endif

}  // namespace platform::internal

namespace platform {

void showPassToPage([[maybe_unused]] int mode, [[maybe_unused]] long long pass) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.kesmaruMode = $0; Module.kesmaruPasses = $1; }, mode, double(pass));
#endif
}

}  // namespace platform
