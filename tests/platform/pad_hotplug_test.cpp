// A pad comes and goes while the game runs: it is plugged in on the options
// screen and its buttons are assigned there, it is unplugged, plugged in
// again during stage play, where it walks, sweeps, pauses and resumes with
// the assigned buttons, unplugged while a direction is held and plugged in
// once more. Input follows the pad every time, nothing crashes.
#include "pad_session.h"

#include <ostream>

#include <array>
#include <cstring>

#include "app/config.h"
#include "objects/player.h"
#include "platform/input.h"

namespace {

using pad_test::VirtualPad;

// Which virtual buttons are pressed on the options screen, and the game's
// button numbers they must become. A plain joystick's button n is the game's
// button n. A pad SDL knows as a game controller is read through its mapping
// and numbered by position (south 0, east 1, Start 2, west 3, north 4, ...
// Back 9), so its virtual north, Start and Back buttons are the game's
// buttons 4, 2 and 9.
struct PadCase {
    const char* name;
    pad_test::PadIdentity identity;
    int decideButton, bombButton, pauseButton;  // virtual buttons
    std::array<std::int8_t, 3> gameNumbers;     // decide, bomb, pause as the game stores them
};

// gtest names a case by its name, not by its bytes.
void PrintTo(const PadCase& c, std::ostream* out) { *out << c.name; }

const PadCase kPads[] = {
    {"joystick", {SDL_JOYSTICK_TYPE_UNKNOWN, 0, 0, "test pad"}, 3, 5, 4, {3, 5, 4}},
    {"controller", {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 0, "test pad"}, pad_test::mapped::North,
     pad_test::mapped::Start, pad_test::mapped::Back, {4, 2, 9}},
};
constexpr int kOldDecideButton = 0;  // the default decide button, reassigned away

class HotplugSession : public pad_test::Session {
public:
    explicit HotplugSession(const PadCase& pad) : pad_(pad), device_(pad.identity) { buildSteps(); }

private:
    void buildSteps();
    void assignButtonsOnTheOptionsScreen();
    void walkSweepAndPause();
    void unplugWhileWalkingAndPlugAgain();
    void padTap(int button, const std::string& what) { Session::padTap(device_, button, what); }

    const PadCase& pad_;
    VirtualPad device_;
    double mark_ = 0;  // the player's x when a walk began
};

void HotplugSession::buildSteps() {
    openTheOptions();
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

void HotplugSession::assignButtonsOnTheOptionsScreen() {
    plug(device_, "plug the pad in on the options screen");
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

void HotplugSession::walkSweepAndPause() {
    plug(device_, "plug the pad in during play");
    add("walk right with the stick", [this] {
        mark_ = player->m_x;
        device_.axis(0, 32767);
    }, nullptr, 20);
    add("she walked right", [this] {
        check((raw() & BtnRight) != 0, "the stick does not reach the game");
        check(player->m_x > mark_ + 10, "Tomeri did not walk right");
        device_.axis(0, 0);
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
        [] { return pad_test::inMode(GameMode::Pause); }, 2);
    add("release it", [this] { device_.button(pad_.pauseButton, false); }, nullptr, 4);
    add("resume with the assigned bomb button", [this] { device_.button(pad_.bombButton, true); },
        [] { return pad_test::inMode(GameMode::StagePlay); }, 2);
    add("release it", [this] { device_.button(pad_.bombButton, false); }, nullptr, 4);
}

void HotplugSession::unplugWhileWalkingAndPlugAgain() {
    add("walk right again", [this] { device_.axis(0, 32767); }, nullptr, 10);
    add("unplug the pad while walking", [this] { device_.unplug(); }, nullptr, 4);
    add("the walk stops", [this] {
        check((raw() & BtnRight) == 0, "an unplugged pad keeps walking");
        mark_ = player->m_x;
    }, nullptr, 1);
    add("she stands", [this] { check(player->m_x == mark_, "Tomeri walks on without a pad"); }, nullptr, 10);
    plug(device_, "plug the pad in again");
    add("walk left", [this] { device_.axis(0, -32767); }, nullptr, 20);
    add("she walked left", [this] {
        check((raw() & BtnLeft) != 0, "the pad plugged in again does not reach the game");
        check(player->m_x < mark_ - 10, "Tomeri did not walk left");
        device_.axis(0, 0);
        device_.button(pad_.decideButton, true);
    }, nullptr, 1);
    add("the assigned decide button still sweeps", [this] {
        check((raw() & BtnDecide) != 0, "the assignment is lost after plugging in again");
        device_.button(pad_.decideButton, false);
    }, nullptr, 4);
    add("unplug at the end", [this] { device_.unplug(); }, nullptr, 4);
}

class PadHotplug : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadHotplug, InputFollowsThePadAcrossPlugsAndAssignments) {
    frontend_test::GameFolder folder({"img", "wav", "font"});
    pad_test::writeOpenGround(folder);
    pad_test::runInChild([&] { return HotplugSession(GetParam()).run(folder.path()); });
}

INSTANTIATE_TEST_SUITE_P(Pads, PadHotplug, ::testing::ValuesIn(kPads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
