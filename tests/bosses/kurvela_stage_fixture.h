// Kurvela's own stage for in-process tests (boss_stage_fixture.h): her stage
// started through the game's stage start, her talks walked through, the
// ground cleaned to a rate.
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "support/find_enemy.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "boss_stage_fixture.h"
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

class KurvelaStage : public BossStage<KurvelaTest> {
protected:
    KurvelaStage() : BossStage("kurvelastage") {
        keepLives_ = false;
        state_.livePlay = true;
        state_.practice = false;
        state_.difficulty = 1;
        state_.lives = 99;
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
            hold(i % 2 == 0 ? std::uint32_t(BtnDecide) : 0u);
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

    std::set<std::string> faces_;
    std::string texts_;
};

}  // namespace bosstest
