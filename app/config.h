// The player's settings: 30 raw bytes mirrored in config.ini in the game folder.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <span>

#pragma pack(push, 1)
struct Config {
    std::int8_t magic;            // 'P' marks a valid file
    std::int8_t windowed;         // 1 window, 0 full screen
    std::int8_t trueColour;       // kept for the file; our framebuffer is always 32-bit
    std::int8_t bgmVolume;        // 0-20
    std::int8_t seVolume;         // 0-20
    std::int8_t bgmInMemory;      // 1 decode music into memory, 0 stream it
    std::int8_t softwareDrawing;  // 1 free quadrilaterals use the plain warp
    std::int8_t timerWait;        // 1 pace drawn frames with the timer
    std::int8_t frameSkip;        // draw every (n + 1)-th frame
    std::int8_t runInBackground;  // keep running while the window is inactive
    std::int8_t lastDifficulty;   // last difficulty chosen in the menu
    // Joypad buttons for decide, bomb, pause: a raw joystick's own numbers, a
    // controller's by position (platform::padButton); the same bytes for both.
    std::array<std::int8_t, 3> padButtons;
    std::array<char, 16> playerName;        // last name typed, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(Config) == 30, "config.ini holds exactly 30 bytes");

// The settings (read once at start-up, written back on every change).
extern Config config;

constexpr const char* kConfigFileName = "config.ini";  // in the player folder
// config.ini is 30 bytes; anything much larger is not a settings file.
constexpr std::size_t kConfigFileLimit = 4096;
constexpr std::uint8_t kConfigMagic = 'P';

Config DefaultConfig();
// Reads config.ini; a missing, empty or invalid file is replaced by the
// defaults. False only when the defaults cannot be written.
bool LoadConfig();
// Writes the whole record. A failed write leaves the previous file intact and
// is not shown to the player, only noted in the log.
void SaveConfig();
// Values outside what the game can use (hand-edited files) moved to the nearest valid one.
void ClampConfig(Config& settings);
// Lays a file's bytes over the record (a short file fills only its length,
// the rest keeps what the record held). True when the result is a valid
// record, which is then clamped; false leaves a record the caller must replace.
bool ApplyConfigBytes(std::span<const std::uint8_t> bytes, Config& settings);
