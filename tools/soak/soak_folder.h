// Game folders for the soak and the replay round trips: the committed content
// linked in, the player's own files (config.ini, global.dat, replay/) fresh,
// so nothing the tools do touches data/ or the build's game folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/config.h"

namespace soak {

class GameFolder {
public:
    // A new folder under the system's temporary folder, or `where` when given
    // (created; it must not hold a game folder yet). Removed at the end unless kept.
    GameFolder(const std::filesystem::path& where, bool keep);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Links the named entries of the content folder (all of them when empty).
    void linkContent(const std::filesystem::path& content, const std::vector<std::string>& entries = {});
    void writeBytes(const std::string& name, const std::string& bytes) const;
    void writeSettings(const Config& settings) const;
    // A global.dat of a player who has been everywhere: every stage of every
    // difficulty and of Extra played, every extras reward open, so the
    // practice menu offers every stage, every boss and the staff roll.
    void writeEverythingOpen() const;

private:
    std::filesystem::path path_;
    bool keep_;
};

// The settings both tools play with: the defaults and a remembered player
// name, so every name entry can be finished with Decide alone.
Config soakSettings(const char* playerName, int frameSkip);

// The short stages of the replay round trips (the byte format of the stage
// files). The first is a small pocket of dirty ground with a fuzzball in it,
// cleaned in a few hundred frames of sweeping at random; the second a pen
// where fuzzballs take every life and whose one dirty cell cannot be reached.
std::string pocketStage();
std::string penStage();

}  // namespace soak
