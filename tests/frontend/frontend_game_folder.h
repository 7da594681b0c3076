// A game folder for headless runs of the front end: links to the committed
// pictures, sounds, font and stages, plus the player's own files (config.ini,
// global.dat) written by each test, and a small input-script builder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config.h"
#include "support/test_support.h"

namespace frontend_test {

// Keyboard-as-pad bits of the input script.
constexpr unsigned kDown = 0x01, kLeft = 0x02, kRight = 0x04, kUp = 0x08, kZ = 0x10, kX = 0x20, kC = 0x40;

// Builds "COUNT MASK" lines and keeps count of the passes they cover.
class InputScript {
public:
    // Holds the mask for the given number of passes.
    InputScript& hold(unsigned mask, int passes);
    // One pass with the mask, then one pass with nothing (a clean press).
    InputScript& press(unsigned mask) { return hold(mask, 1).hold(0, 1); }
    // Presses Z in the first pass and waits for the title to appear: the opening
    // jumps to its 30-pass fade and the title's first frame is pass 31.
    InputScript& skipToTitle();
    int passes() const { return passes_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    int passes_ = 0;
};

struct Report {
    int exitCode = -1;
    std::string json;
    std::string err;
    long long field(const std::string& name) const;  // a numeric field of the report (fails the test if absent)
};

class GameFolder {
public:
    // Links the given entries of data/ (for example "img", "stage").
    explicit GameFolder(const std::vector<std::string>& linkedEntries = {"img", "wav", "font", "stage"});
    const std::filesystem::path& path() const { return folder_.path(); }
    void writeFile(const std::string& name, const std::string& bytes) const;
    std::string readFile(const std::string& name) const;
    // Writes config.ini: the defaults with the last difficulty given.
    void writeConfig(signed char lastDifficulty) const;
    // Writes global.dat with the progress of each difficulty (positions 0-5).
    void writeProgress(const std::vector<int>& progress) const;
    // Runs the game headless for at most `frames` passes with the script.
    Report run(const InputScript& script, int frames) const;

private:
    testsupport::ScratchFolder folder_{"frontend"};
};

// Definitions (header-only: the test build compiles *_test.cpp files).

inline InputScript& InputScript::hold(unsigned mask, int passes) {
    char line[32];
    std::snprintf(line, sizeof line, "%d %x\n", passes, mask);
    text_ += line;
    passes_ += passes;
    return *this;
}

inline InputScript& InputScript::skipToTitle() { return hold(kZ, 1).hold(0, 30); }

inline long long Report::field(const std::string& name) const {
    const std::string key = "\"" + name + "\": ";
    const auto at = json.find(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no field " << name << " in the report: " << json << "\nstderr: " << err;
        return -1;
    }
    return std::strtoll(json.c_str() + at + key.size(), nullptr, 10);
}

inline GameFolder::GameFolder(const std::vector<std::string>& linkedEntries) {
    for (const std::string& entry : linkedEntries)
        std::filesystem::create_directory_symlink(testsupport::dataDir() / entry, folder_ / entry);
}

inline void GameFolder::writeFile(const std::string& name, const std::string& bytes) const {
    testsupport::writeFile(folder_ / name, bytes);
}

inline std::string GameFolder::readFile(const std::string& name) const { return testsupport::readFile(folder_ / name); }

inline void GameFolder::writeConfig(signed char lastDifficulty) const {
    Config settings = DefaultConfig();
    settings.lastDifficulty = lastDifficulty;
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    writeFile("config.ini", bytes);
}

inline void GameFolder::writeProgress(const std::vector<int>& progress) const {
    std::string bytes(4285, '\0');  // the whole score file, all else empty
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const std::int32_t value = progress[i];
        std::memcpy(bytes.data() + 4 * i, &value, 4);  // stageProgress, little-endian
    }
    writeFile("global.dat", bytes);
}

inline Report GameFolder::run(const InputScript& script, int frames) const {
    writeFile("script.txt", script.text());
    const testsupport::RunResult result = testsupport::runGame(
        "--headless --report --frames " + std::to_string(frames) + " --input '" + (folder_ / "script.txt").string() +
        "' --data '" + folder_.path().string() + "'");
    return {result.exitCode, result.out, result.err};
}

}  // namespace frontend_test
