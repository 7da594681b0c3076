// The magician's familiars on the Extra course: she walks to the top of the
// field, poses, and leaves five stationary familiars that fire every 45
// frames for about twenty seconds, each in its own way.
#include <cmath>

#include "app/game.h"
#include "bosses/moribel.h"
#include "objects/bullet.h"
#include "objects/collision.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The walk to the top.
constexpr int kWalkFrames = 80;
constexpr double kTopX = 240, kTopCentreY = 60;

// The familiars.
constexpr int kFamiliarsLength = 1200;
constexpr int kFamiliarLife = 1200;      // a familiar's m_value: its lifetime in frames
constexpr int kFrontAgainAt = 90;        // she drops the pose
constexpr int kFamiliarFade = 45;        // frames of fading in and out; also the firing period
constexpr double kFamiliarShotSpeed = 1.5;
constexpr double kVolleyPull = 0.012;    // the volleys drift down and to the left

struct FamiliarPlace {
    double x, yc;
    TamaBehavior behavior;
};

constexpr FamiliarPlace kFamiliars[] = {
    {96, 68, moribel::FamiliarFan},
    {160, 60, moribel::FamiliarScatter},
    {240, 96, moribel::FamiliarSpiral},
    {320, 60, moribel::FamiliarVolley<false>},
    {384, 68, moribel::FamiliarVolley<true>},
};

// A kind-6 bullet from the familiar's centre, drawn along its direction.
CTama* familiarShot(const CTama& familiar, double angle, TamaBehavior behavior, const char* look) {
    auto* shot = new CTama(familiar.m_x, familiar.CentreY(), kFamiliarShotSpeed * std::cos(angle),
                           kFamiliarShotSpeed * std::sin(angle), behavior, TamaBullet6);
    shot->SetAnimFull(look, angle, 1, false);
    return shot;
}

void fade(CTama& familiar, int v) {
    const double part = double(v) / kFamiliarFade;
    familiar.SetAnimScale(part);
    familiar.SetAnimBlend(int(AnimBlend::Alpha), int(part * 255));
}

}  // namespace

void CMoribel::toTheTop(int t) {
    if (t == 1) {
        m_vx = (kTopX - m_x) / kWalkFrames;
        m_vy = (kTopCentreY - CentreY()) / kWalkFrames;
        SetFacingAnimByVelocity();
    } else if (t < kWalkFrames) {
        Move(m_vx, m_vy);  // 78 of the 80 steps: she stops just short of the point
    } else {
        m_nextPattern = MoribelFamiliars;
        enter(MoribelPose);
    }
}

void CMoribel::familiars(int t) {
    if (t == 1) {
        for (const FamiliarPlace& place : kFamiliars) {
            auto* familiar = new CTama(place.x, place.yc, 0, 0, place.behavior, TamaCircle);
            familiar->m_value = kFamiliarLife;
            familiar->m_sweepable = false;
            AddBullet(familiar);
        }
    } else if (t == kFrontAgainAt) {
        SetAnim("Front", false);
    } else if (t >= kFamiliarsLength) {
        enter(MoribelRest);
    }
}

int moribel::FamiliarTick(CTama& familiar) {
    const int a = familiar.m_age;
    const int life = int(familiar.m_value);
    if (a < kFamiliarFade) {
        fade(familiar, a);
        return 0;
    }
    if (a <= life - kFamiliarFade) {
        familiar.SetAnimScale(1);
        familiar.SetAnimBlend(int(AnimBlend::None), 0);
        if (AnySweptLastFrame()) return 0;  // a sweep silences them for a volley
        return a % kFamiliarFade == 0 ? 1 : -1;
    }
    if (a <= life) {
        fade(familiar, life - a);
        return 0;
    }
    familiar.m_state = 1;
    return 0;
}

void moribel::FamiliarFan(CTama& familiar) {
    if (FamiliarTick(familiar) != 1) return;
    for (int i = -3; i <= 3; ++i) {
        const double a = (player ? familiar.AngleTo(*player) : kPi / 2) + i * kPi / 16;
        AddBullet(familiarShot(familiar, a, nullptr, "aqua"));
    }
}

void moribel::FamiliarScatter(CTama& familiar) {
    if (FamiliarTick(familiar) != 1) return;
    for (int i = 0; i < 5; ++i) {
        const double a = RandRealTo(2 * kPi);
        AddBullet(familiarShot(familiar, a, nullptr, "yellow"));
    }
}

void moribel::FamiliarSpiral(CTama& familiar) {
    if (FamiliarTick(familiar) != 1) return;
    const double a = RandRealTo(2 * kPi);
    const int b = RandInt(2);
    const double c = (RandRealTo(kPi / 32) + kPi / 32) * (b != 0 ? 1 : -1);
    double d = a;
    for (int arm = 0; arm < 10; ++arm) {
        d += kPi / 5;
        for (int e = 0; e < 2; ++e) {
            const int frames = e == 0 ? 3 : 13;  // frames to full speed
            const double f = d + e * c;
            auto* shot = new CTama(familiar.m_x, familiar.CentreY(), std::cos(f) / 10000, std::sin(f) / 10000,
                                   nullptr, TamaBullet6);
            shot->m_maxVx = std::fabs(kFamiliarShotSpeed * std::cos(f));
            shot->m_maxVy = std::fabs(kFamiliarShotSpeed * std::sin(f));
            shot->AccelerateToMax(frames);
            shot->SetAnimFull("red", f, 1, false);
            AddBullet(shot);
        }
    }
}

template <bool Even>
void moribel::FamiliarVolley(CTama& familiar) {
    if (FamiliarTick(familiar) != 1) return;
    double b = RandRealTo(2 * kPi);
    for (int i = 0; i < 8; ++i) {
        // The scattered volley draws afresh each time: its first draw only moves the generator on.
        if (Even) b += kPi / 4;
        else b = RandRealTo(2 * kPi);
        CTama* shot = familiarShot(familiar, b, FaceVelocity, Even ? "white" : "green");
        shot->SetMotion(shot->m_vx, shot->m_vy, -kVolleyPull, kVolleyPull, -1, -1, kFamiliarShotSpeed,
                        kFamiliarShotSpeed);
        AddBullet(shot);
    }
}

template void moribel::FamiliarVolley<false>(CTama&);
template void moribel::FamiliarVolley<true>(CTama&);
