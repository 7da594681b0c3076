// The browser side of the platform layer: yielding to the page between
// passes, telling the page when the player's files must be stored and which
// screen the game is on, handing it downloads and the game's state.
#include "platform/browser.h"

#include "platform/page.h"
#include "platform/text.h"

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

#ifdef __EMSCRIPTEN__

namespace {
PageStateReport pageStateReport = nullptr;
std::string lastPageState;  // kept until the page asks again: it reads it as a C string
}  // namespace

bool canOfferDownloads() { return true; }

// kesmaru_page.js defines Module.offerDownload(name, bytes): it saves the
// bytes (a copy) through the browser's own download.
bool offerDownload(const std::string& sjisName, const std::vector<std::uint8_t>& bytes) {
    const std::string name = sjisToUtf8(sjisName);
    return EM_ASM_INT({
        if (!Module.offerDownload) return 0;
        return Module.offerDownload(UTF8ToString($0), HEAPU8.slice($1, $1 + $2)) ? 1 : 0;
    }, name.c_str(), bytes.data(), int(bytes.size())) != 0;
}

void letPageReadState(PageStateReport report) {
    pageStateReport = report;
    EM_ASM({
        Module.gameState = () => {
            const text = _kesmaru_page_state();
            return text ? JSON.parse(UTF8ToString(text)) : null;
        };
    });
}

void showPassToPage(int mode, long long pass) {
    EM_ASM({ Module.kesmaruMode = $0; Module.kesmaruPasses = $1; }, mode, double(pass));
}

#else

bool canOfferDownloads() { return false; }
bool offerDownload(const std::string&, const std::vector<std::uint8_t>&) { return false; }
void letPageReadState(PageStateReport) {}
void showPassToPage(int, long long) {}

#endif

}  // namespace platform

#ifdef __EMSCRIPTEN__
// Called by Module.gameState between two passes (the game waits then, so the
// state is whole); null before the game has said how to report it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kesmaru_page_state() {
    if (!platform::pageStateReport) return nullptr;
    platform::lastPageState = platform::pageStateReport();
    return platform::lastPageState.c_str();
}
#endif
