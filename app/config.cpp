// The settings record itself: its defaults, what a file's bytes make of it,
// and the ranges the game can use. No files here (see config_file.cpp), so
// the reader can be fuzzed on its own.
#include "app/config.h"

#include <algorithm>
#include <cstring>

Config config{};

Config DefaultConfig() {
    Config defaults{};
    defaults.magic = kConfigMagic;
    defaults.windowed = 1;
    defaults.trueColour = 0;
    defaults.bgmVolume = 20;
    defaults.seVolume = 18;
    defaults.bgmInMemory = 0;
    defaults.softwareDrawing = 0;
    defaults.timerWait = 0;
    defaults.frameSkip = 0;
    defaults.runInBackground = 1;
    defaults.lastDifficulty = 1;
    defaults.padButtons = {0, 1, 2};
    defaults.playerName = {};
    return defaults;
}

namespace {

template <typename T>
void clampField(T& value, int low, int high) {
    value = static_cast<T>(std::clamp<int>(value, low, high));
}

}  // namespace

void ClampConfig(Config& settings) {
    clampField(settings.windowed, 0, 1);
    clampField(settings.trueColour, 0, 1);
    clampField(settings.bgmVolume, 0, 20);
    clampField(settings.seVolume, 0, 20);
    clampField(settings.bgmInMemory, 0, 1);
    clampField(settings.softwareDrawing, 0, 1);
    clampField(settings.timerWait, 0, 1);
    // The frame loop divides by frameSkip + 1; beyond 9 the game is unplayable anyway.
    clampField(settings.frameSkip, 0, 9);
    clampField(settings.runInBackground, 0, 1);
    // Pad button n reads bit 0x10 << n; past 27 the bit would leave the 32-bit mask.
    for (auto& button : settings.padButtons) clampField(button, 0, 27);
    settings.playerName.back() = 0;  // the name is always terminated
}

bool ApplyConfigBytes(std::span<const std::uint8_t> bytes, Config& settings) {
    if (!bytes.empty()) std::memcpy(&settings, bytes.data(), std::min(bytes.size(), sizeof(Config)));
    if (static_cast<std::uint8_t>(settings.magic) != kConfigMagic) return false;
    ClampConfig(settings);
    return true;
}
