// Two pads at once, a joystick SDL does not know and a PlayStation pad it
// does: the one pressed last drives, the other's held buttons count for
// nothing meanwhile, and the options name the buttons of the driving one.
// Unplugging the driving pad hands over to the other; plugging a pad in
// again leaves the driving one driving until the new one is pressed.
#include "pad_session.h"

#include "platform/input.h"

namespace {

using pad_test::VirtualPad;
using platform::PadLayout;
namespace mapped = pad_test::mapped;

constexpr int kStickDecide = 0;  // raw button 0, the default decide button

class TwoPadsSession : public pad_test::Session {
public:
    TwoPadsSession()
        : stick_({SDL_JOYSTICK_TYPE_UNKNOWN, 0x1234, 0x5678, "virtual stick"}),
          playStation_({SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x054c, 0x09cc, "virtual DS4"}) {
        // The cursor stays on the music volume line, where decide and pause do nothing.
        openTheOptions();
        plug(stick_, "plug the stick in");
        plug(playStation_, "plug the PlayStation pad in");
        expectDriver(PadLayout::Joystick, "the pad plugged in first drives");
        expectNames({"00", "01", "02"}, "while the stick drives");
        expectButtonBits(playStation_, mapped::South, BtnDecide, "Cross");
        expectDriver(PadLayout::PlayStation4, "the pad pressed last drives");
        expectNames({"Cross", "Circle", "Options"}, "while the PlayStation pad drives");
        theLastPressedDrivesAlone();
        handOverOnUnplugAndPlugAgain();
    }

private:
    void expectDriver(PadLayout layout, const std::string& what) {
        add(what, [this, layout, what] {
            check(platform::drivingPadLayout() == layout, what + ": another pad drives");
        }, nullptr, 1);
    }
    void expectNames(const std::vector<std::string>& names, const std::string& when) {
        add("the names " + when, [this, names, when] {
            const std::string wrong = pad_test::optionsNameMismatches(
                {{0, false, names[0]}, {1, false, names[1]}, {2, false, names[2]}});
            check(wrong.empty(), wrong + " " + when);
        }, nullptr, 2);
    }
    void expectRaw(std::uint32_t bits, const std::string& what) {
        add(what, [this, bits, what] {
            check((raw() & 0x7F) == bits, what + ": the game has " + std::to_string(raw()));
        }, nullptr, 3);
    }

    void theLastPressedDrivesAlone() {
        add("hold Options on the PlayStation pad", [this] { playStation_.button(mapped::Start, true); }, nullptr, 3);
        expectRaw(BtnPause, "Options pauses");
        add("press the stick's decide button too", [this] { stick_.button(kStickDecide, true); }, nullptr, 3);
        expectRaw(BtnDecide, "only the stick counts once pressed");
        add("let go of the stick", [this] { stick_.button(kStickDecide, false); }, nullptr, 3);
        expectRaw(0, "Options still held on the other pad does nothing");
        add("let go of Options", [this] { playStation_.button(mapped::Start, false); }, nullptr, 3);
    }

    void handOverOnUnplugAndPlugAgain() {
        add("unplug the stick while it drives", [this] { stick_.unplug(); }, nullptr, 4);
        expectDriver(PadLayout::PlayStation4, "the pad left drives");
        expectButtonBits(playStation_, mapped::East, BtnBomb, "Circle after the hand-over");
        plug(stick_, "plug the stick in again");
        expectDriver(PadLayout::PlayStation4, "a pad plugged in again waits for a press");
        expectButtonBits(stick_, kStickDecide, BtnDecide, "the stick plugged in again");
        expectDriver(PadLayout::Joystick, "the stick pressed drives again");
        add("unplug the PlayStation pad", [this] { playStation_.unplug(); }, nullptr, 4);
        plug(playStation_, "plug the PlayStation pad in again");
        expectButtonBits(playStation_, mapped::South, BtnDecide, "Cross on the pad plugged in again");
        expectDriver(PadLayout::PlayStation4, "the PlayStation pad pressed drives again");
        add("unplug both", [this] {
            stick_.unplug();
            playStation_.unplug();
        }, nullptr, 4);
        add("no pad, no pad bits", [this] {
            check(platform::joypadState() == 0 && platform::drivingPadLayout() == PadLayout::None,
                  "a pad still drives with none connected");
        }, nullptr, 1);
    }

    VirtualPad stick_, playStation_;
};

TEST(TwoPads, ThePadPressedLastDrives) {
    frontend_test::GameFolder folder({"img", "wav", "font"});
    pad_test::writeOpenGround(folder);
    pad_test::runInChild([&] { return TwoPadsSession().run(folder.path()); });
}

}  // namespace
