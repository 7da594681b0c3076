/*
 * Moves the objects of the field, tests them against the player and draws them. Move records the
 * old centre, advances with wall tests and bounds, and ends in CheckPlayerContact, which tests the
 * path from the old centre to the new one. A contact is first a graze, which stamps the object; it
 * can become a hit only while that stamp is set. StepVelocity changes the velocity alone, and the
 * caller then passes it to Move.
 */
#include "objects/game_object.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "platform/draw.h"
#include "world/stage_map.h"

namespace {

constexpr double kField = 480;
constexpr double kGrazeReach = 30;   // added to the hit radius for the graze test
constexpr int kSparkLifetime = 40;
// Longer moves than this many whole pixels cannot change anything on a
// 480-pixel field; the cap keeps absurd speeds from looping for ages.
constexpr double kMaxPixelSteps = 4096;

// The graze spark dies at age 40.
void sparkBehavior(CTama& spark) {
    if (spark.m_age >= kSparkLifetime) spark.m_state = 1;
}

int grazeGain(int difficulty) {
    constexpr int kGain[5] = {100, 50, 40, 10, 10};
    // A difficulty outside 0 to 4 takes the nearest end of the table.
    return kGain[std::clamp(difficulty, 0, 4)];
}

struct Bounds {
    double minX, maxX, minY, maxY;
};

Bounds moveBounds(const CGameObject& object) {
    // For a width of 24, q is 6 and a clamped x stays within 6 to 474.
    const int q = object.m_width / 4;
    if (object.m_clampToField) return {double(q), kField - q, 16, kField};
    return {-500.0 + q, 980.0 - q, -484, HUGE_VAL};
}

bool wallAt(double x, double y) { return stageMap && stageMap->isBlocked(x, y); }

void spawnGrazeSpark() {
    const double angle = RandInt(62830) / 10000.0;
    auto* spark = new CTama(player->m_x, player->CentreY(), std::cos(angle), std::sin(angle), sparkBehavior, TamaPoint);
    spark->SetAnim("baz", false);
    // The constructor turns hits on; left that way, the spark's own Move could graze the player
    // and spawn another spark.
    spark->SetCanHit(false);
    spark->m_sweepable = false;
    AddBullet(spark);
}

}  // namespace

CGameObject::CGameObject() { m_anim.reset(); }

double CGameObject::AngleToPoint(double x, double y) { return std::atan2(y - CentreY(), x - m_x); }

double CGameObject::AngleTo(const CGameObject& other) { return AngleToPoint(other.m_x, other.CentreY()); }

// Tests the whole path of the last move, so a fast object cannot jump over the player between
// frames. With the default radius of 5, a graze reaches 35.
bool CGameObject::HitTestPlayer(bool graze) {
    if (!player) return false;
    const double radius = m_hitRadius + (graze ? kGrazeReach : 0);
    return SegmentPointHit(m_prevX, m_prevCy, m_x, CentreY(), player->m_x, player->CentreY(), radius);
}

int CGameObject::PaintFootprint(int value) {
    if (!stageMap) return 0;
    return stageMap->paintCell(m_x - 8, m_y, value, false) + stageMap->paintCell(m_x + 8, m_y, value, false) +
           stageMap->paintCell(m_x - 8, m_y - 16, value, false) +
           stageMap->paintCell(m_x + 8, m_y - 16, value, false);
}

int CGameObject::Move(double dx, double dy) {
    m_prevX = m_x;
    m_prevCy = CentreY();
    const Bounds b = moveBounds(*this);
    auto clampX = [&] { m_x = std::clamp(m_x, b.minX, b.maxX); };
    auto clampY = [&] { m_y = std::clamp(m_y, b.minY, b.maxY); };
    bool blockedX = false, blockedY = false;
    if (!m_mapCollision) {
        m_x += dx;
        m_y += dy;
    } else {
        const double wholeX = std::min(std::fabs(std::trunc(dx)), kMaxPixelSteps);
        const double wholeY = std::min(std::fabs(std::trunc(dy)), kMaxPixelSteps);
        const int nx = int(wholeX), ny = int(wholeY);
        const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
        // The fractional parts first, one test each.
        const double oldX = m_x;
        // For dx = -2.5, nx is 2 and sx is -1, which leaves -0.5 here and two whole steps for the
        // loop.
        m_x += dx - sx * nx;
        if (wallAt(m_x, m_y)) {
            m_x = oldX;
            blockedX = true;
        }
        clampX();
        const double oldY = m_y;
        m_y += dy - sy * ny;
        if (wallAt(m_x, m_y)) {
            m_y = oldY;
            blockedY = true;
        }
        clampY();
        // Then whole pixels, the axes taking turns, x first.
        for (int i = 0; i < std::max(nx, ny); ++i) {
            // A blocked axis stays stopped for the rest of the move while the other goes on, so
            // the object slides along walls.
            if (!blockedX && i < nx) {
                m_x += sx;
                if (wallAt(m_x, m_y)) {
                    m_x -= sx;
                    blockedX = true;
                }
                clampX();
            }
            if (!blockedY && i < ny) {
                m_y += sy;
                if (wallAt(m_x, m_y)) {
                    m_y -= sy;
                    blockedY = true;
                }
                clampY();
            }
        }
    }
    clampX();
    clampY();
    CheckPlayerContact();
    // Only walls count as blocked; being held by the bounds still returns 0.
    return blockedX || blockedY ? -1 : 0;
}

void CGameObject::Draw() {
    if (m_shadowIndex != 0 && game) {
        // In blend mode 1 the shadow fades with the sprite: a parameter of 128 gives 100 * 128 /
        // 256 = 50.
        const int alpha = m_anim.blendMode() == 1 ? 100 * m_anim.blendParam() / 256 : 100;
        anim::applyBlend(1, alpha);
        const int shadow = game->shadowImages[std::clamp(m_shadowIndex, 1, 4) - 1];
        platform::drawGraph(int(m_x) - 20, int(m_y + m_anim.depth()) - 40, shadow, true);
        anim::applyBlend(0, 0);
    }
    m_anim.update(m_x, m_y);
}

void CGameObject::SetAnimAngle(double angle) { m_anim.setAngle(angle); }

void CGameObject::SetAnimPaused(bool paused) { m_anim.setPaused(paused); }

void CGameObject::SetAnim(std::string_view name, bool flip) { m_anim.setAnimation(name, flip); }

void CGameObject::SetAnimFull(std::string_view name, double angle, double scale, bool flip) {
    if (!name.empty()) SetAnim(name, flip);
    SetAnimAngle(angle);
    SetAnimScale(scale);
}

bool CGameObject::IsOffScreen(int margin) const {
    return m_y < -margin || m_y - m_height > kField + margin || m_x + m_width / 2 < -margin ||
           m_x - m_width / 2 > kField + margin;
}

namespace {
// A minimum speed keeps a decelerating axis moving in its old direction.
double applyMinimum(double oldV, double v, double minimum) {
    if (minimum < 0) return v;
    // With a minimum of 2, going from 3 to 1 gives 2, and so does going from 3 to -1. An old speed
    // of 0 counts as negative and gives -2.
    if (std::fabs(v) < minimum || oldV * v <= 0) return minimum * (oldV > 0 ? 1 : -1);
    return v;
}
}  // namespace

void CGameObject::StepVelocity() {
    const double oldVx = m_vx, oldVy = m_vy;
    m_vx += m_ax;
    m_vy += m_ay;
    m_vx = applyMinimum(oldVx, m_vx, m_minVx);
    m_vy = applyMinimum(oldVy, m_vy, m_minVy);
    // The maximum is applied last, so it wins over a larger minimum.
    m_vx = std::min(m_maxVx, std::max(-m_maxVx, m_vx));
    m_vy = std::min(m_maxVy, std::max(-m_maxVy, m_vy));
}

void CGameObject::SetMotion(double vx, double vy, double ax, double ay, double minVx, double minVy, double maxVx,
                            double maxVy) {
    m_vx = vx;
    m_vy = vy;
    m_ax = ax;
    m_ay = ay;
    m_minVx = minVx;
    m_minVy = minVy;
    // StepVelocity uses the maxima as symmetric limits, so they must not be negative; the minima
    // keep their sign, because a negative one turns the minimum off.
    m_maxVx = std::fabs(maxVx);
    m_maxVy = std::fabs(maxVy);
}

void CGameObject::AccelerateToMax(int frames) {
    if (frames == 0) {
        m_ax = m_ay = 0;
        return;
    }
    // From 2 with a maximum of 8 over 30 frames, the acceleration is 0.2. A speed of 0 heads for
    // the negative maximum.
    const double signX = m_vx > 0 ? 1 : -1, signY = m_vy > 0 ? 1 : -1;
    m_ax = (signX * m_maxVx - m_vx) / frames;
    m_ay = (signY * m_maxVy - m_vy) / frames;
}

double CGameObject::DistSqToPoint(double x, double y) const {
    const double dy = CentreY() - y, dx = m_x - x;
    return dy * dy + dx * dx;
}

void CGameObject::CheckPlayerContact() {
    if (!game || !player) return;
    if (game->mode == int(GameMode::RunResult)) return;
    if (!m_canHit || player->m_playerState == PlayerDamaged || player->m_hitThisFrame) return;
    // An object without a stamp can only graze, so its earliest hit comes with a later check.
    if (m_grazeStamp == 0) {
        if (!HitTestPlayer(true)) return;
        // A graze: the frame of the graze never hits as well.
        spawnGrazeSpark();
        m_grazeStamp = player->m_age;
        player->AddGauge(grazeGain(game->difficulty));
        requestSound(SeGraze);
        return;
    }
    // This comes after the graze branch, so grazes still count during a barrier or
    // invulnerability.
    if (player->m_barrierActive || player->m_invulnerable) return;
    if (HitTestPlayer(false)) player->m_hitThisFrame = true;
}

void CGameObject::HashState(const StateSink& sink) const {
    // Flags widen to int and the reals get their own array, so no padding bytes reach the hash.
    const int ints[] = {m_state, m_grazeStamp, m_age, m_width, m_height, m_shadowIndex, m_canHit, m_clampToField,
                        m_mapCollision, m_anim.current(), m_anim.ticks()};
    const double reals[] = {m_x, m_y, m_vx, m_vy, m_ax, m_ay, m_maxVx, m_maxVy, m_minVx, m_minVy, m_prevX, m_prevCy,
                            m_hitRadius};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
}

bool SegmentPointHit(double ax, double ay, double bx, double by, double px, double py, double r) {
    const double dx = bx - ax, dy = by - ay;
    const double wx = px - ax, wy = py - ay;
    const double r2 = r * r;
    const double w2 = wx * wx + wy * wy;
    // An object that did not move gives a zero-length segment; returning here avoids 0 / 0 below.
    if (dx == 0 && dy == 0) return r2 > w2;
    // t compares with 0 and d2 to find the nearest point: below 0 it is A, above d2 it is B,
    // otherwise it lies between them. For A (0, 0), B (10, 0) and P (4, 3), t is 40, d2 is 100 and
    // w2 is 25; 25 - 40 * 0.4 = 9, so r must exceed 3.
    const double t = wx * dx + wy * dy;
    if (t < 0) return r2 > w2;
    const double d2 = dx * dx + dy * dy;
    if (t > d2) {
        const double ex = px - bx, ey = py - by;
        return r2 > ex * ex + ey * ey;
    }
    return r2 > w2 - t * (t / d2);
}
