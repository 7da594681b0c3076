#include "bosses/kasrin.h"

#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/place_text.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Wandering over the lower half of the field.
constexpr double kWalkSpeed = 0.7;
constexpr int kTargetSpread = 50;  // RandSym range around the chosen point
constexpr int kWanderFrames = 300; // she attacks once she has wandered longer than this

// The star burst.
constexpr int kBurstFireUntil = 200;  // volleys only while the timer is below this
constexpr int kBurstEvery = 20;
constexpr int kBurstLength = 400;
constexpr double kBurstSpeed = 3;
constexpr double kBurstSlowing = 0.02;
constexpr double kBurstFloor = 2;     // the stars slow down to this speed and keep it

double thetaToPlayer(CGameObject& shooter) { return player ? shooter.AngleTo(*player) : 0; }

void backToWandering(CKasrin& boss) {
    boss.m_state = KasrinWandering;
    boss.m_stateTimer = 0;
    boss.SetCirclesState(CircleAttacking);
}

// A straight walk toward a point of the lower half; a new point when it is over.
// She stands still through the large laser (the attack zeroes her velocity).
void walk(CKasrin& boss) {
    if (boss.m_moveFrames > 0 || boss.m_state == KasrinBigLaser) {
        boss.Move(boss.m_vx, boss.m_vy);
        boss.m_moveFrames -= 1;
        return;
    }
    boss.m_targetX = RandInt(480);
    boss.m_targetY = RandInt(240) + 240;
    const double dx = boss.m_targetX + RandSym(kTargetSpread) - boss.m_x;
    const double dy = boss.m_targetY + RandSym(kTargetSpread) - boss.m_y;
    const double a = std::atan2(dy, dx);
    boss.m_vx = kWalkSpeed * std::cos(a);
    boss.m_vy = kWalkSpeed * std::sin(a);
    if (boss.m_vx != 0) {
        boss.m_moveFrames = int(dx / boss.m_vx);
        boss.SetFacingAnim(boss.m_vx, boss.m_vy, "Walk");
    }
}

void chooseAttack(CKasrin& boss) {
    boss.m_stateTimer = 0;
    PatternPicker& picker = boss.m_picker;
    picker.SetMaxRepeat(2);
    picker.SetWeight(KasrinBigLaser, 100);
    picker.SetWeight(KasrinMagicBullets, 100);
    picker.SetWeight(KasrinStarBurst, 100);
    // On the first stage below Extra the star burst is all she knows.
    if (game->difficulty == 4 || game->stage > 0) boss.m_state = picker.Pick();
    else boss.m_state = KasrinStarBurst;
    boss.SetCirclesState(CircleShrinking);
}

// Fans of stars that start fast and slow down, the first fan aimed; true when the attack is over.
bool starBurst(CKasrin& boss) {
    const int t = ++boss.m_stateTimer;
    if (t < kBurstFireUntil && t % kBurstEvery == 0 && !AnySweptThisFrame()) {
        const int fans = game->byDifficulty(1, 4, 5, 7, 9);
        const int perFan = game->byDifficulty(2, 3, 4, 5, 6);
        for (int i = 0; i < fans; ++i) {
            double b = i == 0 ? thetaToPlayer(boss) : RandRealTo(2 * kPi);
            for (int j = 0; j < perFan; ++j) {
                b += kPi / 16;
                const double c = std::cos(b), s = std::sin(b);
                // No colour is asked for: the little stars keep the sheet's first one, blue.
                CTama* star =
                    new CTama(boss.m_x, boss.CentreY(), kBurstSpeed * c, kBurstSpeed * s, nullptr, TamaLittleStar);
                star->SetMotion(kBurstSpeed * c, kBurstSpeed * s, -kBurstSlowing * c, -kBurstSlowing * s,
                                std::fabs(kBurstFloor * c), std::fabs(kBurstFloor * s), 1024, 1024);
                AddBullet(star);
            }
        }
        requestSound(SeShot);
    }
    return t >= kBurstLength;
}

}  // namespace

CKasrin::CKasrin() {
    m_picker.Init();
    m_width = 50;
    m_height = 75;
    m_shadowIndex = 1;
    m_clampToField = true;
}

void CKasrin::Place(int x, int y, const std::string& extra) {
    CEnemy::Place(x, y, WithoutFirstCharacter(extra));
    // Added in a wide type: a damaged stage text may hold a number at the edge of the int range.
    const long long n = game->byDifficulty(-1, 0, 1, 2, 7) + (long long)LeadingInteger(extra);
    m_circleCount = n >= kKasrinCircles ? kKasrinCircles : n <= 1 ? 1 : int(n);
    for (int i = 0; i < m_circleCount; ++i) m_circles[std::size_t(i)].Attach(x, y, this, i, "");
    m_targetX = m_x;
    m_targetY = m_y;
    m_moveFrames = 0;
    m_magicCount = 0;
    m_state = KasrinWandering;
    m_anim.bind(kKasrinSheet, LayerCharacters, 0);
    SetAnim("FrontStop", false);
    m_width = animSet(kKasrinSheet).frameWidth();
    m_height = animSet(kKasrinSheet).frameHeight();
}

void CKasrin::Update() {
    walk(*this);
    switch (m_state) {
        case KasrinWandering:
            if (++m_stateTimer > kWanderFrames) chooseAttack(*this);
            break;
        case KasrinMagicBullets:
            if (MagicBulletAttack(false)) backToWandering(*this);
            break;
        case KasrinBigLaser:
            if (LaserAttack(0, nullptr, true, false)) {
                m_moveFrames = 0;
                backToWandering(*this);
            }
            break;
        case KasrinStarBurst:
            if (starBurst(*this)) backToWandering(*this);
            break;
        default: break;
    }
    for (int i = 0; i < m_circleCount; ++i) m_circles[std::size_t(i)].Update();
    Draw();
    ++m_age;
}

void CKasrin::Draw() {
    CEnemy::Draw();
    for (int i = 0; i < m_circleCount; ++i) m_circles[std::size_t(i)].Draw();
}

void CKasrin::SetCirclesState(int state) {
    for (int i = 0; i < m_circleCount; ++i) {
        m_circles[std::size_t(i)].m_state = state;
        m_circles[std::size_t(i)].m_age = 0;
    }
}

void CKasrin::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_moveFrames,      m_circleCount,     m_magicCount,         m_picker.m_last,
                        m_picker.m_repeat, m_picker.m_maxRepeat, m_picker.weight(1), m_picker.weight(2),
                        m_picker.weight(3)};
    const double reals[] = {m_targetX, m_targetY};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
    for (int i = 0; i < m_circleCount; ++i) m_circles[std::size_t(i)].HashState(sink);
}
