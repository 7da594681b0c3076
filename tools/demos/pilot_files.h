// The files a pilot leaves for the real game: the config.ini its run starts
// from, and the input script ("COUNT MASK" lines) the game binary replays.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "platform/input.h"

namespace pilot_files {

// Default settings with the difficulty remembered and the pilot's name offered.
inline bool writeConfig(const std::string& folder, int difficulty, const std::string& playerName) {
    Config settings = DefaultConfig();
    settings.lastDifficulty = std::int8_t(difficulty);
    settings.playerName.fill(0);
    std::memcpy(settings.playerName.data(), playerName.data(),
                std::min(playerName.size(), settings.playerName.size() - 1));
    std::ofstream file(folder + "/" + kConfigFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&settings), sizeof settings);
    return bool(file);
}

// "COUNT MASK" lines, one per run of equal masks.
class ScriptRecorder {
public:
    void add(std::uint32_t mask) {
        if (!runs_.empty() && runs_.back().mask == mask) ++runs_.back().frames;
        else runs_.push_back({1, mask});
    }
    bool save(const std::string& path) const {
        std::ofstream file(path);
        for (const auto& run : runs_) file << run.frames << ' ' << std::hex << run.mask << std::dec << '\n';
        return bool(file);
    }

private:
    std::vector<platform::ScriptStep> runs_;
};

}  // namespace pilot_files
