/*
 * Flies bullets that react to the reflectors held in a shared global list. An update first moves
 * the bullet, then walks the list in order until one reflector touches it, by its moving body or
 * by its beam. Shattering replaces the bullet with plain shards in random directions; bouncing
 * rewrites its motion along the beam and records the reflector, which later updates then skip.
 */
#include "objects/hansya.h"

#include <cmath>
#include <numbers>

#include "app/game.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/random_helpers.h"

std::array<Reflector*, kReflectorCount> reflectorList{};

void ClearReflectorList() { reflectorList.fill(nullptr); }

namespace {
constexpr double kBounceSpeed = 5;
constexpr double kBounceScatter = std::numbers::pi / 8;  // bounces leave within this angle of the beam
}  // namespace

CHansya::CHansya(double x, double yc, double vx, double vy, TamaBehavior behavior, int kind)
    : CTama(x, yc, vx, vy, behavior, kind) {
    m_kind = kind;
    m_lastReflector = nullptr;
    m_faceMotion = false;
}

void CHansya::SetAnimAngle(double angle) {
    CTama::SetAnimAngle(angle);
    m_faceMotion = true;
}

void CHansya::Update() {
    if (m_state != 1) UpdateTama();
    // The first reflector that touches the bullet decides; the one it last
    // bounced off no longer counts.
    for (const Reflector* reflector : reflectorList) {
        if (!reflector || reflector == m_lastReflector) continue;
        const CGameObject& body = reflector->ReflectorBody();
        const int radius = reflector->ContactRadius();
        const CLaser* laser = reflector->CurrentLaser();
        int reaction = 0;
        // The body's whole path since its previous centre is tested, so a fast pass cannot jump
        // over the bullet. Contact is tried before the beam and wins when both would hit.
        if (radius != 0 &&
            SegmentPointHit(body.m_prevX, body.m_prevCy, body.m_x, body.CentreY(), m_x, CentreY(), radius)) {
            reaction = body.m_state;
        } else if (laser && laser->PointHit(m_x, CentreY(), true)) {
            reaction = laser->m_laserBehavior == AdvanceLaser ? HansyaBounce : HansyaShatter;
        } else {
            continue;
        }
        if (reaction == HansyaShatter) {
            Shatter();
        } else if (reaction == HansyaBounce) {
            // mended: a bounce needs a beam to bounce along; without one the touch does nothing.
            if (laser) Bounce(*reflector, *laser);
        }
        // A touch ends the search even if it caused no reaction, so a later entry is not asked.
        return;
    }
}

void CHansya::Shatter() {
    const int shards = game->byDifficulty(3, 4, 5, 6, 5);
    for (int i = 0; i < shards; ++i) {
        const double a = RandRealTo(2 * std::numbers::pi);
        // Cosine and sine of one angle give a shard speed of 1. Shards are CTama objects, so this
        // class's reflector test does not run for them.
        auto* shard = new CTama(m_x, CentreY(), std::cos(a), std::sin(a), nullptr, m_kind);
        shard->SetAnim("red", false);
        if (m_faceMotion) shard->SetAnimAngle(a);
        AddBullet(shard);
    }
    m_state = 1;
}

void CHansya::Bounce(const Reflector& reflector, const CLaser& laser) {
    const double a = laser.GetAngle() + RandRealSym(kBounceScatter);
    m_vx = kBounceSpeed * std::cos(a);
    m_vy = kBounceSpeed * std::sin(a);
    m_ax = m_ay = 0;
    // Limits left from the earlier flight could clip the new velocity; -1 stands for no minimum.
    m_minVx = m_minVy = -1;
    m_maxVx = m_maxVy = 1024;
    if (m_faceMotion) SetAnimAngle(a);
    SetAnim("gray", false);
    m_behavior = nullptr;
    m_lastReflector = &reflector;
}

void CHansya::HashState(const StateSink& sink) const {
    CTama::HashState(sink);
    // Which entry of the reflector list it last bounced off (-1 none, 2 one no longer listed).
    int lastEntry = m_lastReflector ? kReflectorCount : -1;
    // The list index is hashed because an address can differ from run to run.
    for (int i = 0; i < kReflectorCount; ++i)
        if (m_lastReflector && reflectorList[i] == m_lastReflector) lastEntry = i;
    const int ints[] = {lastEntry, m_faceMotion, m_kind};
    sink(ints, sizeof ints);
}
