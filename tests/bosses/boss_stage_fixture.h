// A boss's stage played in-process, for the stage and look tests of every
// boss: a scratch game folder linking the shipped content, the stage started
// through the game's own stage start, passes of the main loop's game part
// (scripted buttons, then the mode's handler), and what the look tests read
// off the screen. World is the boss's own test world (its sheets and helpers).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/dialog.h"
#include "world/resources.h"

namespace bosstest {

// Brightness of a screen pixel, 0-255.
inline int luma(std::uint32_t p) { return int((p >> 16 & 255) * 3 + (p >> 8 & 255) * 6 + (p & 255)) / 10; }

template <class World>
class BossStage : public World {
protected:
    // The content entries are linked into the scratch folder; a test writes its own stage files beside them.
    explicit BossStage(const char* scratchName,
                       std::initializer_list<const char*> links = {"img", "wav", "font", "stage"})
        : folder_(scratchName), input_(std::array<std::int8_t, 3>{0, 1, 2}) {
        for (const char* entry : links)
            std::filesystem::create_directory_symlink(testsupport::dataDir() / entry, folder_ / entry);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        platform::setVirtualClock(true);
        input = &input_;
    }
    ~BossStage() override {
        platform::clearInputScript();
        ResetDialog();
        input = nullptr;
        std::filesystem::current_path(previous_);
    }

    // One pass of the main loop's game part: the input script's next buttons,
    // then the mode's handler; drawn when asked. With keepLives_ (the look
    // tests) the lives are topped up again, so that no hit ends a scene.
    void pass(bool drawn = false) {
        platform::advanceInputScript();
        input_.update(this->state_.mode == int(GameMode::StagePlay), 16);
        this->state_.drawThisFrame = drawn;
        const testsupport::PassDrawing drawing(drawn);
        ASSERT_NE(modeHandler(this->state_.mode), nullptr) << this->state_.mode;
        modeHandler(this->state_.mode)();
        ASSERT_FALSE(this->state_.fatalErrorRaised);
        if (keepLives_) this->state_.lives = 99;
    }
    // One pass with these buttons held.
    void hold(std::uint32_t held, bool drawn = false) {
        platform::setInputScript({{1, held}});
        pass(drawn);
    }
    // A run of passes, the last one drawn.
    void passes(int count) {
        for (int i = 0; i < count; ++i) pass(i == count - 1);
    }
    // The stage (an index of the folder's stage files) at the difficulty, through its
    // title into play, the player out of harm's way; the first drawn frame is kept as
    // the ground the bullets are compared with.
    void startPlay(int stage, int difficulty, std::uint32_t seed = 21) {
        LoadResources(false);
        this->state_.difficulty = difficulty;
        platform::seedRand(seed);
        this->state_.startStage(stage);
        ASSERT_FALSE(this->state_.fatalErrorRaised);
        while (this->state_.mode == int(GameMode::StageTitle)) pass(false);
        ASSERT_EQ(this->state_.mode, int(GameMode::StagePlay));
        player->m_invulnerable = true;
        player->m_invulnerableTimer = 1 << 30;
        pass(true);
        ground_ = platform::screen().pixels;
    }

    // With KESMARU_LOOK_DIR set, the screen is saved there as a BMP to be looked at.
    static void save(const char* name) {
        const char* dir = std::getenv("KESMARU_LOOK_DIR");
        if (!dir) return;
        const std::string path = (std::filesystem::path(dir) / name).string();
        EXPECT_TRUE(platform::saveScreenBmp(0, 0, 640, 480, platform::utf8ToSjis(path))) << path;
    }
    static std::uint32_t pixel(int x, int y) { return platform::screen().row(y)[x]; }
    std::uint32_t groundAt(int x, int y) const { return ground_[std::size_t(y) * 640 + std::size_t(x)]; }
    // The largest brightness difference from the first frame's ground within r pixels of a point.
    int standsOut(double x, double y, int r) const {
        int best = 0;
        for (int iy = int(y) - r; iy <= int(y) + r; ++iy)
            for (int ix = int(x) - r; ix <= int(x) + r; ++ix)
                if (ix >= 0 && ix < 480 && iy >= 0 && iy < 480)
                    best = std::max(best, std::abs(luma(pixel(ix, iy)) - luma(groundAt(ix, iy))));
        return best;
    }

    testsupport::HeadlessPictures headless_;  // first: before any picture is loaded
    testsupport::ScratchFolder folder_;
    std::filesystem::path previous_;
    CInput input_;
    std::vector<std::uint32_t> ground_;
    bool keepLives_ = true;
};

}  // namespace bosstest
