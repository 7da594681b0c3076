#include "bosses/kurvela.h"

#include <cmath>

#include "app/game.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/anim.h"
#include "world/draw_queue.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFieldMiddle = 240;

constexpr double kWalkSpeed = 2;
constexpr double kDriftSpeed = 0.5;
constexpr double kArrivedDistSq = 10;  // closer than this she turns to the field instead of her walk
constexpr int kStandBeforeChoice = 90;  // she chooses once she has been on her way this long

constexpr double kBobHeight = 5;
constexpr double kBobPace = 0.04;  // radians per frame: one bob in about 157 frames

}  // namespace

CKurvela::CKurvela() {
    m_picker.Init();
    m_width = 80;
    m_height = 75;
    m_shadowIndex = 1;
}

void CKurvela::Place(int x, int y, const std::string& extra) {
    // The record's text is handed on from its second character (the base ignores it).
    CEnemy::Place(x, y, extra.size() > 1 ? extra.substr(1) : std::string());
    m_vx = m_vy = 0;
    m_targetX = kKurvelaWaypoints[0].x;
    m_targetY = kKurvelaWaypoints[0].y;
    m_state = KurvelaWalking;
    m_mapCollision = false;  // she walks through walls
    m_clampToField = true;
    m_shadowIndex = 1;
    m_lastWaypoint = 0;
    m_anim.bind(kKurvelaSheet, LayerCharacters, 0);
    SetAnim("FrontWalk", false);
    if (const AnimSet* sheet = m_anim.set()) {
        m_width = sheet->frameWidth();
        m_height = sheet->frameHeight();
    }
}

void CKurvela::Update() {
    switch (m_state) {
        case KurvelaWalking: walkAndChoose(); break;
        case KurvelaLaserStar: laserStar(); break;
        case KurvelaWedgeSpirals: wedgeSpirals(); break;
        case KurvelaAimedVolleys:
        case KurvelaRisingSweep:
        case KurvelaFallingSweep:
        case KurvelaAimedAgain: volleyChain(); break;
        case KurvelaRedVolleys: redVolleys(); break;
        case KurvelaFinal: finalAttack(); break;
        default: break;  // KurvelaUnused: she simply stands
    }
    m_anim.setLift(kBobHeight * std::sin(kBobPace * m_age));
    Draw();
    ++m_age;
}

// mended: the field's usual bounds let a body's feet go up to y = 16 and its
// middle to the side edges, so her drifts from the top waypoint hid her above
// the screen for whole attacks; she now keeps all of her 80 x 75 cell on the
// field, her bob included (every waypoint lies inside these bounds, so her
// walks still arrive).
int CKurvela::Move(double dx, double dy) { return MoveCellOnField(dx, dy, kBobHeight, kBobHeight); }

double CKurvela::angleToPlayer() { return player ? AngleTo(*player) : 0; }

// --- Walking from waypoint to waypoint ---

void CKurvela::walkAndChoose() {
    const int t = m_stateTimer++;
    if (t == 0) {
        chooseWaypoint();
        return;
    }
    if (m_vx != 0 || m_vy != 0) {
        // Each axis stops when it reaches or passes the waypoint.
        if ((m_targetX - m_x) * m_vx <= 0) m_vx = 0;
        if ((m_targetY - CentreY()) * m_vy <= 0) m_vy = 0;
        Move(m_vx, m_vy);
        return;
    }
    FaceWay(false);
    if (m_stateTimer > kStandBeforeChoice) chooseAttack();
}

void CKurvela::chooseWaypoint() {
    int w = 0;
    // Until the ground is 30 % clean she keeps to the top edge.
    if (game->cleaningRate() >= kKurvelaVolleyRate) {
        const int choices = game->byDifficulty(3, 3, 3, 3, 4);  // the bottom edge only on Extra
        do {
            w = RandInt(choices);
        } while (w == m_lastWaypoint);
    }
    m_lastWaypoint = w;
    m_targetX = kKurvelaWaypoints[std::size_t(w)].x;
    m_targetY = kKurvelaWaypoints[std::size_t(w)].y;
    const double a = std::atan2(m_targetY - CentreY(), m_targetX - m_x);
    m_vx = kWalkSpeed * std::cos(a);
    m_vy = kWalkSpeed * std::sin(a);
    FaceWay(DistSqToPoint(m_targetX, m_targetY) > kArrivedDistSq);
}

void CKurvela::chooseAttack() {
    const int rate = game->cleaningRate();
    if (rate > kKurvelaFinalRate) {
        m_state = KurvelaFinal;
    } else {
        m_picker.SetWeight(KurvelaLaserStar, 100);
        m_picker.SetWeight(KurvelaAimedVolleys, 100);
        m_picker.SetWeight(KurvelaWedgeSpirals, 100);
        m_picker.SetWeight(KurvelaRedVolleys, rate <= kKurvelaVolleyRate ? 0 : 100);
        // Asked every time, granted once: the first choice past 30 % is the red volleys.
        m_picker.SetForce(KurvelaRedVolleys, true);
        m_state = m_picker.Pick();
    }
    if (m_state == KurvelaRedVolleys || m_state == KurvelaFinal) game->bossEntering = this;
    m_stateTimer = 0;
}

// --- Facing and drifting ---

void CKurvela::FaceWay(bool walking) {
    const double dx = walking ? m_vx : kFieldMiddle - m_targetX;
    const double dy = walking ? m_vy : kFieldMiddle - m_targetY;
    if (std::fabs(dy) < std::fabs(dx)) SetAnim("Right", dx < 0);
    else SetAnim(dy >= 0 ? "Front" : "Back", false);
}

double CKurvela::RandomHeading() {
    double a = RandRealTo(2 * kPi);
    if (std::cos(a) * (m_targetX - m_x) < 0) a = kPi - a;
    // kept as designed: the vertical turn is 3π/2 - a (not -a), so the drift
    // is only loosely steered toward the waypoint's side.
    if (std::sin(a) * (m_targetY - CentreY()) < 0) return 3 * kPi / 2 - a;
    return a;
}

void CKurvela::Drift() {
    const double a = RandomHeading();
    m_vx = kDriftSpeed * std::cos(a);
    m_vy = kDriftSpeed * std::sin(a);
    FaceWay(true);
}

void CKurvela::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_lastWaypoint,      m_picker.m_last,     m_picker.m_repeat,   m_picker.m_maxRepeat,
                        m_picker.weight(1),  m_picker.weight(2),  m_picker.weight(4),  m_picker.weight(8)};
    const double reals[] = {m_targetX, m_targetY, m_baseAngle};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
}
