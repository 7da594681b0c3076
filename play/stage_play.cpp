// Stage play: one pass draws the ground, advances the world by a frame (or
// only redraws it in slow motion), turns a hit into a lost life, runs the
// sweep pass, draws the side panel and takes the first way out that holds.
#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "objects/collision.h"
#include "objects/items.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "play/slow_motion.h"
#include "world/dialog.h"
#include "world/staff_roll.h"
#include "world/stage_map.h"

namespace {

constexpr int kDemoBlinkPeriod = 90;

void advanceOrRedrawWorld() {
    if (game->updateTick) {
        player->Update();
        UpdateBulletTable();
        UpdateEnemyTable();
    } else {
        // A slow-motion frame without a tick: nothing moves, everything is shown.
        player->Draw();
        scene::drawEnemies();
        scene::drawBullets();
    }
}

// The barrier's first frame may come with a hit; the barrier wins.
void takeMissedLife() {
    if (game->mode == int(GameMode::BarrierFreeze) || !player->m_hitThisFrame) return;
    game->lives -= 1;
    player->TakeHit();
    game->itemsBanked += game->itemsSinceMiss;
    game->itemsSinceMiss = 0;
    if (game->lives >= 0) requestSound(SeMiss);
}

bool pauseAllowed() { return !(game->staffRollStage && game->livePlay && !game->specialMode); }

// The ways out of stage play, first match wins. False when the pass ends here.
bool takeWayOut(bool pausePressed) {
    if (game->staffRollStage && StaffRollEnded()) {
        player->SetAnimPaused(true);
        game->changeMode(GameMode::RunResult, true);
    } else if (game->lives < 0) {
        requestSound(SeLastMiss);
        // Surviving the staff roll is measured in time, so losing ends it with
        // a result. mended: a replay of the roll takes the same way; it went to
        // the game over and ended without the result's score.
        if (game->staffRollStage) {
            game->changeMode(GameMode::RunResult, true);
        } else {
            setMusicFade(-0.02);
            game->changeMode(GameMode::GameOver, true);
        }
    } else if (game->demoPlay) {
        if (player->m_age % kDemoBlinkPeriod < kDemoBlinkPeriod / 2)
            DrawTextCentered(232, platform::makeColor(0, 0, 0), true, "DEMO PLAY");
    } else if (pausePressed) {
        if (pauseAllowed()) {
            game->capturePauseBackdrop(150);
            game->changeMode(GameMode::Pause, true);
        }
        return false;
    } else if (game->bossEntering) {
        requestSound(SeEntrance);
        game->changeMode(GameMode::BossEntrance, true);
    }
    return true;
}

void drawSweepSwirl() {
    if (player->m_playerState != PlayerSweeping) return;
    platform::drawRotaGraph(player->m_x, player->m_y - player->m_height / 2, 1.0, player->m_age * 0.02,
                            game->images.hitImage, true, false);
}

void startClearSequence() {
    game->changeMode(GameMode::StageClearDialog, true);
    if (!game->practice && game->livePlay) StartDialog(game->stage, true, game->difficulty >= 4, false);
    else ResetDialog();
    scene::pauseEnemyAnimations(true);
    requestSound(SeClear);
    player->SetAnimPaused(false);
    player->SetAnim("Victory", false);
    CollectAllItems();
}

}  // namespace

bool StagePlayHandler() {
    stageMap->drawStageBackground();
    stageMap->drawDirt();
    player->m_hitThisFrame = false;
    StepWorldTick();
    advanceOrRedrawWorld();
    takeMissedLife();
    RunCollisionPass();
    const bool pausePressed = input->rawPressed() & BtnPause;
    game->drawHudAndCount(pausePressed);
    if (!takeWayOut(pausePressed)) return false;
    drawSweepSwirl();
    if (game->updateCleaning()) startClearSequence();
    return false;
}
