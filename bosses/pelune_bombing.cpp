// A doll's bombing jump: after its wait it leaps from where it vanished onto a
// random spot of the field (never onto the shrine), with a blinking marker on
// the spot, blows up there, and bounces off darkened and fading. The first
// doll's blast also makes its mistress fire.
#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/pelune.h"
#include "bosses/pelune_doll.h"
#include "objects/bullet.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"

namespace {

constexpr double kPi = 3.141592653589793;

constexpr int kFlightFrames = 90;  // from the leap to the landing
constexpr int kFadeEnd = 190;      // the bounce after the blast fades out by then
constexpr int kField = 480;
constexpr int kShrineWidth = 288, kShrineHeight = 176;  // the top-left block the dolls never land on

constexpr int kBlastSize = 150;
constexpr int kBlastGrowFrames = 10, kBlastFullFrames = 40;
constexpr double kBlastFadeStep = 0.05;
constexpr double kBlastHarmlessAbove = 0.5;

constexpr double kRingSpeed = 2;
constexpr double kVolleySpread = kPi / 16;
constexpr double kVolleyTopSpeed = 6;
constexpr double kVolleyCreep = 0.0001;  // barely moving until it accelerates
constexpr int kVolleyStagger = 20;       // each later bullet of a ray takes this much longer to speed up

// The mistress answers the first doll's blast: rays of big red bullets at the
// player, each ray a line of bullets that set off one after another.
void mistressVolley(CGameObject& owner) {
    const double aim = player ? owner.AngleTo(*player) : 0;
    const int half = game->byDifficulty(-1, 0, 1, 2, 1);
    const int perRay = game->byDifficulty(0, 1, 2, 3, 2);
    for (int i = -half; i <= half; ++i) {
        const double a = i * kVolleySpread + aim;
        const double c = std::cos(a), s = std::sin(a);
        for (int j = 0; j < perRay; ++j) {
            auto* bullet = new CTama(owner.m_x, owner.CentreY(), kVolleyCreep * c, kVolleyCreep * s, nullptr, TamaBig);
            bullet->m_maxVx = kVolleyTopSpeed * std::fabs(c);
            bullet->m_maxVy = kVolleyTopSpeed * std::fabs(s);
            bullet->AccelerateToMax(1 + kVolleyStagger * j);
            bullet->SetAnim("red", false);
            AddBullet(bullet);
        }
    }
}

}  // namespace

void CDoll::bombingJump() {
    // The doll's ground line lies `depth` below its position; the arc peaks at about 180 pixels.
    const double depth = m_anim.depth();
    const double rise = 9 - depth / kFlightFrames;
    SetAnimAngle((m_stateTimer / 3) * kPi / 4);  // tumbles an eighth turn every three frames
    const int e = ++m_stateTimer;
    if (e < 0) return;  // waits its turn, unseen
    if (e == 0) {
        pickLandingPoint(depth);
    } else if (e < kFlightFrames) {
        m_showMarker = true;
        m_x += m_vx;
        m_y += m_vy;
        m_anim.setLift(e * rise - 0.1 * e * e);
    } else if (e == kFlightFrames) {
        explode(depth);
    } else if (e < kFadeEnd) {
        const int q = e - kFlightFrames;
        m_x += m_vx;
        m_anim.setLift(rise * q - depth - 0.2 * q * q);
        SetAnimBlend(int(AnimBlend::Alpha), (kFadeEnd - e) * 255 / 100);
        m_shadowIndex = 0;
        SetAnim("Black", false);
    } else {
        SetAnimScale(0);
        m_stateTimer = 0;
        m_state = DollFinished;
    }
}

void CDoll::pickLandingPoint(double depth) {
    do {
        m_targetX = RandInt(kField);
        m_targetY = RandInt(kField);
    } while (m_targetX < kShrineWidth && m_targetY < kShrineHeight);
    m_vx = (m_targetX - m_x) / kFlightFrames;
    m_vy = (m_targetY - m_y - depth) / kFlightFrames;
    SetAnimScale(1);
    m_anim.setLift(0);
    m_shadowIndex = 2;
    requestSound(SeSwing);
}

void CDoll::explode(double depth) {
    AddBullet(new CLaser(nullptr, m_x, m_y + depth, kBlastSize, kBlastSize, 0, kBlastGrowFrames, kBlastFullFrames,
                         false, 255, 0, 0, pelune::FadeAfterFull, 0));
    m_anim.setLift(-depth);
    m_vx /= 2;
    requestSound(SeExplosion);
    const int ring = game->byDifficulty(4, 8, 8, 16, 8);
    for (int i = 0; i < ring; ++i) {
        const double a = i * 2 * kPi / ring;
        auto* bullet = new CTama(m_x, CentreY(), kRingSpeed * std::cos(a), kRingSpeed * std::sin(a), nullptr,
                                 TamaMiddle);
        bullet->SetAnim("red", false);
        AddBullet(bullet);
    }
    if (m_dollIndex == 0) mistressVolley(*m_owner);
}

void pelune::FadeAfterFull(CLaser& blast) {
    if (blast.FramesSinceFull() <= 0) return;
    blast.SetAlphaFactor(1 - blast.m_param);
    blast.m_param = std::min(1.0, blast.m_param + kBlastFadeStep);
    if (blast.m_param > kBlastHarmlessAbove) blast.SetCanHit(false);
}
