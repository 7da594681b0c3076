#include "bosses/frizel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/freeze.h"
#include "objects/bullet.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Walking around home.
constexpr int kTargetRangeX = 180;  // RandSym range: up to 179 pixels left or right of home
constexpr int kTargetRangeY = 30;   // up to 29 pixels above or below home
constexpr int kStandFrames = 30;    // she walks again once she has stood longer than this
constexpr double kVerticalBias = 0.5;  // |sin| x this below |cos| counts as a sideways walk

// Wandering fire.
constexpr int kWanderQuietFrames = 100;  // no fire in the first frames of the pattern
constexpr int kWanderLength = 300;       // the pattern ends once it has run longer than this
constexpr double kWanderSpeed = 5;
constexpr double kWanderSpread = 0.1;

// Standing fans.
constexpr int kFansLength = 550;
constexpr int kFansQuietFrames = 100;
constexpr double kFanSpeed = 2.5;
constexpr double kFanSpread = 0.14;
constexpr int kSideRowEvery = 30;
constexpr int kSideRowCycle = 7;
constexpr double kSideRowStep = 1.5;  // speed added per bullet along a side row
constexpr int kTurnHoldFrom = 52;
constexpr int kTurnAt = 70;

// The freeze.
constexpr int kFreezeFireFrom = 5;
constexpr int kFreezeFireTo = 149;
constexpr int kFreezeHoldFrom = 170;
constexpr int kFreezeReleaseAt = 210;
constexpr int kFreezeLength = 320;
constexpr std::array<const char*, 6> kFreezeColours = {"blue", "red", "green", "aqua", "purple", "yellow"};

// Splitting shots.
constexpr int kSplitLength = 560;
constexpr int kSplitEvery = 80;
constexpr double kSplitShotSpeed = 3;

// Every bullet Frizel fires leaves from her centre.
CTama* bulletFrom(const CGameObject& shooter, double angle, double speed, TamaBehavior behavior, int kind) {
    return new CTama(shooter.m_x, shooter.CentreY(), speed * std::cos(angle), speed * std::sin(angle), behavior,
                     kind);
}

// A kind-7 bullet drawn along its direction of flight.
CTama* orientedBullet(const CGameObject& shooter, double angle, double speed, TamaBehavior behavior,
                      const char* look) {
    CTama* bullet = bulletFrom(shooter, angle, speed, behavior, TamaBullet7);
    bullet->SetAnimFull(look, angle, 1.0, false);
    return bullet;
}

}  // namespace

CFrizel::CFrizel() {
    m_picker.Init();
    m_width = 50;
    m_height = 75;
    m_shadowIndex = 3;
}

void CFrizel::Place(int x, int y, const std::string& extra) {
    CEnemy::Place(x, y, extra);
    m_homeX = x;
    m_homeY = y;
    m_patternTime = 0;
    m_walkFrames = 0;
    m_walkState = FrizelWalking;
    m_pattern = FrizelWanderingFire;
    m_stepX = m_stepY = 0;
    m_canHit = false;  // her body is harmless; only her bullets hurt
    m_anim.bind(kFrizelSheet, LayerCharacters, 20);
    SetAnim("FrontWalk3", false);
    ResetFreeze();
}

void CFrizel::Update() {
    walk();
    const double theta = player ? AngleTo(*player) : 0;
    switch (m_pattern) {
        case FrizelWanderingFire: wanderingFire(theta); break;
        case FrizelStandingFans: standingFans(theta); break;
        case FrizelFreeze: freeze(theta); break;
        case FrizelSplittingShots: splittingShots(theta); break;
        default: break;
    }
    Draw();
    ++m_age;
}

// --- Walking ---

void CFrizel::chooseTarget() {
    // Two separate statements keep the draws in their order: x first.
    m_targetX = m_homeX + RandSym(kTargetRangeX);
    m_targetY = m_homeY + RandSym(kTargetRangeY);
    const double a = std::atan2(m_targetY - m_y, m_targetX - m_x);
    m_stepX = std::cos(a);
    m_stepY = std::sin(a);
    const bool sideways = std::fabs(m_stepY) * kVerticalBias < std::fabs(m_stepX);
    if (sideways) SetAnim(m_stepX > 0 ? "Right" : "Left", false);
    else SetAnim("Fromt", false);  // the sheet's name for the walk toward or away from the viewer
}

void CFrizel::walk() {
    m_walkPrevX = m_x;
    m_walkPrevY = m_y;
    if (m_walkState == FrizelStanding) {
        SetAnim("Front", false);
        if (++m_walkFrames > kStandFrames) {
            m_walkFrames = 0;
            m_walkState = FrizelWalking;
        }
        return;
    }
    if (m_stepX == 0 || m_stepY == 0 || m_walkFrames == 0) chooseTarget();
    // She floats: no walls, no field bounds, no contact with the player.
    m_x += m_stepX;
    m_y += m_stepY;
    ++m_walkFrames;
    const bool reachedX = (m_targetX - m_x) * (m_walkPrevX - m_x) >= 0;
    const bool reachedY = (m_targetY - m_y) * (m_walkPrevY - m_y) >= 0;
    if (reachedX || reachedY) {
        m_walkState = FrizelStanding;
        m_walkFrames = 0;
        SetAnim("Front", false);
    }
}

// --- Pattern 0: wandering fire, then the choice of the next attack ---

void CFrizel::wanderingFire(double theta) {
    const int t = m_patternTime;
    if (t > kWanderQuietFrames && t % game->byDifficulty(20, 10, 10, 8, 10) == 0 && RandInt(3) == 0) {
        const int k = RandInt(game->byDifficulty(1, 2, 3, 3, 3));
        for (int i = -k; i <= k; ++i) {
            AddBullet(orientedBullet(*this, theta + kWanderSpread * i, kWanderSpeed, nullptr, "aqua"));
        }
        requestSound(SeShot);
    }
    if (++m_patternTime > kWanderLength) {
        m_patternTime = 0;
        pickNextPattern();
    }
}

void CFrizel::pickNextPattern() {
    const bool halfClean = game->cleaningRate() >= kFrizelFreezeRate;
    m_picker.SetMaxRepeat(2);
    m_picker.SetWeight(FrizelFreeze, halfClean ? 100 : 0);
    // Asked every time, granted once: the first choice with the freeze allowed is the freeze.
    m_picker.SetForce(FrizelFreeze, true);
    m_picker.SetWeight(FrizelSplittingShots, 100);
    m_picker.SetWeight(FrizelStandingFans, 100);
    m_pattern = m_picker.Pick();
    if (m_pattern == FrizelFreeze) game->bossEntering = this;
}

// --- Pattern 1: standing fans ---

void CFrizel::standingFans(double theta) {
    const int t = ++m_patternTime;
    m_walkState = FrizelStanding;
    m_walkFrames = 0;
    if (t >= kFansLength) {
        m_patternTime = 0;
        m_pattern = FrizelWanderingFire;
        return;
    }
    if (t > kFansQuietFrames && t % game->byDifficulty(100, 80, 70, 55, 70) == 0) {
        // On Easy the half-width is -1: no aimed fan at all.
        const int k = game->byDifficulty(-1, 1, 2, 4, 2);
        for (int i = -k; i <= k; ++i) {
            CTama* bullet = bulletFrom(*this, theta + kFanSpread * i, kFanSpeed, nullptr, TamaSmall);
            bullet->SetAnim("yellow", false);
            AddBullet(bullet);
            requestSound(SeSpecialShot);
        }
    }
    const int row = (t / kSideRowEvery) % kSideRowCycle;
    if (t % kSideRowEvery == 0 && row < game->byDifficulty(4, 4, 5, 5, 5)) {
        const double d = row * kPi / 16 + kPi / 32;
        const int count = game->byDifficulty(3, 3, 4, 5, 4);
        for (int i = 1; i <= count; ++i) {
            const double g = kSideRowStep * i;
            // Mirror images: one row to the left, one to the right, both leaning down by d.
            CTama* left = new CTama(m_x, CentreY(), -g * std::cos(d), g * std::sin(d), frizel::turnAfterPause,
                                    TamaBullet7);
            left->m_value = i;
            left->SetAnimFull("aqua", kPi - d, 1.0, false);
            AddBullet(left);
            CTama* right = new CTama(m_x, CentreY(), g * std::cos(d), g * std::sin(d), frizel::turnAfterPause,
                                     TamaBullet7);
            right->m_value = i;
            right->SetAnimFull("aqua", d, 1.0, false);
            AddBullet(right);
        }
        requestSound(SeShot);
    }
}

void frizel::turnAfterPause(CTama& bullet) {
    if (bullet.m_age >= kTurnHoldFrom && bullet.m_age < kTurnAt) {
        // Undo the coming move: the bullet hangs in the air.
        bullet.m_x -= bullet.m_vx;
        bullet.m_y -= bullet.m_vy;
    } else if (bullet.m_age == kTurnAt) {
        const double s = bullet.m_vx > 0 ? 1 : -1;
        const double i = double(bullet.m_value);
        const double vx = -s * bullet.m_vy * 0.9 / (i + 1);
        const double vy = 1.5 * s * bullet.m_vx / i;
        bullet.m_vx = vx;
        bullet.m_vy = vy;
        bullet.SetAnimAngle(std::atan2(vy, vx));
    }
}

// --- Pattern 2: the freeze ---

void CFrizel::freeze(double theta) {
    const int t = ++m_patternTime;
    if (t >= kFreezeFireFrom && t <= kFreezeFireTo) {
        FreezeCounter = 0;
        const int n = t > game->byDifficulty(200, 200, 120, 40, 120) ? 2 : 1;
        for (int j = 0; j < n; ++j) {
            const double a = theta + RandSym(3140) / 2200.0;
            const double speed = RandInt(std::min(t / 10, game->byDifficulty(3, 5, 7, 9, 7))) + 2;
            CTama* bullet = bulletFrom(*this, a, speed, FreezeBehavior, TamaSmall);
            const int slot = AddBullet(bullet);
            if (slot != -1) bullet->SetAnim(kFreezeColours[std::size_t(slot) % kFreezeColours.size()], false);
        }
        if (t % 3 == 0) requestSound(SeShot);
    } else if (t >= kFreezeHoldFrom && t < kFreezeReleaseAt) {
        FreezeCounter += 1;
    } else if (t == kFreezeReleaseAt) {
        FreezeCounter = -1;
    } else if (t > kFreezeReleaseAt && t < kFreezeLength) {
        FreezeCounter -= 1;
    } else if (t >= kFreezeLength) {
        m_pattern = FrizelWanderingFire;
        m_patternTime = 0;
        FreezeCounter = 0;
    }
}

// --- Pattern 3: splitting shots ---

void CFrizel::splittingShots(double theta) {
    const int t = ++m_patternTime;
    if (t >= kSplitLength) {
        m_patternTime = 0;
        m_pattern = FrizelWanderingFire;
        return;
    }
    if (t < kSplitEvery || t % kSplitEvery != 0) return;
    const double g = RandSym(3140) / 16000.0 + 0.02;
    const int e = t / kSplitEvery - 1;  // 0 to 5: three shots turning one way, three the other
    const double a = e <= 2 ? theta + g * e : theta - g * (6 - e);
    CTama* bullet = orientedBullet(*this, a, kSplitShotSpeed, frizel::splitWhileYoung, "blue");
    bullet->m_param = a;
    bullet->m_value = RandInt(255) % 2 == 1 ? 1 : -1;
    AddBullet(bullet);
}

void frizel::splitWhileYoung(CTama& bullet) {
    const int age = bullet.m_age;
    if (age <= 5 || age >= game->byDifficulty(70, 90, 100, 125, 100)) return;
    if (age % game->byDifficulty(20, 18, 12, 8, 12) != 0) return;
    const double a = bullet.m_param;
    const double lean = 0.45 * double(bullet.m_value);
    struct Piece {
        double angle, speed;
        const char* look;
    };
    const Piece pieces[] = {
        {a, 2, "aqua"},           {a + kPi, 2, "aqua"},          {a + kPi / 2, 2.5, "aqua"},
        {a - kPi / 2, 2.5, "aqua"}, {a + lean, 2, "white"}, {a + lean, 3, "white"},
    };
    for (const Piece& piece : pieces) AddBullet(orientedBullet(bullet, piece.angle, piece.speed, nullptr, piece.look));
    requestSound(SeShot);
}

void CFrizel::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_walkState,       m_pattern,          m_walkFrames,      m_patternTime,
                        m_picker.m_last,   m_picker.m_repeat,  m_picker.m_maxRepeat, FreezeCounter,
                        m_picker.weight(1), m_picker.weight(2), m_picker.weight(3)};
    const double reals[] = {m_targetX, m_targetY, m_walkPrevX, m_walkPrevY, m_stepX, m_stepY, m_homeX, m_homeY};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
}
