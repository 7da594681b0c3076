#include "bosses/moribel.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "bosses/kasrin_ex.h"
#include "objects/non_directional.h"
#include "objects/object_tables.h"
#include "objects/place_text.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "platform/draw.h"
#include "world/draw_queue.h"
#include "world/stage_loader.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The rest.
constexpr int kRestLength = 700;
constexpr int kCirclesUntil = 399;       // the magic circles come up to this frame
constexpr int kDriftAim = 550;           // the drift's direction is chosen here; she moves after it
constexpr int kCallInAt = 200;           // the intruder is called in at this frame of a rest
constexpr int kCallInRate = 40;          // ... once the ground is cleaner than this (percent)
constexpr double kFirstSpeed = 0.25;     // the rest's first velocity (replaced before she moves)
constexpr double kDriftSpeed = 0.5;

// The magic circles of the rest.
constexpr int kCirclesFirst = 100;
constexpr int kCirclesCycle = 200;
constexpr int kCirclesSecond = 80;       // the second ring of each cycle, turning the other way
constexpr int kCircleGrow = 40;
constexpr int kCircleFull = 70;
constexpr double kCircleSpin = kPi / 600;
constexpr double kCircleOffset = 0.6806784082777885;  // 39 degrees from the player

// The pose.
constexpr int kPoseHold = 5;             // "test1" up to this frame
constexpr int kPoseAnnounce = 6;         // the boss entrance opens after this frame

// The choice.
constexpr int kChoiceWeight = 100;
constexpr int kLateAttacksRate = 65;     // mercury and blooms once the ground is cleaner than this

// The picture under her feet.
constexpr int kGlowFull = 255;
constexpr double kGlowMaxScale = 0.3;
constexpr int kGlowBlend = 128;
constexpr double kGlowTurn = 0.01;       // radians a frame

// The bob.
constexpr double kBobHeight = 5;
constexpr double kBobPace = 0.04;

bool poseFirst(int pattern) {
    return pattern == MoribelLaserRings || pattern == MoribelBlooms || pattern == MoribelFountain ||
           pattern == MoribelRingsWhiteOut;
}

}  // namespace

CMoribel::CMoribel() { m_picker.Init(); }

void CMoribel::Place(int x, int y, const std::string& extra) {
    CEnemy::Place(x, y, WithoutFirstCharacter(extra));
    m_anim.bind(kMoribelSheet, LayerCharacters, 10);
    m_width = animSet(kMoribelSheet).frameWidth();
    m_height = animSet(kMoribelSheet).frameHeight();
    SetAnim("Front", false);
    m_vx = m_vy = 0;
    m_glow = 0;
    m_fanBonus = 0;
    m_shadowIndex = 1;
    m_clampToField = true;
    m_state = MoribelRest;
}

void CMoribel::Update() {
    if (m_state == MoribelRest) m_glow -= 2;
    else if (m_state != MoribelPose) m_glow += 1;

    const int t = ++m_stateTimer;
    switch (m_state) {
        case MoribelRest: rest(t); break;
        case MoribelPose: pose(t); break;
        case MoribelSpirals: spirals(t); break;
        case MoribelLaserRings: laserRings(t); break;
        case MoribelEdgeRain: edgeRain(t); break;
        case MoribelMercury: mercury(t); break;
        case MoribelBlooms: blooms(t); break;
        case MoribelFountain: fountain(t); break;
        case MoribelRingsWhiteOut: ringsAndWhiteOut(t); break;
        case MoribelFamiliars: familiars(t); break;
        case MoribelToTheTop: toTheTop(t); break;
        default: break;
    }
    m_anim.setLift(kBobHeight * std::sin(kBobPace * m_age));
    Draw();
    ++m_age;
}

void CMoribel::Draw() {
    // Only drawn passes show it; the picture goes straight onto the ground, under every sprite.
    const double scale = GlowScale();
    if (game && game->drawThisFrame && scale > 0) {
        const int centreY = (int(CentreY()) + int(m_y)) / 2;  // between her centre and her feet
        platform::setDrawBlendMode(platform::BlendMode::Add, kGlowBlend);
        platform::drawRotaGraph(int(m_x), centreY, scale, kGlowTurn * m_age, game->images.magicCircleImage, true,
                                false);
        platform::setDrawBlendMode(platform::BlendMode::None, 0);
    }
    CEnemy::Draw();
}

// mended: the field's usual bounds let her feet go up to y = 16 with a 75-px
// sprite, so her drifts to the top (rests, spirals, the edge rain, the dashes
// of the laser rings) hid her head above the field in a large part of every
// fight. Her whole cell now stays on the field, her bob included; the walk to
// the top ends inside these bounds, so it still arrives.
int CMoribel::Move(double dx, double dy) { return MoveCellOnField(dx, dy, kBobHeight, kBobHeight); }

double CMoribel::GlowScale() const { return std::clamp(m_glow / 255.0, 0.0, kGlowMaxScale); }

void CMoribel::enter(int state) {
    m_state = state;
    m_stateTimer = 0;
}

double CMoribel::PickDirection(bool upward) {
    if (upward && CentreY() > 240) return RandRealTo(kPi) + kPi;
    return RandRealTo(2 * kPi);
}

// --- The rest and the choice ---

void CMoribel::rest(int t) {
    if (t == 1) {
        if (m_age > 1) m_glow = kGlowFull;  // not in the very first frame of the stage
        const double a = PickDirection(true);
        m_vx = kFirstSpeed * std::cos(a);
        m_vy = kFirstSpeed * std::sin(a);
    } else if (t <= kCirclesUntil) {
        if (t == kCallInAt && IntruderBoss && game->cleaningRate() > kCallInRate) IntruderBoss->CallIn(1, 0);
        SpawnMagicCircles(t);
    } else if (t == kDriftAim) {
        const double a = PickDirection(true);
        m_vx = kDriftSpeed * std::cos(a);
        m_vy = kDriftSpeed * std::sin(a);
        SetFacingAnimByVelocity();
    } else if (t > kDriftAim && t < kRestLength) {
        Move(m_vx, m_vy);
    } else if (t >= kRestLength) {
        enter(MoribelRest);
        chooseNextPattern();
    }
}

void CMoribel::SpawnMagicCircles(int t) {
    if (t >= 65 && t <= 97) SetAnim("Front", false);
    if (t < kCirclesFirst || t > kCirclesUntil) return;
    const int phase = (t - kCirclesFirst) % kCirclesCycle;
    if (phase != 0 && phase != kCirclesSecond) return;
    const int n = game->byDifficulty(4, 5, 6, 7, 7);
    // The first ring of a cycle turns one way (blue beams), the second the other (red).
    const double c = phase == 0 ? 1.1 : -0.8;
    const double spin = phase == 0 ? -kCircleSpin : kCircleSpin;
    double theta = (player ? AngleTo(*player) : 0) + c * kCircleOffset;
    for (int i = 0; i < n; ++i) {
        theta += 2 * kPi / n;
        AddBullet(new CNon_Directional(*this, kCircleGrow, kCircleFull, theta, spin));
    }
}

void CMoribel::chooseNextPattern() {
    if (game->difficulty == 4) {
        // Asked every time, granted once each: the first three choices are 7, 8 and 10.
        m_picker.SetWeight(MoribelToTheTop, kChoiceWeight);
        m_picker.SetForce(MoribelToTheTop, true);
        m_picker.SetWeight(MoribelFountain, kChoiceWeight);
        m_picker.SetForce(MoribelFountain, true);
        m_picker.SetWeight(MoribelRingsWhiteOut, kChoiceWeight);
        m_picker.SetForce(MoribelRingsWhiteOut, true);
    } else {
        m_picker.SetWeight(MoribelLaserRings, kChoiceWeight);
        m_picker.SetWeight(MoribelEdgeRain, kChoiceWeight);
        m_picker.SetWeight(MoribelSpirals, kChoiceWeight);
        // Kept as designed: once allowed, mercury and blooms stay allowed even if the ground gets dirtier.
        if (game->cleaningRate() > kLateAttacksRate) {
            m_picker.SetWeight(MoribelMercury, kChoiceWeight);
            m_picker.SetWeight(MoribelBlooms, kChoiceWeight);
            m_picker.SetForce(MoribelBlooms, true);
        }
    }
    const int p = m_picker.Pick();
    m_nextPattern = p;
    m_glow = 0;
    if (poseFirst(p)) {
        m_state = MoribelPose;
    } else {
        SetAnim("Front", false);
        m_state = p;
    }
}

void CMoribel::pose(int t) {
    if (t <= kPoseHold) {
        SetAnim("test1", false);
    } else if (t == kPoseAnnounce) {
        game->bossEntering = this;
    } else {
        m_vx = m_vy = 0;
        enter(m_nextPattern);
        SetAnim("test2", false);
    }
}

void CMoribel::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_fanBonus,         m_nextPattern,      m_glow,
                        m_picker.m_last,    m_picker.m_repeat,  m_picker.m_maxRepeat,
                        m_picker.weight(2), m_picker.weight(3), m_picker.weight(4),
                        m_picker.weight(5), m_picker.weight(6), m_picker.weight(7),
                        m_picker.weight(8), m_picker.weight(10)};
    sink(ints, sizeof ints);
}
