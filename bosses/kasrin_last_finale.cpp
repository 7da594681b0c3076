// The last witch's finale: the condition that starts it, the flight to her
// point near the top with the blinking marks along the bottom edge, and the
// slow orbit from which she fires turning crosses and twisting rings, as
// plain bullets or as vacuum shots aimed at where she will be 250 frames on.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kasrin_last.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/turn_shot.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kExtraFinaleRate = 65;  // at Extra the finale comes once the cleaning rate is above this
constexpr double kPairOffset = 120;   // the pair's finale points lie this far left and right of the middle
constexpr double kApproachSpeed = 2;
constexpr int kMarkWait = 40;         // frames of marks before the finale (one less for the left twin)
constexpr int kMarkY = 470;
constexpr int kMarkXs[] = {40, 120, 200, 280, 360, 440};
constexpr int kLastBossTrack = 10;
constexpr double kStageMusicFade = -0.01;  // the stage music fades out over 100 frames

// The finale's rhythm: 950-frame cycles, firing for the first 600 of each.
constexpr int kCycle = 950;
constexpr int kFiringFrames = 600;
constexpr double kTurnRate = 0.007;   // radians a frame the crosses turn
constexpr int kCrossEvery = 10;
constexpr double kCrossSpeed = 4;
constexpr int kRingEvery = 8;
constexpr int kRingBullets = 10;
constexpr double kRingScale = 300;    // a ring's radius grows by about 300 x 0.02 = 6 pixels a frame
constexpr double kRingSpinFactor = 0.02;
constexpr double kQuietestTwist = 1.0 / 6000;  // stands in for a twist of exactly 0

}  // namespace

void CKasrinLast::TryFinale() {
    const bool extraAndClean = game->difficulty >= 4 && game->cleaningRate() > kExtraFinaleRate;
    if (!extraAndClean && m_pairSide == 0 && !m_plainOnly) return;
    const double cx = 240 + m_pairSide * kPairOffset;
    m_stateTimer = 0;
    m_targetX = cx;
    m_targetY = kLastFinaleY;
    const double a = std::atan2(kLastFinaleY - m_y, cx - m_x);
    m_vx = kApproachSpeed * std::cos(a);
    m_vy = kApproachSpeed * std::sin(a);
    m_state = LastFinaleApproach;
    BindSheet(false, LayerCharacters);
    SetFacingAnimByVelocity("");
    // Kept as designed: only the middle or right witch takes the music over, so a left
    // twin alone on a stage would leave the stage music playing.
    if (m_pairSide >= 0) setMusicFade(kStageMusicFade);
}

void CKasrinLast::approachFinale() {
    if (m_vx != 0 || m_vy != 0) {
        // Each coordinate stops on the point once it has reached or passed it.
        if ((m_targetX - m_x) * m_vx <= 0) {
            m_x = m_targetX;
            m_vx = 0;
        }
        if ((m_targetY - m_y) * m_vy <= 0) {
            m_y = m_targetY;
            m_vy = 0;
        }
        Move(m_vx, m_vy);
        return;
    }
    SetAnim("Front", false);
    const int t = m_stateTimer;
    m_stateTimer = t + 1;
    if (t % 8 < 4) {
        for (int x : kMarkXs) QueueWarningMark(x, kMarkY);
    } else if (t + 1 > m_pairSide + kMarkWait) {
        if (m_pairSide >= 0) PlayMusic(kLastBossTrack, 0);
        m_stateTimer = 0;
        m_x = m_targetX;
        m_y = m_targetY;
        m_state = LastFinale;
        game->bossEntering = this;
    }
}

OrbitPosition CKasrinLast::OrbitPoint(int t) const {
    const double p = m_pairSide;
    return {m_targetX + 80 * std::cos(t * (0.0023 + 0.0004 * p) + kPi / 2),
            m_targetY + 30 * std::sin(t * (0.0017 + 0.0005 * p))};
}

void CKasrinLast::finale() {
    const OrbitPosition here = OrbitPoint(m_stateTimer);
    m_x = here.x;
    m_y = here.y;
    const int t = ++m_stateTimer;
    const int k = t / kCycle, r = t % kCycle;
    // A lone witch always fires vacuum shots; a pair swaps kinds every cycle, in opposite phase.
    const bool plain = m_plainOnly || (m_pairSide > 0 && k % 2 == 1) || (m_pairSide < 0 && k % 2 == 0);
    if (r >= kFiringFrames) return;
    if (t % kCrossEvery == 0 && !AnySweptThisFrame()) fireCrosses(t, plain);
    if (t % kRingEvery == 0) fireRing(t, r, plain);
}

// Two crosses of four, turning in opposite directions.
void CKasrinLast::fireCrosses(int t, bool plain) {
    const double l = kTurnRate * t;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            const double a = i * kPi / 2 + (j == 0 ? l : kPi / 4 - l);
            const double vx = kCrossSpeed * std::cos(a), vy = kCrossSpeed * std::sin(a);
            CTama* bullet = plain ? new CTama(m_x, CentreY(), vx, vy, nullptr, TamaMiddle)
                                  : new CVacumoShot(*this, vx, vy, 0, 0, false);
            bullet->SetAnim("red", false);
            AddBullet(bullet);
        }
    }
}

// Ten bullets on a spiral whose twist swings one way and then the other over the firing frames.
void CKasrinLast::fireRing(int t, int r, bool plain) {
    const double l = kTurnRate * t;
    const double s = std::sin(0.01 * r);
    double w = 200 * (s * s * s * s * s) / 600;
    if (w == 0) w = kQuietestTwist;
    const double radialFactor = kRingScale / std::sin(w);
    const double spin = kRingSpinFactor * w;
    for (int i = 0; i < kRingBullets; ++i) {
        const double theta = 2 * kPi * i / kRingBullets + l / 2;
        CTama* bullet = plain ? new CTurnShot(m_x, CentreY(), radialFactor, theta, spin, nullptr, TamaMiddle)
                              : new CVacumoShot(*this, radialFactor, 1, theta, spin, true);
        bullet->SetAnim("blue", false);
        bullet->m_sweepable = false;
        AddBullet(bullet);
    }
}
