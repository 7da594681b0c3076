// The last witch's cycle before her finale: the pause, the fast first dash
// with its star fans, the slow dash series on the player's line, the strong
// laser from the edge, the magic bullets with her straight runs, and the way
// back into the field.
#include "bosses/kasrin_last.h"

#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/object_tables.h"
#include "objects/place_text.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kPauseFrames = 30;        // she moves on once the pause has lasted longer than this
constexpr int kDoneAtOnce = 715827882;  // a dash timer the next DashAttack reports as finished
constexpr int kStarFanEvery = 20;       // while the first dash waits
constexpr int kCrossRunEvery = 180;     // a straight run starts at frame 36 of every 180 of the magic bullets
constexpr int kCrossRunAt = 36;
constexpr double kRunSpeed = 10;
constexpr int kRingEvery = 8;           // stars around her feet while she runs
constexpr int kRingAt = 4;
constexpr int kReturnFrames = 60;
constexpr int kEdgeMargin = 20;         // closer to the field's edge than this, she walks back in
constexpr double kLift = 5;             // the hover's middle height above her feet
constexpr double kBob = 2;              // and its swing up and down
constexpr double kBobRate = 0.04;       // radians per frame: one swing in about 157 frames

// Outside the field's edges, where she waits before a run.
constexpr double kLeftOutside = -40, kRightOutside = 520, kOutsideMargin = 40;

double playerX() { return player ? player->m_x : 240; }
double playerCentreY() { return player ? player->CentreY() : 240; }

void resetMotion(CGameObject& object) {
    object.m_vx = object.m_vy = 0;
    object.m_ax = object.m_ay = 0;
    object.m_minVx = object.m_minVy = -1;
    object.m_maxVx = object.m_maxVy = 1024;
}

}  // namespace

void CKasrinLast::Place(int x, int y, const std::string& extra) {
    const int m = LeadingInteger(extra);
    m_plainOnly = m == 2;
    m_pairSide = m >= -1 && m <= 1 ? m : 0;
    // The circle count is read from the second character on; the circles stay where they
    // are attached, at the placement point, and are drawn there but never move.
    CKasrin::Place(x, y, WithoutFirstCharacter(extra));
    BindSheet(false, LayerCharacters);
    SetAnim("Front", false);
    m_anim.setLift(kLift);
    m_clampToField = false;  // her dashes start and end outside the field, through any wall
    m_mapCollision = false;
    SetCanHit(true);
    m_sideBase = 0;
    m_bobFrames = 0;
}

void CKasrinLast::Update() {
    switch (m_state) {
        case LastPause: pause(); break;
        case LastFirstDash: firstDash(); break;
        case LastDashSeries: dashSeries(); break;
        case LastEdgeLaser: edgeLaser(); break;
        case LastMagicBullets: magicBullets(); break;
        case LastReturn: returnToField(); break;
        case LastFinaleApproach: approachFinale(); break;
        case LastFinale: finale(); break;
        default: break;
    }
    // She hovers 3 to 7 pixels above her feet, and holds still at 5 while the first dash runs.
    if (m_state == LastFirstDash && m_stateTimer > m_dashDelay) m_bobFrames = 0;
    else m_bobFrames += 1;
    m_anim.setLift(kBob * std::sin(kBobRate * m_bobFrames) + kLift);
    Draw();
    ++m_age;
}

void CKasrinLast::pause() {
    if (++m_stateTimer <= kPauseFrames) return;
    m_stateTimer = 0;
    m_state = LastFirstDash;
    TryFinale();
}

// A fast dash from where she stands, on a side drawn here; the series that
// follows derives its sides from the same draw.
void CKasrinLast::firstDash() {
    if (m_stateTimer <= 0) {
        const int side = RandInt(4);
        m_dashSide = side;
        m_sideBase = side;
    }
    if (DashAttack(false, true)) {
        BindSheet(false, LayerCharacters);
        m_state = LastDashSeries;
        m_stateTimer = kDoneAtOnce;
        const int n = game->byDifficulty(1, 2, 3, 3, 4);
        m_dashesLeft = n + 1;
        m_sideBase += 7 - n;
        return;
    }
    const int t = m_stateTimer;
    if (t <= 2) SetFacingAnimByVelocity("");
    else if (t > kStarFanEvery && t < m_dashDelay && t % kStarFanEvery == 0) throwStarFan();
}

// White stars thrown away from the coming dash, a little spread.
void CKasrinLast::throwStarFan() {
    double f;
    if (m_vx > 0) f = kPi;
    else if (m_vx < 0) f = 0;
    else f = m_vy > 0 ? -kPi / 2 : kPi / 2;
    const int stars = game->byDifficulty(4, 5, 6, 7, 8);
    for (int i = 0; i < stars; ++i) {
        const double a = f + RandRealSym(kPi / 16);
        CTama* star = new CTama(m_x, CentreY(), std::cos(a), std::sin(a), nullptr, TamaStar);
        star->SetAnim("white", false);
        AddBullet(star);
    }
    requestSound(SeSpecialShot);
}

void CKasrinLast::dashSeries() {
    if (DashAttack(true, true)) {
        m_dashesLeft -= 1;
        if (m_dashesLeft < 0) m_state = LastEdgeLaser;
        else lineUpNextDash();
        m_stateTimer = 0;
        BindSheet(false, LayerCharacters);
        TryFinale();
        return;
    }
    // Straight from the set-up into the run: these dashes neither wait nor warn.
    if (m_stateTimer <= 1) m_stateTimer = m_dashDelay - 1;
}

// Just outside the edge the next side comes from, on the player's line as it is now.
// (Her height here is still the walking sheet's, which the dash's end has just bound.)
void CKasrinLast::lineUpNextDash() {
    const int side = (m_sideBase + m_dashesLeft) % 4;
    m_dashSide = side;
    m_state = LastDashSeries;
    m_x = playerX();
    m_y = playerCentreY() + m_height / 2;
    switch (side) {
        case DashRight: m_x = kLeftOutside; break;
        case DashLeft: m_x = kRightOutside; break;
        case DashDown: m_y = m_height / 2 - kOutsideMargin; break;
        default: m_y = m_height / 2 + 480 + kOutsideMargin; break;
    }
}

void CKasrinLast::edgeLaser() {
    double aim = 0;
    bool outside = true;
    if (m_x < 0) {
        m_y = m_height / 2 + 240;
        aim = 2 * kPi;  // pointing right (0 itself would aim at the player)
    } else if (m_x > 480) {
        m_y = m_height / 2 + 240;
        aim = kPi;
    } else if (m_y < 0) {
        m_x = 240;
        aim = kPi / 2;
    } else if (m_y > 480) {
        m_x = 240;
        aim = -kPi / 2;
    } else {
        outside = false;
        m_state = LastMagicBullets;
        m_stateTimer = 0;
        TryFinale();
    }
    if (outside && LaserAttack(aim, nullptr, true, true)) {
        m_state = LastMagicBullets;
        m_stateTimer = 0;
        TryFinale();
    }
    // Rebound every frame: she keeps the dash sheet, not the laser's poses.
    BindSheet(false, LayerCharacters);
}

void CKasrinLast::magicBullets() {
    if (MagicBulletAttack(true)) {
        m_state = LastReturn;
        m_stateTimer = 0;
        TryFinale();
        return;
    }
    const int t = m_stateTimer;
    if (t % kCrossRunEvery == kCrossRunAt) {
        startCrossRun();
        return;
    }
    Move(m_vx, m_vy);
    if (t % kRingEvery != kRingAt || IsOffScreen(0)) return;
    const int stars = game->byDifficulty(3, 4, 5, 6, 7);
    for (int i = 0; i < stars; ++i) {
        const double a = RandRealTo(2 * kPi);
        // Centred on her feet, not her middle.
        AddBullet(new CTama(m_x, m_y, std::cos(a), std::sin(a), nullptr, TamaStar));
    }
    requestSound(SeShot);
}

// Across the field from the player, then outside the edge of a side drawn at random.
void CKasrinLast::startCrossRun() {
    m_x = (int(playerX()) + 240) % 480;
    m_y = (int(playerCentreY()) + 240) % 480 + m_height / 2;
    resetMotion(*this);
    switch (RandInt(4)) {
        case DashRight:
            m_x = kLeftOutside;
            m_vx = kRunSpeed;
            break;
        case DashLeft:
            m_x = kRightOutside;
            m_vx = -kRunSpeed;
            break;
        case DashDown:
            m_y = m_height / 2 - kOutsideMargin;
            m_vy = kRunSpeed;
            break;
        default:
            m_y = m_height / 2 + 480 + kOutsideMargin;
            m_vy = -kRunSpeed;
            break;
    }
    SetFacingAnimByVelocity("");
    requestSound(SeOpening);  // the dash's whoosh
}

void CKasrinLast::returnToField() {
    const int t = m_stateTimer;
    m_stateTimer = t + 1;
    if (t <= 0) {
        m_vx = m_vy = 0;
        // Each coordinate draws its aim only when she is near that edge (x first).
        if (m_x < kEdgeMargin || m_x > 480 - kEdgeMargin) m_vx = (RandSym(120) + 240 - m_x) / kReturnFrames;
        const double c = CentreY();
        if (c < kEdgeMargin || c > 480 - kEdgeMargin) m_vy = (RandSym(120) + 240 - c) / kReturnFrames;
        SetFacingAnimByVelocity("");
    } else if (t + 1 < kReturnFrames) {
        Move(m_vx, m_vy);
    } else {
        m_state = LastPause;
        m_stateTimer = 0;
        TryFinale();
    }
}

void CKasrinLast::HashState(const StateSink& sink) const {
    CKasrinEx::HashState(sink);
    const int ints[] = {m_bobFrames, m_dashesLeft, m_sideBase, m_pairSide, m_plainOnly ? 1 : 0};
    sink(ints, sizeof ints);
}
