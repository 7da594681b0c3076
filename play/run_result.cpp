// The run result after the staff-roll stage: the stage keeps running behind
// a closing veil, then the time survived (or the clear), the point items and
// the cleaning rate; decide fades out and ends the run.
#include <algorithm>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "objects/bullet.h"
#include "objects/items.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "persist/score_file.h"
#include "platform/draw.h"
#include "play/play_modes.h"
#include "play/scene.h"
#include "world/anim.h"
#include "world/draw_queue.h"
#include "world/staff_roll.h"
#include "world/stage_map.h"

namespace {

// Held in game->subState and walked upwards only: the first two steps keep the stage running, the
// last two draw just the result page.
enum ResultStep : int { VeilClosing = 0, VeilFinal = 1, ShowResult = 2, FadeOut = 3 };

// A practice staff roll scores by the cleaning, the items, the lives and the time survived.
void setPracticeScore() {
    // The product is built in 64 bits before anything is divided. Cleaning 80, 120 banked and 5
    // recent items, 2 lives and age 3600 give 80 * 18 * 4 * 3600 = 20736000, then / 600 * 10 =
    // 345600. Dividing before the * 10 makes the score a multiple of 10. The + 1 and + 2 keep a
    // run with no items, or with lives at -1, from scoring zero.
    long long s = game->cleaningRate();
    s *= game->itemsBanked / 10 + game->itemsSinceMiss + 1;
    s *= game->lives + 2;
    s *= player->m_age;
    s = s / 600 * 10;
    game->setScore(int(s));
}

void runStageBehindVeil(int f) {
    // mended: only the background was drawn here, so the dirt vanished and the
    // ground turned bright as the result began; the field stays as it was.
    stageMap->drawStageBackground();
    stageMap->drawDirt();
    animationsFrozen = false;
    for (auto& bullet : bulletTable)
        if (bullet && bullet->m_state != 1) bullet->Update();
    if (game->lives < 0) animationsFrozen = true;
    scene::drawEnemies();
    player->Draw();

    AnimPlayer& veil = drawQueue.pushImage(240, 240, LayerBullets, game->images.blackScreen, true, 480);
    if (game->subState == VeilClosing) {
        veil.setBlend(int(AnimBlend::Alpha), std::min(8 * f / 6, 255));
        if (f > 200 && StaffRollEnded()) {
            setMusicFade(-0.008);
            game->setSubState(VeilFinal, true);
        }
    } else {
        AnimPlayer& last = drawQueue.pushImage(240, 240, LayerStaffRoll, game->images.blackScreen, true, 480);
        last.setBlend(int(AnimBlend::Alpha), std::min(3 * game->subFrame, 255));
        const int before = game->subFrame++;
        if (3 * before > 300) game->setSubState(ShowResult, true);
    }
    game->drawHudAndCount(false);
}

void showResult() {
    const platform::Color white = platform::makeColor(255, 255, 255);
    const int y0 = game->practice ? 180 : 220;
    game->subFrame += 1;
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    if (game->lives >= 0) DrawTextCentered(y0, white, false, "%s", tr("スタッフロールクリア！").c_str());
    else DrawTextCentered(y0, white, false, tr("耐えた時間 %d秒").c_str(), player->m_age / 60);
    DrawTextCentered(y0 + 20, white, false, tr("点アイテム %d").c_str(), game->itemsBanked + game->itemsSinceMiss);
    DrawTextCentered(y0 + 40, white, false, tr("清掃率 %d%%").c_str(), game->cleaningRate());
    if (game->practice) DrawTextCentered(y0 + 120, white, false, tr("得点 %d").c_str(), game->score);

    if (game->subState == ShowResult) {
        if (game->subFrame > 30 && (input->rawPressed() & BtnDecide)) game->setSubState(FadeOut, true);
        return;
    }
    platform::setDrawBlendMode(platform::BlendMode::Alpha, std::min(3 * game->subFrame, 255));
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    if (game->subFrame > 100) {
        CollectAllItems();
        FinishRun(game->livePlay, true);
        animationsFrozen = false;
    }
}

}  // namespace

bool RunResultHandler() {
    const int f = game->modeFrame;
    // Must run before the first stage frame below, and only once, since it reads the age and items
    // as they stand on entry.
    if (f == 0 && game->practice) setPracticeScore();
    if (game->subState == VeilClosing || game->subState == VeilFinal) runStageBehindVeil(f);
    else showResult();
    return false;
}
