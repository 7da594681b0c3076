// A game folder for whole runs: the game's pictures, sounds and font, a
// small stage of our own on which the fuzzballs take every life in a few
// thousand frames, no dialogs, and a remembered player name.
#pragma once
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend_game_folder.h"
#include "persist/replay.h"

namespace frontend_test {

// The stage: open ground with walls round it, Tomeri in the middle of a ring
// of eight fuzzballs, just beyond the distance at which they hold their fire.
inline std::string ringStage() {
    std::string bytes = {2, 4, 't', 'e', 's', 't', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) bytes += char(column == 0 || column == 29 || row == 29 ? 1 : 0);
    bytes += char(24);
    bytes += char(30);
    for (int k = 0; k < 8; ++k) {
        const double angle = 2 * M_PI * k / 8;
        bytes += char(0);
        bytes += char(int(240 + 80 * std::cos(angle)) / 10);
        bytes += char(int(300 + 80 * std::sin(angle)) / 10);
        bytes += char(0);
    }
    return bytes;
}

// A game folder with the game's pictures, sounds and font, our stage, an
// empty scenario (no dialogs) and a player name already remembered.
class RunFolder : public GameFolder {
public:
    RunFolder() : GameFolder({"img", "wav", "font"}) {
        writeFile("stage/00.dat", ringStage());
        writeFile("stage/text.txt", "");
        Config settings = DefaultConfig();
        settings.lastDifficulty = 3;  // Lunatic: the fuzzballs fire often
        std::memcpy(settings.playerName.data(), "Tester", 6);
        std::string bytes(sizeof settings, '\0');
        std::memcpy(bytes.data(), &settings, sizeof settings);
        writeFile("config.ini", bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path() / name); }
    ReplayTrailer trailerOf(const std::string& name) const {
        const std::string bytes = readFile(name);
        ReplayTrailer trailer;
        if (bytes.size() >= sizeof trailer) std::memcpy(&trailer, bytes.data() + bytes.size() - sizeof trailer, sizeof trailer);
        return trailer;
    }
    // Runs the verifier on a replay of this folder with an optional input script.
    Report verify(const std::string& replay, const InputScript& script) const {
        writeFile("verify.txt", script.text());
        const auto result = testsupport::runGame("--frames 200000 --verify-replay '" + (path() / replay).string() +
                                                 "' --input '" + (path() / "verify.txt").string() + "' --data '" +
                                                 path().string() + "'");
        return {result.exitCode, result.out, result.err};
    }
};

}  // namespace frontend_test
