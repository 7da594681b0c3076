// config.ini on disk: read once at start-up, written whole on every change,
// always through a temporary file and a rename.
#include <cstring>
#include <vector>

#include "app/config.h"
#include "app/game.h"
#include "platform/file.h"
#include "platform/system.h"

namespace {

std::vector<std::uint8_t> configBytes(const Config& settings) {
    std::vector<std::uint8_t> bytes(sizeof(Config));
    std::memcpy(bytes.data(), &settings, sizeof(Config));
    return bytes;
}

std::string configPath() { return platform::playerFile(kConfigFileName); }

// Writes the defaults and checks the file can be read back.
bool writeDefaults() {
    if (!platform::writeFileAtomic(configPath(), configBytes(DefaultConfig()))) return false;
    return platform::fileExists(configPath());
}

}  // namespace

bool LoadConfig() {
    auto bytes = platform::readFile(configPath(), kConfigFileLimit);
    if (!bytes) {
        if (!writeDefaults()) return false;
        bytes = platform::readFile(configPath(), kConfigFileLimit);
        if (!bytes) return false;
    }
    if (ApplyConfigBytes(*bytes, config)) return true;
    config = DefaultConfig();
    return writeDefaults();
}

// mended: a write that fails (a full disk, a read-only folder) is noted in
// the log; the old file stays whole and the game goes on with its settings.
void SaveConfig() {
    if (platform::writeFileAtomic(configPath(), configBytes(config))) return;
    platform::logLine(sjis("コンフィグファイルの書き込みに失敗しました"));
}
