// The swordswoman's half-phantom: it bobs beside her and trails her; from
// 40 % it attacks on its own (a barrage from the top of the field, or shots
// thrown outward while it trails her); at 70 % it takes her shape and runs
// her own attack logic as a half-transparent double.
#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/zenkira.h"
#include "objects/collision.h"
#include "objects/hansya.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBobHeight = 10;
constexpr double kBobRate = 0.03;
constexpr double kFollowReachSq = 900;  // it closes in from 30 pixels on...
constexpr double kFollowNearest = 30;   // ...one pixel a frame, and stops at 30
constexpr int kOwnerOffsetX = 10;

// Its own attacks (states of PhantomAttack).
enum PhantomState : int {
    PhantomWaiting = 0,
    PhantomFlyingUp = 1,
    PhantomBarrage = 2,
    PhantomShooting = 3,
};
constexpr double kBarrageX = kPhantomBarrageX, kBarrageY = kPhantomBarrageY;
constexpr double kFlySpeed = 3;
constexpr int kBarrageFrames = 600;
constexpr double kBarrageSpeed = 2;
constexpr double kAimedSpeed = 1;
// Beyond a field's height of steps a double still in a wall cannot get out by stepping.
constexpr int kMostWallSteps = 512;

double angleToPlayer(CGameObject& self) { return player ? self.AngleTo(*player) : 0; }

}  // namespace

void CHanYuurei::Attach(CZenkira& owner) {
    m_owner = &owner;
    CEnemy::Place(int(owner.m_x) + kOwnerOffsetX, int(owner.m_y), "");
    m_anim.bind(kPhantomSheet, LayerCharacters, 0);
    SetAnim("Yurei", false);
    SetCanHit(false);  // the phantom never hurts by touch
    m_shadowIndex = 2;
    m_width = 40;
    m_height = 60;
    m_mapCollision = false;
    m_mode = PhantomTrailing;
    m_state = 0;
    m_stateTimer = 0;
    m_slashRadius = 0;
    m_slashLaser = nullptr;
    m_dirName = "Front";
    Update();
    m_age = 0;
}

void CHanYuurei::Update() {
    m_anim.setLift(kBobHeight * std::sin(kBobRate * m_age) + m_owner->m_height / 3);
    switch (m_mode) {
        case PhantomTrailing: Follow(); break;
        case PhantomAttacking: PhantomAttack(); break;
        case PhantomDouble:
            m_anim.setLift(0);
            DoubleAI();
            break;
        default: break;
    }
    ++m_age;
}

void CHanYuurei::CellLift(double& up, double& down) const {
    if (m_mode == PhantomDouble) {
        up = down = 0;
        return;
    }
    const double floating = m_owner ? m_owner->m_height / 3 : 0;
    up = floating + kBobHeight;
    down = -(floating - kBobHeight);  // never drawn below its feet
}

double CHanYuurei::drawnCentreY() const { return CentreY() - m_anim.lift(); }

void CHanYuurei::Follow() {
    const double ownerCy = m_owner->CentreY();
    const double dx = m_x - m_owner->m_x, dy = CentreY() - ownerCy;
    const double distSq = dx * dx + dy * dy;
    if (distSq < kFollowReachSq) return;
    const double a = std::atan2(dy, dx);
    const double r = std::max(std::sqrt(distSq) - 1, kFollowNearest);
    m_x = m_owner->m_x + r * std::cos(a);
    m_y = ownerCy + r * std::sin(a) + m_height / 2;
    // mended: trailing her at the top edge it floated above the field; it stays
    // where its whole cell shows (and waits at the edge while she is out).
    double up = 0, down = 0;
    CellLift(up, down);
    const CellBounds inside = CellOnField(up, down);
    m_x = inside.clampX(m_x);
    m_y = inside.clampY(m_y);
}

void CHanYuurei::PhantomAttack() {
    switch (m_state) {
        case PhantomWaiting: {
            const int t = ++m_stateTimer;
            if (t > game->byDifficulty4(400, 200, 100, 50)) {
                m_stateTimer = 0;
                const int p = game->byDifficulty4(0, 10, 20, 30);
                m_state = RandInt(100) < p ? PhantomFlyingUp : PhantomShooting;
            }
            Follow();
            break;
        }
        case PhantomFlyingUp: flyToBarragePoint(); break;
        case PhantomBarrage: barrage(); break;
        case PhantomShooting: trailingShots(); break;
        default: break;
    }
}

void CHanYuurei::flyToBarragePoint() {
    if (m_x == kBarrageX && m_y == kBarrageY) {
        m_stateTimer = 0;
        m_state = PhantomBarrage;
        return;
    }
    if (m_stateTimer++ == 0) {
        if (m_y < kBarrageY) {
            // Already above the line: no barrage this time.
            m_state = PhantomWaiting;
            m_stateTimer = 0;
            return;
        }
        // mended: aimed from its feet, which are what must arrive; aimed from its centre a
        // phantom just below the line headed down and never got there, its attacks over.
        const double a = std::atan2(kBarrageY - m_y, kBarrageX - m_x);
        m_vx = kFlySpeed * std::cos(a);
        m_vy = kFlySpeed * std::sin(a);
        return;
    }
    Move(m_vx, m_vy);
    if ((kBarrageX - m_x) * m_vx <= 0) m_x = kBarrageX;
    if (m_y + m_vy <= kBarrageY) m_y = kBarrageY;
}

void CHanYuurei::barrage() {
    const int t = ++m_stateTimer;
    if (t >= kBarrageFrames) {
        // The barrage is frames 1 to 599; the last frame only ends it.
        m_state = PhantomWaiting;
        m_stateTimer = 0;
        return;
    }
    if (AnySweptThisFrame()) return;
    const int b = game->byDifficulty4(20, 15, 10, 5);
    const double cy = drawnCentreY();
    if (t % b == 0) {
        // A fan swinging between a quarter and three quarters of a half turn every 200 frames.
        const int k = std::abs(20 - (t / 5) % 40);
        const double a = k * (kPi / 2) / 20 + kPi / 4;
        AddBullet(new CHansya(m_x, cy, kBarrageSpeed * std::cos(a), kBarrageSpeed * std::sin(a), nullptr, TamaSmall));
    }
    if (t % b == b / 2 && (t / b) % game->byDifficulty4(64, 48, 32, 24) == 0) {
        const double a = angleToPlayer(*this);
        auto* aimed = new CHansya(m_x, cy, kAimedSpeed * std::cos(a), kAimedSpeed * std::sin(a), nullptr, TamaBig);
        aimed->SetAnimFull("yellow", a, 1, false);
        AddBullet(aimed);
        requestSound(SeSpecialShot);
    }
}

void CHanYuurei::trailingShots() {
    Follow();
    const int t = ++m_stateTimer;
    if (m_owner->m_slashRadius != 0 || AnySweptThisFrame()) return;
    if (t % game->byDifficulty4(30, 20, 10, 10) != 0) return;
    const double speed = game->byDifficulty4(20, 25, 30, 35) * 0.1;
    const double cy = drawnCentreY();
    // Thrown outward, away from her.
    const double a = m_owner->AngleToPoint(m_x, cy);
    auto* shot = new CHansya(m_x, cy, speed * std::cos(a), speed * std::sin(a), nullptr, TamaWedge);
    shot->SetAnimFull("yellow", a, 1, false);
    AddBullet(shot);
}

void CHanYuurei::DoubleAI() {
    if (ZenkiraAI() != ZenkiraChooseAttack) return;
    // Only the weights her wandering set are ever non-zero here: the double
    // chooses among the sword attacks and joins her dashes when she starts them.
    if (m_owner->m_state == ZenkiraRings) m_picker.SetWeight(ZenkiraRings, 0);
    m_state = m_picker.Pick();
}

void CHanYuurei::stepOutOfWalls() {
    // Before 1.02 the way out was chosen again before every step; since then once.
    const bool everyStep = game && game->rulesVersion < 1.02;
    double step = m_y > 240 ? -1 : 1;
    // mended: the walk out is bounded; a wall reaching the field's edge (or, under the
    // old rule, one around the middle) kept the game stepping forever. A double still
    // in a wall then walks through walls until her wandering takes her out.
    for (int i = 0; Move(0, 0) != 0; ++i) {
        if (i == kMostWallSteps) {
            m_mapCollision = false;
            return;
        }
        if (everyStep) step = m_y > 240 ? -1 : 1;
        m_y += step;
    }
}

void CHanYuurei::SetMode(int mode) {
    if (m_mode >= mode) return;
    m_mode = mode;
    m_state = 0;
    m_stateTimer = 0;
    if (mode != PhantomDouble) return;
    m_width = 84;
    m_height = 96;
    // mended: the double took her shape where the floating phantom's feet were,
    // often with most of her 96-pixel sprite above the field; it stands where its
    // whole cell shows, then out of any wall.
    const CellBounds inside = CellOnField(0, 0);
    m_x = inside.clampX(m_x);
    m_y = inside.clampY(m_y);
    m_mapCollision = true;
    stepOutOfWalls();
    m_anim.bind(kZenkiraSheet, LayerCharacters, 0);
    m_dirName = "Front";
    WalkAnim();
    reflectorList[1] = this;
    m_vx = m_vy = 0;
    m_shadowIndex = 1;
    SetAnimBlend(int(AnimBlend::Alpha), 128);  // half transparent
}

void CHanYuurei::HashState(const StateSink& sink) const {
    CZenkiraBase::HashState(sink);
    const int ints[] = {m_mode};
    const double lift = m_anim.lift();
    sink(ints, sizeof ints);
    sink(&lift, sizeof lift);
}
