// The magician's announced attacks: blooms, the fountain with its drops, and
// the rings around the player under the white-out, with the behaviours of
// their bullets.
#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/moribel.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Blooms.
constexpr int kBloomsLength = 540;
constexpr int kBloomGroup = 7;           // three blooms, then a pause of four periods
constexpr int kBloomsInGroup = 3;
constexpr int kBloomReach = 150;         // up to 149 pixels to her side
constexpr int kBloomSpreadY = 40;
constexpr double kBloomFall = 4;
constexpr int kBloomsTurnEvery = 60;
constexpr int kBloomGrowth = 20;         // frames of fading in, shrinking from twice the size
constexpr double kBloomShardSpeed = 2;

// Fountain and drops.
constexpr int kFountainLength = 520;
constexpr int kFountainEvery = 8;
constexpr int kFountainBase = 16, kFountainMax = 25, kFountainGrowEvery = 40;
constexpr double kFountainSpacing = kPi / 12;
constexpr double kFountainSpeed = 2;
constexpr int kDropBand = 120;           // the drops start in the top 120 pixels
constexpr int kFountainTurnFrom = 120;
constexpr int kFountainTurnEvery = 40;
constexpr double kMiddleLeft = 160, kMiddleRight = 320;  // she keeps to the middle band
constexpr int kDropDelay = 20;           // frames the drop marker shows before the drop falls

// Rings around the player and the white-out.
constexpr int kRingsFrom = 81, kRingsUntil = 311, kRingsEvery = 10;
constexpr double kInnerRing = 180, kOuterRing = 270;
constexpr int kWhiteFrom = 321, kWhiteUntil = 620;
constexpr int kWhiteHalf = 150;          // frames to full white, and back
constexpr int kRingsWhiteLength = 681;
constexpr int kRingFadeIn = 40;          // a ring bullet fades in harmless, then hangs, then splits
constexpr int kRingSplitAt = 80;
constexpr double kSplitSlowing = 0.01, kSplitFloor = 0.8;

CTama* shotAt(double x, double yc, double angle, double speed, int kind) {
    return new CTama(x, yc, speed * std::cos(angle), speed * std::sin(angle), nullptr, kind);
}

// A marker that fades in while shrinking to its size: scale from `from` down to 1, alpha up to 128.
void fadeInShrinking(CTama& bullet, double from, int frames) {
    bullet.SetCanHit(false);
    bullet.SetAnimScale(from - (from - 1) * bullet.m_age / frames);
    bullet.SetAnimBlend(int(AnimBlend::Alpha), 128 * bullet.m_age / frames);
}

}  // namespace

// --- Blooms ---

void CMoribel::blooms(int t) {
    if (t >= kBloomsLength) {
        enter(MoribelRest);
        return;
    }
    const int f = game->byDifficulty(6, 4, 3, 4, 3);
    if (t % f == 0 && (t / f) % kBloomGroup < kBloomsInGroup && !AnySweptThisFrame()) {
        const int g = t / f;
        int dx = RandInt(kBloomReach);
        if (g % kBloomGroup % 2 == 0) dx = -dx;  // left, right, left
        const int dy = RandSym(kBloomSpreadY);
        auto* bloom = new CTama(m_x + dx, CentreY() + dy, 0, kBloomFall, moribel::BloomBurst, TamaBig);
        bloom->m_value = game->byDifficulty(8, 8, 8, 9, 8);
        bloom->SetAnim("green", false);
        AddBullet(bloom);
        requestSound(SeSpecialShot);
    }
    if (t % kBloomsTurnEvery == 0) {
        const double a = PickDirection(true);
        m_vx = std::cos(a) / 3;
        m_vy = std::sin(a) / 3;
        // She always drifts sideways toward the player.
        if (player && (player->m_x - m_x) * m_vx < 0) m_vx = -m_vx;
    }
    Move(m_vx, m_vy);
}

void moribel::BloomBurst(CTama& bullet) {
    if (bullet.m_age <= kBloomGrowth) {
        const double grown = double(bullet.m_age) / kBloomGrowth;
        bullet.SetAnimScale(2 - grown);
        bullet.SetAnimBlend(int(AnimBlend::Add), int(grown * 255));
        return;
    }
    bullet.m_behavior = nullptr;
    for (std::int64_t i = 0; i < bullet.m_value; ++i) {
        const double a = RandRealTo(2 * kPi);
        CTama* shard = shotAt(bullet.m_x, bullet.CentreY(), a, kBloomShardSpeed, TamaSmall);
        shard->SetAnim("green", false);
        AddBullet(shard);
    }
}

// --- Fountain and drops ---

namespace {

void fountainBullet(const CGameObject& boss, double angle) {
    CTama* bullet = shotAt(boss.m_x, boss.CentreY(), angle, kFountainSpeed, TamaBullet6);
    bullet->SetAnimFull("aqua", angle, 1, false);
    AddBullet(bullet);
}

// g bullets fanned around straight up, pi/12 apart, the left one of each pair first.
void fountainFan(const CGameObject& boss, int g) {
    const double shift = g % 2 == 0 ? kFountainSpacing / 2 : 0;
    for (int i = 0; i < (g + 1) / 2; ++i) {
        const double off = i * kFountainSpacing + shift;
        fountainBullet(boss, -off - kPi / 2);
        if (off != 0) fountainBullet(boss, off - kPi / 2);  // an odd fountain's middle bullet is single
    }
}

}  // namespace

void CMoribel::fountain(int t) {
    if (t == 1) {
        m_vx = m_vy = 0;
        return;
    }
    if (t >= kFountainLength) {
        enter(MoribelRest);
        return;
    }
    if (t % kFountainEvery == 0 && !AnySweptThisFrame())
        fountainFan(*this, std::min(kFountainBase + t / kFountainGrowEvery, kFountainMax));
    if (t % kFountainEvery == 0) {
        const int n = game->byDifficulty(1, 3, 5, 6, 5);
        for (int i = 0; i < n; ++i) {
            const int yc = RandInt(kDropBand);
            const int x = RandInt(480);
            AddBullet(new CTama(x, yc, 0, 0, moribel::DropSpawner, TamaSmall));
        }
    }
    if (t > kFountainTurnFrom && t % kFountainTurnEvery == 0) {
        const double a = PickDirection(true);
        m_vx = std::cos(a);
        m_vy = 0.5 * std::sin(a);
        if ((m_vx < 0 && m_x < kMiddleLeft) || (m_vx > 0 && m_x > kMiddleRight)) m_vx = -m_vx;
    }
    Move(m_vx, m_vy);
}

void moribel::DropSpawner(CTama& bullet) {
    if (bullet.m_age < kDropDelay) {
        fadeInShrinking(bullet, 5, kDropDelay);
        return;
    }
    if (bullet.m_age != kDropDelay) return;
    auto* drop = new CTama(bullet.m_x, bullet.CentreY(), 0, 1 + 0.05 * RandInt(70), nullptr, TamaBullet6);
    drop->SetAnimFull("blue", kPi / 2, 1, false);
    AddBullet(drop);
    bullet.m_state = 1;
}

// --- Rings around the player and the white-out ---

namespace {

void ringBullet(double radius, double m) {
    const double px = player ? player->m_x : 240, pcy = player ? player->CentreY() : 240;
    const double x = px + radius * std::cos(m), yc = pcy + radius * std::sin(m);
    auto* bullet = new CTama(x, yc, 0, 0, moribel::RingSplit, TamaMiddle);
    bullet->SetAnim("red", false);
    bullet->m_param = m - kPi;  // toward the player as she stands now
    AddBullet(bullet);
}

void whiteOut(int u) {
    const int alpha = std::min(u <= kWhiteHalf ? u * 255 / kWhiteHalf : (2 * kWhiteHalf - u) * 255 / kWhiteHalf, 255);
    AnimPlayer& white = drawQueue.pushImage(240, 240, LayerOverlay, game->images.whiteScreen, true, 480);
    white.setSourceRect(0, 0, 480, 480);
    white.setBlend(int(AnimBlend::Alpha), alpha);
}

}  // namespace

void CMoribel::ringsAndWhiteOut(int t) {
    if (t == 1) {
        m_vx = m_vy = 0;
    } else if (t >= kRingsFrom && t <= kRingsUntil && (t - kRingsFrom) % kRingsEvery == 0) {
        const int q = (t - kRingsFrom) / kRingsEvery;
        const int n = 5 + 2 * (q / 8);
        const double r0 = (q % 8) * kPi / (4 * n);
        for (int k = 0; k < n; ++k) {
            const double m = 2 * kPi * k / n + r0;
            ringBullet(kInnerRing, m);
            if (q % 2 == 0) ringBullet(kOuterRing, m);
        }
        requestSound(SeSpecialShot);
    } else if (t >= kWhiteFrom && t <= kWhiteUntil) {
        whiteOut(t - kWhiteFrom);
    } else if (t >= kRingsWhiteLength) {
        enter(MoribelRest);
    }
}

void moribel::RingSplit(CTama& bullet) {
    if (bullet.m_age < kRingFadeIn) {
        fadeInShrinking(bullet, 5, kRingFadeIn);
        return;
    }
    if (bullet.m_age < kRingSplitAt) {
        bullet.SetCanHit(true);
        bullet.SetAnimBlend(int(AnimBlend::None), 0);
        bullet.SetAnimScale(1);
        return;
    }
    for (int j = 0; j < 3; ++j) {
        const double b = bullet.m_param + 2 * kPi * j / 3;
        auto* piece = new CTama(bullet.m_x, bullet.CentreY(), 1, 1, nullptr, TamaMiddle);
        piece->SetAnim("red", false);
        const double c = std::cos(b), s = std::sin(b);
        piece->SetMotion(c, s, -kSplitSlowing * c, -kSplitSlowing * s, std::fabs(kSplitFloor * c),
                         std::fabs(kSplitFloor * s), 1024, 1024);
        AddBullet(piece);
    }
    bullet.m_behavior = nullptr;
    bullet.m_state = 1;
}
