// A scratch game folder as working directory, a fresh game state and an
// empty score file and replay session for every test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "persist/replay.h"
#include "persist/score_file.h"
#include "platform/timer.h"
#include "support/test_support.h"

namespace persist_test {

// Swaps the process-wide state that the persistence code uses for members of the test object, and
// undoes it again in the destructor. The constructor enters folder_, points game at state_ and
// binds gauge_ and age_; the destructor unbinds them all before the members die, so no global is
// left pointing into a finished test. The file helpers build their paths from folder_, not from
// the current directory.
class GameFolder : public ::testing::Test {
protected:
    GameFolder() : folder_("persist"), previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
        game = &state_;
        ResetScoreFile();
        BindReplayPlayer(&gauge_, &age_);
    }
    ~GameFolder() override {
        CloseReplay();
        SetReplayStopReason(ReplayStopReason::Recording);
        SetPlaybackSpeedMode(0);
        ResetScoreFile();
        BindReplayPlayer(nullptr, nullptr);
        platform::setVirtualClock(false);
        game = nullptr;
        // Members are destroyed after this body, so the process has left the folder by the time
        // folder_ goes.
        std::filesystem::current_path(previous_);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    std::vector<std::uint8_t> bytesOf(const std::string& name) const {
        const std::string text = testsupport::readFile(folder_ / name);
        return {text.begin(), text.end()};
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        testsupport::writeFile(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::ScratchFolder folder_;
    std::filesystem::path previous_;
    CGame state_;
    int gauge_ = 0;
    int age_ = 0;
};

}  // namespace persist_test
