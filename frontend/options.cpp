// The options screen: music and effect volumes, the joypad buttons for
// decide, bomb and pause, the language and the hit-area marker. The volumes
// and buttons are written to config.ini on leaving; the language and the
// marker switch at once and are kept in settings.ini.
#include <cstdio>

#include "app/config.h"
#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/options_rules.h"
#include "frontend/screens.h"
#include "persist/settings.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

enum OptionLine : int {
    MusicVolume, EffectVolume, DecideButton, BombButton, PauseButton, LanguageLine, HitMarkLine, ExitLine,
    kLineCount
};

constexpr int kSaveFailureFrames = 180;  // how long "could not be saved" stays up

struct Screen {
    int cursor = 0;
    int repeat = 0;
    int saveFailureFrames = 0;  // counts down while the failed save is told
};
Screen screen;

constexpr const char* kButtonLabels[3] = {trLater("掃除/決定ボタン"), trLater("ボム/キャンセルボタン"), trLater("一時停止ボタン")};
constexpr const char* kHitMarkLabels[2] = {"Hit mark  OFF", "Hit mark  ON"};

int lineY(int line) { return 80 + 40 * line; }

void drawLine(int line, const std::string& text, int x = 50) {
    platform::drawString(x, lineY(line), text, frontend::lineColour(line == screen.cursor), frontend::kDefaultFont);
}

void drawLines() {
    char text[32];
    std::snprintf(text, sizeof text, "BGM Vol. %3d%%", config.bgmVolume * 5);
    drawLine(MusicVolume, text);
    std::snprintf(text, sizeof text, "Se  Vol. %3d%%", config.seVolume * 5);
    drawLine(EffectVolume, text);
    for (int i = 0; i < 3; ++i) {
        drawLine(DecideButton + i, tr(kButtonLabels[i]));
        drawLine(DecideButton + i, platform::padButtonName(config.padButtons[i]), 250);  // as the pad labels it
    }
    drawLine(LanguageLine, tr("言語/Language"));
    drawLine(LanguageLine, languageOwnName(gameLanguage()), 250);
    drawLine(HitMarkLine, kHitMarkLabels[settings.hitAreaMarker ? 1 : 0]);
    drawLine(ExitLine, "Exit");
    if (screen.saveFailureFrames > 0)
        platform::drawString(50, lineY(kLineCount), tr("設定を保存できませんでした"), frontend::kWhite, frontend::kDefaultFont);
}

// Decide, Left or Right on a settings line: `change` takes effect at once and
// is remembered in settings.ini; a failed write is told on the screen.
template <class Change>
void changeSettingOn(int line, std::uint32_t pressed, Change change) {
    if (screen.cursor != line || !(pressed & (BtnDecide | BtnLeft | BtnRight))) return;
    change();
    screen.saveFailureFrames = SaveSettings() ? 0 : kSaveFailureFrames;
    requestSound(SeDecide);
}

void switchLanguage() {
    setGameLanguage(gameLanguage() == Language::Japanese ? Language::English : Language::Japanese);
    settings.language = languageCode(gameLanguage());
}

void toggleHitMarker() { settings.hitAreaMarker = !settings.hitAreaMarker; }

// On the three button lines no press leaves, since a pad button pressed there is to be assigned;
// the cursor has to be moved to another line first.
bool wantsToLeave(std::uint32_t pressed) {
    if (screen.cursor == ExitLine) return (pressed & (BtnDecide | BtnBomb)) != 0;
    const bool onVolume = screen.cursor == MusicVolume || screen.cursor == EffectVolume;
    return onVolume && (pressed & BtnBomb);
}

// The input gets the new button numbers here, not as each one is assigned. Resetting the screen
// puts the next visit on the first line.
void leave() {
    requestSound(SeCancel);
    SaveConfig();
    input->setPadButtons(config.padButtons);
    game->changeMode(GameMode::Title, true);
    screen = Screen{};
}

// Holding for less than five frames changes nothing: letting go puts the counter back to 0, and a
// step needs a direction still held in that frame.
void adjustVolumes(std::uint32_t held) {
    const bool right = held & BtnRight, left = held & BtnLeft;
    screen.repeat = frontend::nextVolumeRepeat(screen.repeat, right || left);
    const bool step = (right || left) && screen.repeat == 0;
    if (screen.cursor == MusicVolume) {
        if (step) config.bgmVolume = static_cast<std::int8_t>(frontend::stepVolumeSetting(config.bgmVolume, right, left));
        applySoundVolumes();
    } else if (screen.cursor == EffectVolume && step) {
        const int changed = frontend::stepVolumeSetting(config.seVolume, right, left);
        // At 0 or 20 a further step leaves the setting as it was, so the sample sound is not
        // repeated at the limit.
        if (changed == config.seVolume) return;
        config.seVolume = static_cast<std::int8_t>(changed);
        applySoundVolumes();
        requestSound(SeCursor);  // so the new volume can be heard
    }
}

void assignPressedPadButton() {
    const int line = screen.cursor - DecideButton;
    if (line < 0 || line > 2) return;
    // Reads the pad's state, not new presses, so a held button is found again each frame;
    // assignPadButton then returns false and the sound is requested just once.
    const int button = frontend::lowestPadButton(platform::joypadState());
    if (button < 0) return;
    if (frontend::assignPadButton(config.padButtons, line, button)) requestSound(SeDecide);
}

}  // namespace

bool OptionsHandler() {
    game->drawMenuBackdrop();
    drawLines();
    const std::uint32_t pressed = input->pressed();
    if (wantsToLeave(pressed)) {
        leave();
        return false;
    }
    if (MenuCursorUpDown(screen.cursor, pressed, kLineCount, 0)) requestSound(SeCursor);
    adjustVolumes(input->held());
    assignPressedPadButton();
    changeSettingOn(LanguageLine, pressed, switchLanguage);
    changeSettingOn(HitMarkLine, pressed, toggleHitMarker);
    if (screen.saveFailureFrames > 0) --screen.saveFailureFrames;
    ++game->modeFrame;
    return false;
}
