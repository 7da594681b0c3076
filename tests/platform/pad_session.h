// Sessions of the game with SDL's virtual pads. The game runs in a child
// process with a window on SDL's dummy video driver, so the real event pump
// and the platform's pad code see the virtual joysticks. A session is a list
// of steps: something done once, then a wait until a condition holds; the
// child reports every check that failed, one line each.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "frontend/frontend_game_folder.h"
#include "frontend/menu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"

namespace pad_test {

// The virtual buttons of a pad SDL maps by itself (a virtual joystick of the
// game-controller type): its button n is SDL's controller button n.
namespace mapped {
constexpr int South = 0, East = 1, West = 2, North = 3, Back = 4, Start = 6, LeftShoulder = 9, DpadDown = 12;
}

struct PadIdentity {
    SDL_JoystickType type;
    Uint16 vendor, product;
    const char* name;
};

// One virtual pad, plugged in and unplugged as often as the test likes.
class VirtualPad {
public:
    explicit VirtualPad(PadIdentity identity) : identity_(identity) {}
    bool plug() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = Uint16(identity_.type);
        description.naxes = 6;
        description.nbuttons = 16;
        description.nhats = 1;
        description.vendor_id = identity_.vendor;
        description.product_id = identity_.product;
        description.name = identity_.name;
        const int index = SDL_JoystickAttachVirtualEx(&description);
        handle_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        instance_ = handle_ ? SDL_JoystickInstanceID(handle_) : -1;
        return handle_ != nullptr;
    }
    void unplug() {
        if (handle_) SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    void button(int number, bool down) {
        if (handle_) SDL_JoystickSetVirtualButton(handle_, number, down ? 1 : 0);
    }
    void axis(int number, int value) {
        if (handle_) SDL_JoystickSetVirtualAxis(handle_, number, Sint16(value));
    }
    void hat(Uint8 value) {
        if (handle_) SDL_JoystickSetVirtualHat(handle_, 0, value);
    }
    // The GUID SDL gives this pad, as a mapping line starts. Asked of SDL
    // before the game starts it, as the mapping must be written by then.
    std::string guidBeforeStart() const {
        std::string text;
        if (SDL_Init(SDL_INIT_JOYSTICK) != 0) return text;
        VirtualPad probe(identity_);
        if (probe.plug()) {
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(probe.handle_), guid, sizeof guid);
            text = guid;
            probe.unplug();
        }
        SDL_Quit();
        return text;
    }

private:
    PadIdentity identity_;
    SDL_Joystick* handle_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

inline void pushKey(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

inline bool inMode(GameMode mode) { return game->mode == int(mode); }

// The options screen: the value column of a button line (0 decide, 1 bomb,
// 2 pause) and the cursor line that stands on it.
constexpr int kOptionsValueX = 250;
inline int optionsButtonLineY(int line) { return 80 + 40 * (2 + line); }

// The names the options screen shows in the value column of its button lines
// (0 decide, 1 bomb, 2 pause). The last pass left the options frame on the
// screen; the same backdrop with a name drawn over it, as the screen draws a
// line, must give the same pixels. Returns what differs, empty when all agree.
struct ShownName {
    int line;
    bool cursorOnLine;
    std::string name;
};
inline std::string optionsNameMismatches(const std::vector<ShownName>& names) {
    const std::vector<std::uint32_t> shown = platform::screen().pixels;  // before the checks draw over it
    std::string mismatches;
    for (const ShownName& expected : names) {
        const int top = optionsButtonLineY(expected.line), bottom = top + 40;
        game->drawMenuBackdrop();
        platform::drawString(kOptionsValueX, top, expected.name, frontend::lineColour(expected.cursorOnLine),
                             frontend::kDefaultFont);
        const platform::Surface& drawn = platform::screen();
        bool same = true;
        for (int y = top; y < bottom && same; ++y)
            for (int x = kOptionsValueX; x < drawn.width && same; ++x) {
                const std::size_t at = std::size_t(y * drawn.width + x);
                same = drawn.pixels[at] == shown[at];
            }
        if (!same)
            mismatches += std::string(mismatches.empty() ? "" : "; ") + "the options do not show \"" + expected.name +
                          "\" on button line " + std::to_string(expected.line);
    }
    return mismatches;
}

// A step: something done once, then a wait of at least `settle` passes until
// `done` holds (an input takes two passes to reach the game: the event pump
// of the next pass, then that pass's input update).
struct Step {
    std::string what;
    std::function<void()> act;
    std::function<bool()> done;
    int settle = 3;
};

class Session {
public:
    virtual ~Session() = default;

    // Runs the game in this (child) process. Returns what went wrong, one line each.
    std::string run(const std::filesystem::path& folder) {
        CommandLine options;
        options.dataDir = folder.string();
        options.headless = false;  // a window on the dummy driver: the event pump runs
        options.language = "ja";   // the labels the name checks look past, whatever the locale
        const int status = RunGameSteered(options, [this](long long pass) { return drive(pass); });
        if (status != 0) fail("the game stopped with a fatal error");
        if (next_ < steps_.size()) fail("the session stopped at: " + steps_[next_].what);
        return failures_;
    }

protected:
    void fail(const std::string& text) { failures_ += text + "\n"; }
    void check(bool holds, const std::string& text) {
        if (!holds) fail(text);
    }
    std::uint32_t raw() const { return input->rawHeld(); }

    void add(std::string what, std::function<void()> act, std::function<bool()> done = nullptr, int settle = 3) {
        steps_.push_back({std::move(what), std::move(act), std::move(done), settle});
    }
    void tapKey(SDL_Scancode key, const std::string& what) {
        add(what, [key] { pushKey(key, true); }, nullptr, 1);
        add(what + " (released)", [key] { pushKey(key, false); }, nullptr, 3);
    }
    void waitFor(GameMode mode, const std::string& what) { add(what, nullptr, [mode] { return inMode(mode); }, 1); }
    void padTap(VirtualPad& pad, int button, const std::string& what) {
        add(what, [&pad, button] { pad.button(button, true); }, nullptr, 3);
        add(what + " (released)", [&pad, button] { pad.button(button, false); }, nullptr, 3);
    }
    void plug(VirtualPad& pad, const std::string& what) {
        add(what, [this, &pad, what] { check(pad.plug(), "SDL refused the virtual pad: " + what); }, nullptr, 6);
    }
    // Holds the button for a few passes, checks the game bits it gives, lets go.
    void expectButtonBits(VirtualPad& pad, int button, std::uint32_t bits, const std::string& what) {
        add("hold " + what, [&pad, button] { pad.button(button, true); }, nullptr, 3);
        add(what + " reaches the game", [this, &pad, button, bits, what] {
            check((raw() & 0x7F) == bits, what + " gives the game bits " + std::to_string(raw() & 0x7F) +
                                              ", not " + std::to_string(bits));
            pad.button(button, false);
        }, nullptr, 3);
    }
    // From the first options line down the three button lines, holding on each
    // the pad button that config.ini gives it there (on its own line a button
    // already assigned there changes nothing, so each shows what it gives the game).
    struct ButtonLineHolds {
        int decide, bomb, pause;                  // the pad buttons to hold
        std::string decideName, bombName, pauseName;  // what they are, for the messages
    };
    void holdOnTheButtonLines(VirtualPad& pad, const ButtonLineHolds& holds) {
        tapKey(SDL_SCANCODE_DOWN, "to the effects volume");
        tapKey(SDL_SCANCODE_DOWN, "to the decide button line");
        expectButtonBits(pad, holds.decide, BtnDecide, holds.decideName);
        tapKey(SDL_SCANCODE_DOWN, "to the bomb button line");
        expectButtonBits(pad, holds.bomb, BtnBomb, holds.bombName);
        tapKey(SDL_SCANCODE_DOWN, "to the pause button line");
        expectButtonBits(pad, holds.pause, BtnPause, holds.pauseName);
    }
    // From the opening to the options screen with the keyboard.
    void openTheOptions() {
        add("start-up", nullptr, nullptr, 2);
        tapKey(SDL_SCANCODE_Z, "skip the opening");
        waitFor(GameMode::Title, "the title");
        // The title keeps its cursor within the program, wherever an earlier test left
        // it: a step off EXIT (where Cancel would end the program), Cancel to EXIT, up to OPTION.
        tapKey(SDL_SCANCODE_DOWN, "title cursor off EXIT");
        tapKey(SDL_SCANCODE_X, "title cursor to EXIT");
        tapKey(SDL_SCANCODE_UP, "title cursor to OPTION");
        tapKey(SDL_SCANCODE_Z, "open the options");
        waitFor(GameMode::Options, "the options screen");
    }

private:
    bool drive(long long pass) {
        if (next_ >= steps_.size()) return false;
        Step& step = steps_[next_];
        if (!started_) {
            if (step.act) step.act();
            started_ = true;
            stepStart_ = pass;
        }
        const long long waited = pass - stepStart_;
        if (waited >= step.settle && (!step.done || step.done())) {
            ++next_;
            started_ = false;
        } else if (waited > kStepTimeout) {
            fail("timed out: " + step.what);
            return false;
        }
        return !game->fatalErrorRaised;
    }

    static constexpr int kStepTimeout = 600;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool started_ = false;
    long long stepStart_ = 0;
    std::string failures_;
};

// Runs the session in a child process on the dummy drivers (the child sets
// them up before the session starts SDL) and fails the test with its report.
inline void runInChild(const std::function<std::string()>& session) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy display never gives the window the focus, and SDL drops
        // the pad input of a window without it.
        ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        platform::clearInputScript();
        const std::string failures = session();
        if (!failures.empty() && ::write(report[1], failures.data(), failures.size()) < 0) ::_exit(3);
        ::_exit(failures.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, std::size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the game crashed (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << failures;
    EXPECT_EQ(failures, "");
}

// Open ground without enemies (nothing to lose a life to), no dialogs, a name remembered.
inline void writeOpenGround(const frontend_test::GameFolder& folder) {
    std::string stage = {2, 4, 'p', 'a', 'd', 's', 10};
    stage += "stage1.png";
    stage += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) stage += char(column == 0 || column == 29 || row == 29 ? 1 : 0);
    stage += char(24);
    stage += char(30);
    folder.writeFile("stage/00.dat", stage);
    folder.writeFile("stage/text.txt", "");
    folder.writeConfig(1);
}

}  // namespace pad_test
