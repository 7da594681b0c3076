// The witch's dash across the field, shared by the Extra intruder and the
// last boss, and the switch between her two sprite sheets.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/freeze.h"
#include "bosses/kasrin_ex.h"
#include "objects/bullet.h"
#include "objects/hansya.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"
#include "world/stage_loader.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSwordswomanStage = 5;  // StageBossKind whose beam and cut the dash stars bounce off
constexpr int kStarsPerBurst = 4;
constexpr int kStarAccelFrames = 60;  // a star reaches its full speed in 60 frames
constexpr double kStarStartSpeed = 0.0001;
// The warning mark: the 70 x 20 picture at (100, 25) of the digit font.
constexpr int kMarkX = 100, kMarkY = 25, kMarkW = 70, kMarkH = 20;

// Out of the field's edge she enters from, and where the mark blinks.
constexpr double kLeftOutside = -40, kRightOutside = 520;
constexpr double kOutsideMargin = 40;  // centre y beyond the top or bottom edge
constexpr double kMarkLeft = 35, kMarkRight = 445, kMarkTop = 10, kMarkBottom = 470;

void resetMotion(CGameObject& object) {
    object.m_vx = object.m_vy = 0;
    object.m_ax = object.m_ay = 0;
    object.m_minVx = object.m_minVy = -1;
    object.m_maxVx = object.m_maxVy = 1024;
}

// Stars that start still, then speed off in random directions; they obey the freeze.
void scatterStars(const CKasrinEx& witch) {
    for (int i = 0; i < kStarsPerBurst; ++i) {
        const double h = RandRealTo(kTwoPi);
        const int l = RandInt(15);
        const double speed = (l + 10) * 0.1;
        const double vx = kStarStartSpeed * std::cos(h), vy = kStarStartSpeed * std::sin(h);
        CTama* star = StageBossKind == kSwordswomanStage
                          ? new CHansya(witch.m_x, witch.CentreY(), vx, vy, FreezeBehavior, TamaStar)
                          : new CTama(witch.m_x, witch.CentreY(), vx, vy, FreezeBehavior, TamaStar);
        star->m_maxVx = std::fabs(speed * std::cos(h));
        star->m_maxVy = std::fabs(speed * std::sin(h));
        star->AccelerateToMax(kStarAccelFrames);
        AddBullet(star);
    }
}

// Lines up with the player (unless the side is preset), waits outside the edge
// the side says (only a side drawn at random moves her there) and draws the delay.
void setUpDash(CKasrinEx& witch, double speed) {
    if (witch.m_dashSide < 0 && player) {
        witch.m_x = player->m_x;
        witch.m_y = player->CentreY() + witch.m_height / 2;
    }
    witch.m_targetX = witch.m_x;
    witch.m_targetY = witch.CentreY();
    resetMotion(witch);
    const bool random = witch.m_dashSide < 0;
    const int side = random ? RandInt(4) : witch.m_dashSide;
    switch (side) {
        case DashRight:
            if (random) witch.m_x = kLeftOutside;
            witch.m_vx = speed;
            witch.m_targetX = kMarkLeft;
            break;
        case DashLeft:
            if (random) witch.m_x = kRightOutside;
            witch.m_vx = -speed;
            witch.m_targetX = kMarkRight;
            break;
        case DashDown:
            if (random) witch.m_y = witch.m_height / 2 - kOutsideMargin;
            witch.m_vy = speed;
            witch.m_targetY = kMarkTop;
            break;
        default:
            if (random) witch.m_y = witch.m_height / 2 + 480 + kOutsideMargin;
            witch.m_vy = -speed;
            witch.m_targetY = kMarkBottom;
            break;
    }
    witch.m_dashDelay = RandInt(60) + 120;
    witch.m_dashSide = DashLineUp;
}

}  // namespace

void QueueWarningMark(int x, int y) {
    if (!game) return;
    // Above the barrier gauge, which covers the bottom edge's right part.
    AnimPlayer& mark = drawQueue.pushImage(x, y, LayerAboveGauge, game->images.digitFont, true, kMarkH);
    mark.setSourceRect(kMarkX, kMarkY, kMarkW, kMarkH);
}

void CKasrinEx::BindSheet(bool standard, int layer) {
    const int sheet = standard ? kKasrinSheet : kKasrinDashSheet;
    m_anim.bind(sheet, layer, 0);
    SetAnim("FrontWalk", false);
    m_width = animSet(sheet).frameWidth();
    m_height = animSet(sheet).frameHeight();
}

bool CKasrinEx::DashAttack(bool slow, bool silent) {
    const double speed = slow ? 10 : 20;
    const int runFrames = 10 + int(480 / speed);
    const int t = m_stateTimer;
    const int e = t + 1;
    m_stateTimer = e;
    if (t <= 0) {
        setUpDash(*this, speed);
        return false;
    }
    if (e < m_dashDelay) {
        // The warning: 4 frames on, 4 off, at the edge she will come through.
        if (e % 8 < 4 && !silent) QueueWarningMark(int(m_targetX), int(m_targetY));
        return false;
    }
    if (e == m_dashDelay) {
        BindSheet(false, LayerCharacters);
        SetFacingAnimByVelocity("");
        requestSound(SeOpening);  // her dash shares the opening's whoosh
        return false;
    }
    if (e >= m_dashDelay + runFrames) {
        BindSheet(true, LayerCharacters);
        return true;
    }
    if (e % (slow ? 6 : 2) == 0) scatterStars(*this);
    Move(m_vx, m_vy);
    return false;
}
