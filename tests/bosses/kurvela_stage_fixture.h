// Kurvela's own stage for in-process tests: a scratch game folder with the
// shipped pictures, sounds, font, stage files and scenario, the stage started
// through the game's stage start, and passes of the main loop's game part
// with scripted buttons.
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "kurvela_fixture.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "world/dialog.h"
#include "world/resources.h"

namespace bosstest {

class KurvelaStage : public KurvelaTest {
protected:
    KurvelaStage() : folder_("kurvelastage"), input_(std::array<std::int8_t, 3>{0, 1, 2}) {
        for (const char* entry : {"img", "wav", "font", "stage"})
            std::filesystem::create_directory_symlink(testsupport::dataDir() / entry, folder_ / entry);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        platform::setVirtualClock(true);
        input = &input_;
        state_.livePlay = true;
        state_.practice = false;
        state_.difficulty = 1;
        state_.lives = 99;
    }
    ~KurvelaStage() override {
        platform::clearInputScript();
        ResetDialog();
        input = nullptr;
        std::filesystem::current_path(previous_);
    }
    // One pass of the main loop's game part with the given buttons held.
    void pass(std::uint32_t held = 0, bool drawn = false) {
        platform::setInputScript({{1, held}});
        platform::advanceInputScript();
        input_.update(state_.mode == int(GameMode::StagePlay), 16);
        state_.drawThisFrame = drawn;
        const testsupport::PassDrawing drawing(drawn);
        ASSERT_NE(modeHandler(state_.mode), nullptr) << state_.mode;
        modeHandler(state_.mode)();
        ASSERT_FALSE(state_.fatalErrorRaised);
    }
    void startHerStage() {
        LoadResources(false);
        platform::seedRand(6);
        state_.startStage(kKurvelaStage);
        ASSERT_FALSE(state_.fatalErrorRaised);
    }
    CKurvela* kurvela() const { return testsupport::findEnemy<CKurvela>(); }
    // Passes through a dialog mode, pressing decide every other pass; the faces
    // and texts it showed are collected.
    void talkThrough(GameMode mode) {
        for (int i = 0; state_.mode == int(mode); ++i) {
            pass(i % 2 == 0 ? std::uint32_t(BtnDecide) : 0u);
            const DialogState& dialog = CurrentDialog();
            if (!dialog.faceRight.path.empty()) faces_.insert(dialog.faceRight.path);
            if (!dialog.faceLeft.path.empty()) faces_.insert(dialog.faceLeft.path);
            texts_ += dialog.text;
            ASSERT_LT(i, 3000) << "the dialog never ended";
        }
    }
    bool said(const char* utf8) const { return texts_.find(sjis(utf8)) != std::string::npos; }
    // Cleans dirty cells of the stage, from the top left, until the rate is `percent`.
    void cleanUpTo(int percent) {
        for (std::size_t i = 0; i < stageMap->cells.size() && state_.cleaningRate() < percent; ++i) {
            if (stageMap->cells[i] != CellDirty) continue;
            stageMap->cells[i] = CellClean;
            state_.updateCleaning();
        }
    }

    testsupport::HeadlessPictures headless_;  // first: before any picture is loaded
    testsupport::ScratchFolder folder_;
    std::filesystem::path previous_;
    CInput input_;
    std::set<std::string> faces_;
    std::string texts_;
};

}  // namespace bosstest
