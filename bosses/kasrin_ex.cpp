#include "bosses/kasrin_ex.h"

#include "app/game.h"
#include "bosses/freeze.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"
#include "world/stage_loader.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kDoorWait = 100;       // frames behind the door before the laser (she breaks it in the 101st)
constexpr int kDashWait = 500;       // frames of waiting between two dashes
constexpr int kVisitWalkFrames = 120;  // the visit from the top walks down 121 frames
constexpr double kVisitSpeed = 2;
constexpr double kDoorWalkStep = 0.5;  // down through the doorway, half a pixel a frame
constexpr double kDoorAim = 1;         // snaps to straight down
constexpr double kVisitAim = kTwoPi;   // snaps to straight right
constexpr double kSideDashSpeed = 20;

// The boss that owns the stage, as the intruder tells them apart.
enum StageBoss : int {
    OwnerPelune = 1,   // the puppeteer's shrine: the door, then dashes; her calls bring the visit
    OwnerMoribel = 4,  // only her calls bring dashes
    OwnerZenkira = 5,  // dashes, and her calls bring dashes or side dashes
    OwnerKurvela = 6,  // the intruder stays away
};

}  // namespace

void CKasrinEx::Place(int x, int y, const std::string& extra) {
    CKasrin::Place(x, y, extra);
    BindSheet(false, LayerCharacters);
    m_clampToField = false;  // she comes from outside the field and ignores walls
    m_mapCollision = false;
    m_doorBreakTime = 0;
    m_dashSide = DashLineUp;
    m_callRequest = 0;
    m_callDelay = 0;
    // Before her first dash set-up a side dash would read this: any value of 2 or
    // more starts that run at once, as later ones do.
    m_dashDelay = 120;
    ResetFreeze();
    if (StageBossKind == OwnerPelune) {
        BindSheet(true, LayerGround);
        m_x = kShrineDoorX;
        m_y = 150;  // behind the door, hidden by the building
    }
}

void CKasrinEx::Update() {
    switch (m_state) {
        case IntruderWaiting: waitForBreakIn(); break;
        case IntruderDashing:
            if (DashAttack(false, false)) {
                m_state = IntruderWaiting;
                m_stateTimer = 0;
            }
            break;
        case IntruderBreakingDoor: breakDoor(); break;
        case IntruderVisiting: visitFromTop(); break;
        case IntruderSideDash: startSideDash(); break;
        default: break;
    }
    Draw();
    ++m_age;
}

// A request of 0 reads as no request at all (the wait only answers a non-zero one).
void CKasrinEx::CallIn(int request, int delay) {
    m_callRequest = request;
    m_callDelay = delay;
}

void CKasrinEx::waitForBreakIn() {
    const int t = m_stateTimer;
    m_stateTimer = t + 1;
    // A call made while she was busy is not heard.
    if (t <= 0) m_callRequest = m_callDelay = 0;
    if (m_callRequest != 0) {
        answerCall();
        return;
    }
    switch (StageBossKind) {
        case OwnerMoribel:
        case OwnerKurvela: return;
        case OwnerPelune:
            if (m_doorBreakTime == 0) {
                if (t + 1 > kDoorWait) {
                    m_stateTimer = 0;
                    m_state = IntruderBreakingDoor;
                }
                return;
            }
            break;
        default: break;
    }
    if (t + 1 > kDashWait) {
        m_stateTimer = 0;
        m_state = IntruderDashing;
    }
}

void CKasrinEx::answerCall() {
    m_stateTimer = 0;
    switch (StageBossKind) {
        case OwnerPelune:
            m_x = kShrineDoorX;
            m_y = 0;
            m_state = IntruderVisiting;
            m_stateTimer = -kVisitWalkFrames;
            BindSheet(true, LayerGround);
            break;
        case OwnerMoribel: m_state = IntruderDashing; break;
        case OwnerZenkira: m_state = m_callRequest <= 0 ? IntruderSideDash : IntruderDashing; break;
        default: break;  // other stages ignore calls; the next frame's wait drops it
    }
}

void CKasrinEx::breakDoor() {
    // The laser stores its full-width time as the door's break time; once it is over
    // she walks down through the doorway and dashes on straight down.
    if (!LaserAttack(kDoorAim, &m_doorBreakTime, false, false)) return;
    SetAnim("FrontWalk", false);
    m_y += kDoorWalkStep;
    if (m_y > kShrineDoorLine) {
        BindSheet(true, LayerCharacters);
        m_state = IntruderDashing;
        m_stateTimer = 0;
        m_dashSide = DashDown;
        SetAnim("FrontStop", false);
    }
}

void CKasrinEx::visitFromTop() {
    // The calling puppeteer watches m_vy: 2 walking in, 0 standing, -2 leaving.
    m_vx = 0;
    m_vy = kVisitSpeed;
    if (m_stateTimer <= 0) {
        m_stateTimer += 1;
        Move(0, kVisitSpeed);
        return;
    }
    if (!LaserAttack(kVisitAim, nullptr, false, false)) {
        m_vy = 0;
        return;
    }
    SetAnim("BackWalk", false);
    m_vy = -kVisitSpeed;
    Move(m_vx, -kVisitSpeed);
    if (m_y < 0) {
        m_stateTimer = 0;
        m_state = IntruderDashing;  // m_dashSide is still DashLineUp: the dash lines up with the player
    }
}

void CKasrinEx::startSideDash() {
    const int t = m_stateTimer;
    m_stateTimer = t + 1;
    if (t <= m_callDelay || (game && game->slowMotion)) return;
    const int side = RandInt(2);
    BindSheet(false, LayerCharacters);
    m_vx = side == 0 ? kSideDashSpeed : -kSideDashSpeed;
    m_vy = m_ax = m_ay = 0;
    m_minVx = m_minVy = -1;
    m_maxVx = m_maxVy = 1024;
    m_x = side == 0 ? -40 : 520;
    m_y = (player ? player->CentreY() : 240) + m_height / 2;
    // The run starts with the next DashAttack, without set-up or warning.
    m_stateTimer = m_dashDelay - 1;
    m_state = IntruderDashing;
}

void CKasrinEx::HashState(const StateSink& sink) const {
    CKasrin::HashState(sink);
    const int ints[] = {m_doorBreakTime, m_callRequest, m_callDelay, m_dashDelay, m_dashSide};
    sink(ints, sizeof ints);
}
