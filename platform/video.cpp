// The window: an SDL window and renderer that show the software framebuffer,
// scaled to the window keeping its 4:3 aspect, and the event pump.
#include "platform/video.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/draw.h"
#include "platform/file.h"
#include "platform/browser.h"
#include "platform/internal.h"
#include "platform/media_header.h"
#include "platform/text.h"

namespace platform {
namespace {

struct VideoState {
    VideoOptions options;
    bool open = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool quit = false;  // sticky: once the window is closed every pump says so
};
VideoState video;

Uint32 windowFlags(bool windowed) {
    // A page's canvas keeps its 640 x 480 pixels; the page's style scales it,
    // and the page alone goes full screen (a browser allows it only in answer
    // to a key or a click, which the page hears first).
    if (internal::inBrowser()) return 0u;
    return SDL_WINDOW_RESIZABLE | (windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

bool createRenderer() {
    const Uint32 vsync = video.options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // A page shows the finished framebuffer on a 2-D canvas as it is (the page
    // scales it); a GPU path would only copy it once more.
    if (internal::inBrowser())
        video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
    else
        video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!video.renderer) video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
    if (!video.renderer) return false;
    SDL_RenderSetLogicalSize(video.renderer, kScreenWidth, kScreenHeight);
    video.texture = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
    return video.texture != nullptr;
}

void handleWindowEvent(const SDL_WindowEvent& event);

// One event: the quit flag, keys, pads and dropped files.
void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        video.quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        internal::handleKeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_JOYDEVICEADDED:
        internal::handlePadAdded(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        internal::handlePadRemoved(event.jdevice.which);
        break;
    case SDL_DROPFILE:
        if (event.drop.file) {
            internal::pushDroppedFile(event.drop.file);
            SDL_free(event.drop.file);
        }
        break;
    default:
        break;
    }
}

// Without run-in-background the game stops while another window has the focus:
// wait here, still serving events, until it comes back or the window closes.
void sleepUntilFocused() {
    internal::releaseAllKeys();
    SDL_Event event;
    while (!video.quit && SDL_WaitEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) video.quit = true;
        else if (event.type != SDL_WINDOWEVENT) handleEvent(event);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        video.quit = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        internal::releaseAllKeys();
        if (!video.options.runInBackground) sleepUntilFocused();
        break;
    default:
        break;
    }
}

}  // namespace

bool internal::headless() { return video.options.headless; }
SDL_Window* internal::window() { return video.window; }

bool openVideo(const VideoOptions& options) {
    closeVideo();
    video.options = options;
    video.quit = false;
    if (options.headless) {
        video.open = true;
        return true;
    }
    internal::preparePadLayer();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return false;
    const std::string caption = sjisToUtf8(options.captionSjis);
    video.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                    kScreenHeight, windowFlags(options.windowed));
    if (!video.window || !createRenderer()) {
        closeVideo();
        return false;
    }
    video.open = true;
    return true;
}

void closeVideo() {
    internal::closePads();
    if (video.texture) SDL_DestroyTexture(video.texture);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    if (video.window) SDL_DestroyWindow(video.window);
    video.texture = nullptr;
    video.renderer = nullptr;
    video.window = nullptr;
    if (video.open && !video.options.headless)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    video.open = false;
}

bool isHeadless() { return video.options.headless; }

void setWindowed(bool windowed) {
    video.options.windowed = windowed;
    if (!video.window || internal::inBrowser()) return;
    SDL_SetWindowFullscreen(video.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (windowed) SDL_SetWindowSize(video.window, kScreenWidth, kScreenHeight);
}

void setVsync(bool on) {
    video.options.vsync = on;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    if (video.renderer) SDL_RenderSetVSync(video.renderer, on ? 1 : 0);
#endif
}

void present() {
    if (!video.renderer) return;
    const Surface& frame = screen();
    SDL_UpdateTexture(video.texture, nullptr, frame.pixels.data(), frame.width * int(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(video.renderer);
    SDL_RenderCopy(video.renderer, video.texture, nullptr, nullptr);
    SDL_RenderPresent(video.renderer);
    // In a page the picture appears only once the browser gets its turn; the
    // frame wait gives it, but a late pass waits for nothing.
    internal::yieldIfStarved();
}

bool pumpMessages() {
    if (video.window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        internal::readPads();
    }
    return video.quit;
}

void requestQuit() { video.quit = true; }

// The window takes one picture, and the desktop scales it to its title bar,
// task bar and switcher. 48 pixels serve them all: the switcher shows it as
// drawn and a 16-pixel title bar gets an exact 3:1 reduction, where a larger
// picture would lose the broom's lines. The installed desktop entry hands
// the desktop the drawn 16-pixel icon too, wherever it uses its icon theme.
int bestWindowIcon(const std::vector<int>& widths) {
    constexpr int kBestWidth = 48;
    // The smallest that reaches the best width, else the largest there is.
    const auto better = [](int width, int than) {
        if ((width >= kBestWidth) != (than >= kBestWidth)) return width >= kBestWidth;
        return width >= kBestWidth ? width < than : width > than;
    };
    int best = -1;
    for (int i = 0; i < int(widths.size()); ++i)
        if (widths[i] > 0 && (best < 0 || better(widths[i], widths[best]))) best = i;
    return best;
}

void setWindowIcons(const std::vector<std::string>& sjisPaths) {
    if (!video.window) return;
    std::vector<SDL_Surface*> icons;
    std::vector<int> widths;
    for (const std::string& path : sjisPaths) {
        // Read as every picture is: a regular file within bounds, or no icon.
        std::vector<std::uint8_t> bytes;
        SDL_Surface* icon = nullptr;
        if (internal::readRegularFile(diskPath(path), media::kPictureFileLimit, bytes) && media::readPictureHeader(bytes))
            icon = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        icons.push_back(icon);
        widths.push_back(icon ? icon->w : 0);
    }
    const int best = bestWindowIcon(widths);
    if (best >= 0) SDL_SetWindowIcon(video.window, icons[best]);
    for (SDL_Surface* icon : icons)
        if (icon) SDL_FreeSurface(icon);
}

}  // namespace platform
