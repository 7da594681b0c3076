// A pad comes and goes while the game runs. The game runs in a child process
// with a window on SDL's dummy video driver, so the real event pump and the
// platform's pad code see SDL's virtual joysticks: the pad is plugged in on
// the options screen and its buttons are assigned there, it is unplugged,
// plugged in again during stage play, where it walks, sweeps, pauses and
// resumes with the assigned buttons, unplugged while a direction is held and
// plugged in once more. Input follows the pad every time, nothing crashes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>

#include "app/command_line.h"
#include "app/config.h"
#include "app/game.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "frontend/frontend_game_folder.h"
#include "objects/player.h"
#include "platform/input.h"

namespace {

namespace fs = std::filesystem;

// Which virtual buttons are pressed on the options screen, and the game's
// button numbers they must become. A plain joystick's button n is the game's
// button n. A pad SDL knows as a game controller is read through its mapping
// (A, B, X, Y, shoulders, Back, Start, sticks, in the game's order), so its
// virtual Back and Start buttons are the game's buttons 6 and 7; its Guide
// button has no number in the game and is not used here.
struct PadCase {
    const char* name;
    SDL_JoystickType type;
    int decideButton, bombButton, pauseButton;  // virtual buttons
    std::array<std::int8_t, 3> gameNumbers;     // decide, bomb, pause as the game stores them
};

void PrintTo(const PadCase& c, std::ostream* out) { *out << c.name; }

const PadCase kPads[] = {
    {"joystick", SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 4, {3, 5, 4}},
    {"controller", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 6, 4, {3, 7, 6}},
};
constexpr int kOldDecideButton = 0;  // the default decide button, reassigned away

// One virtual pad, plugged in and unplugged as often as the test likes.
class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type) : type_(type) {}
    bool plug() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = Uint16(type_);
        description.naxes = 2;
        description.nbuttons = 8;
        description.nhats = 1;
        description.name = "test pad";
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
    void stickX(int value) {
        if (handle_) SDL_JoystickSetVirtualAxis(handle_, 0, Sint16(value));
    }

private:
    SDL_JoystickType type_;
    SDL_Joystick* handle_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

// A step of the session: something done once, then a wait of at least
// `settle` passes until `done` holds (an input takes two passes to reach the
// game: the event pump of the next pass, then that pass's input update).
struct Step {
    std::string what;
    std::function<void()> act;
    std::function<bool()> done;
    int settle = 3;
};

constexpr int kStepTimeout = 600;

bool inMode(GameMode mode) { return game->mode == int(mode); }

void pushKey(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

// The whole session, run in the child. Returns what went wrong, one line each.
class PadSession {
public:
    explicit PadSession(const PadCase& pad) : pad_(pad), device_(pad.type) { buildSteps(); }

    std::string run(const fs::path& folder) {
        CommandLine options;
        options.dataDir = folder.string();
        options.headless = false;  // a window on the dummy driver: the event pump runs
        const int status = RunGameSteered(options, [this](long long pass) { return drive(pass); });
        if (status != 0) fail("the game stopped with a fatal error");
        if (next_ < steps_.size()) fail("the session stopped at: " + steps_[next_].what);
        return failures_;
    }

private:
    void fail(const std::string& text) { failures_ += text + "\n"; }
    void check(bool holds, const std::string& text) {
        if (!holds) fail(text);
    }
    std::uint32_t raw() const { return input->rawHeld(); }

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

    void add(std::string what, std::function<void()> act, std::function<bool()> done = nullptr, int settle = 3) {
        steps_.push_back({std::move(what), std::move(act), std::move(done), settle});
    }
    void tapKey(SDL_Scancode key, const std::string& what) {
        add(what, [key] { pushKey(key, true); }, nullptr, 1);
        add(what + " (released)", [key] { pushKey(key, false); }, nullptr, 3);
    }
    void waitFor(GameMode mode, const std::string& what) { add(what, nullptr, [mode] { return inMode(mode); }, 1); }
    void padTap(int button, const std::string& what) {
        add(what, [this, button] { device_.button(button, true); }, nullptr, 3);
        add(what + " (released)", [this, button] { device_.button(button, false); }, nullptr, 3);
    }
    void plug(const std::string& what) {
        add(what, [this, what] { check(device_.plug(), "SDL refused the virtual pad: " + what); }, nullptr, 6);
    }

    void buildSteps();
    void assignButtonsOnTheOptionsScreen();
    void walkSweepAndPause();
    void unplugWhileWalkingAndPlugAgain();

    const PadCase& pad_;
    VirtualPad device_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool started_ = false;
    long long stepStart_ = 0;
    double mark_ = 0;  // the player's x when a walk began
    std::string failures_;
};

void PadSession::buildSteps() {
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
    assignButtonsOnTheOptionsScreen();
    tapKey(SDL_SCANCODE_DOWN, "title cursor from OPTION to EXIT");
    tapKey(SDL_SCANCODE_DOWN, "title cursor to START");
    tapKey(SDL_SCANCODE_Z, "START");
    waitFor(GameMode::DifficultySelect, "the difficulty menu");
    tapKey(SDL_SCANCODE_Z, "the remembered difficulty");
    waitFor(GameMode::StagePlay, "stage play");
    walkSweepAndPause();
    unplugWhileWalkingAndPlugAgain();
}

void PadSession::assignButtonsOnTheOptionsScreen() {
    plug("plug the pad in on the options screen");
    tapKey(SDL_SCANCODE_DOWN, "to the effects volume");
    tapKey(SDL_SCANCODE_DOWN, "to the decide button line");
    padTap(pad_.decideButton, "press the new decide button");
    tapKey(SDL_SCANCODE_DOWN, "to the bomb button line");
    padTap(pad_.bombButton, "press the new bomb button");
    tapKey(SDL_SCANCODE_DOWN, "to the pause button line");
    padTap(pad_.pauseButton, "press the new pause button");
    tapKey(SDL_SCANCODE_DOWN, "to the language line");
    tapKey(SDL_SCANCODE_DOWN, "past the hit-mark line");
    tapKey(SDL_SCANCODE_DOWN, "to Exit");
    tapKey(SDL_SCANCODE_Z, "leave the options");
    waitFor(GameMode::Title, "back on the title");
    add("the assignment is kept and written", [this] {
        check(config.padButtons == pad_.gameNumbers, "the options screen did not assign the pressed buttons");
        const std::string written = testsupport::readFile(kConfigFileName);
        check(written.size() == sizeof(Config) && std::memcmp(written.data() + 11, pad_.gameNumbers.data(), 3) == 0,
              "config.ini does not hold the assigned buttons");
    });
    add("unplug the pad", [this] { device_.unplug(); }, nullptr, 6);
    add("no pad, no pad bits", [this] { check(platform::joypadState() == 0, "an unplugged pad still reports bits"); });
}

void PadSession::walkSweepAndPause() {
    plug("plug the pad in during play");
    add("walk right with the stick", [this] {
        mark_ = player->m_x;
        device_.stickX(32767);
    }, nullptr, 20);
    add("she walked right", [this] {
        check((raw() & BtnRight) != 0, "the stick does not reach the game");
        check(player->m_x > mark_ + 10, "Tomeri did not walk right");
        device_.stickX(0);
    });
    add("hold the assigned decide button", [this] { device_.button(pad_.decideButton, true); }, nullptr, 4);
    add("she sweeps", [this] {
        check((raw() & BtnDecide) != 0 && (input->held() & BtnDecide) != 0, "the assigned decide button does nothing");
        check(player->m_playerState == PlayerSweeping, "Tomeri does not sweep");
        device_.button(pad_.decideButton, false);
    });
    add("hold the old decide button", [this] { device_.button(kOldDecideButton, true); }, nullptr, 4);
    add("the old button is free", [this] {
        check((raw() & (BtnDecide | BtnBomb | BtnPause)) == 0, "the reassigned default button still acts");
        device_.button(kOldDecideButton, false);
    });
    add("press the assigned pause button", [this] { device_.button(pad_.pauseButton, true); },
        [] { return inMode(GameMode::Pause); }, 2);
    add("release it", [this] { device_.button(pad_.pauseButton, false); }, nullptr, 4);
    add("resume with the assigned bomb button", [this] { device_.button(pad_.bombButton, true); },
        [] { return inMode(GameMode::StagePlay); }, 2);
    add("release it", [this] { device_.button(pad_.bombButton, false); }, nullptr, 4);
}

void PadSession::unplugWhileWalkingAndPlugAgain() {
    add("walk right again", [this] { device_.stickX(32767); }, nullptr, 10);
    add("unplug the pad while walking", [this] { device_.unplug(); }, nullptr, 4);
    add("the walk stops", [this] {
        check((raw() & BtnRight) == 0, "an unplugged pad keeps walking");
        mark_ = player->m_x;
    }, nullptr, 1);
    add("she stands", [this] { check(player->m_x == mark_, "Tomeri walks on without a pad"); }, nullptr, 10);
    plug("plug the pad in again");
    add("walk left", [this] { device_.stickX(-32767); }, nullptr, 20);
    add("she walked left", [this] {
        check((raw() & BtnLeft) != 0, "the pad plugged in again does not reach the game");
        check(player->m_x < mark_ - 10, "Tomeri did not walk left");
        device_.stickX(0);
        device_.button(pad_.decideButton, true);
    }, nullptr, 1);
    add("the assigned decide button still sweeps", [this] {
        check((raw() & BtnDecide) != 0, "the assignment is lost after plugging in again");
        device_.button(pad_.decideButton, false);
    }, nullptr, 4);
    add("unplug at the end", [this] { device_.unplug(); }, nullptr, 4);
}

// Open ground without enemies (nothing to lose a life to), no dialogs, a name remembered.
void writeGameFolder(const frontend_test::GameFolder& folder) {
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

class PadHotplug : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadHotplug, InputFollowsThePadAcrossPlugsAndAssignments) {
    frontend_test::GameFolder folder({"img", "wav", "font"});
    writeGameFolder(folder);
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
        PadSession session(GetParam());
        const std::string failures = session.run(folder.path());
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
    ASSERT_TRUE(WIFEXITED(status)) << "the game crashed (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << failures;
    EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(Pads, PadHotplug, ::testing::ValuesIn(kPads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
