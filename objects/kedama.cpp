/*
 * Drives a small enemy through three states: wandering, pausing after an attack, and stunned.
 * Wandering can fire or throw dirt, and both attacks switch to the pause and set its timer; a
 * sweep hit switches to the stun from whatever state it is in. The age advances on every update in
 * all states, so the checks based on it keep their rhythm through pauses and stuns.
 */
#include "objects/kedama.h"

#include "app/game.h"
#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/dirty_bullet.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "world/draw_queue.h"

namespace {
constexpr int kKedamaSheet = 1;
constexpr double kQuietDistanceSq = 4900;  // within 70 pixels it holds its fire
constexpr int kStunLimit = 180;
constexpr int kWanderTurnFrames = 40;
constexpr double kWanderStep = 3;
}  // namespace

void CKedama::Place(int x, int y, const std::string& extra) {
    m_anim.bind(kKedamaSheet, LayerCharacters, 0);
    m_shadowIndex = 2;
    CEnemy::Place(x, y, extra);
    SetAnim("normal", false);
}

void CKedama::fireSmallBullet(int pauseFrames) {
    const int spread = game->byDifficulty(1, 2, 3, 3, 3);
    // Separate statements fix the order of the two random draws; as constructor arguments their
    // order would be unspecified.
    const double vy = 2 * RandSym(spread);
    const double vx = 2 * RandSym(spread);
    const int slot = AddBullet(new CTama(m_x, CentreY(), vx, vy, nullptr, TamaSmall));
    // The pause starts even when the bullet found no slot or died at birth.
    m_state = KedamaPausing;
    m_stateTimer = pauseFrames;
    // On Easy both speeds are 0: the bullet died at birth and nothing is heard.
    if (slot != -1 && bulletTable[slot]->m_state == 0) {
        requestSound(SeShot);
        SetAnim("shot", false);
    }
}

void CKedama::throwDirt(double vx, double vy, int pauseFrames) {
    requestSound(SeShot);
    AddBullet(new CDirtyTama(m_x, CentreY(), vx, vy, nullptr));
    m_state = KedamaPausing;
    m_stateTimer = pauseFrames;
    SetAnim("shot", false);
}

void CKedama::wander() {
    const int pauseShot = 20 + game->byDifficulty(20, 10, 10, 0, 10);
    const int pauseDirt = 40 + game->byDifficulty(60, 30, 20, 0, 20);
    const bool playerFar = player && DistSqToPoint(player->m_x, player->CentreY()) > kQuietDistanceSq;
    if (playerFar) {
        const int shotEvery = game->byDifficulty(60, 40, 30, 5, 30);
        // RandInt(10) is drawn only on frames where the age matches, so on Easy there is a one in
        // ten chance every 60 frames.
        if (m_age % shotEvery == 0 && RandInt(10) == 0) fireSmallBullet(pauseShot);
        if (RandInt(500) == 0) {
            const double vy = RandSym(5);
            const double vx = RandSym(5);
            throwDirt(vx, vy, pauseDirt);
        }
    }
    // This throw ignores the player's distance, and zero speed leaves the dirt on the spot. If an
    // attack already happened this frame, its pause is overwritten by this one.
    if (RandInt(500) == 0) throwDirt(0, 0, pauseDirt);
    // A turn that falls within a pause is skipped, and the old direction goes on afterwards. Four
    // of the eight values stand still; a full leg of 40 frames covers 120 pixels.
    if (m_state == KedamaWandering && m_age % kWanderTurnFrames == 0) m_wanderDir = RandInt(8);
    switch (m_wanderDir) {
        case 0: Move(kWanderStep, 0); break;
        case 1: Move(-kWanderStep, 0); break;
        case 2: Move(0, kWanderStep); break;
        case 3: Move(0, -kWanderStep); break;
        default: break;  // standing still
    }
    Draw();
}

void CKedama::Update() {
    SetCanHit(true);
    // Counting happens before the switch, so the first stunned update sees 1 and the stun ends on
    // the 181st, when the count exceeds 180.
    m_stunFrames = m_state == KedamaStunned ? m_stunFrames + 1 : 0;
    switch (m_state) {
        case KedamaWandering: wander(); break;
        case KedamaPausing:
            // The timer is decremented before the test, so a pause must start at 1 or more; the
            // shortest one set here is 20.
            if (--m_stateTimer == 0) {
                SetAnim("normal", false);
                m_state = KedamaWandering;
            }
            Draw();
            break;
        case KedamaStunned:
            // This overrides the call at the top of the update, and still holds on the frame it
            // wakes; the next update makes it hittable again.
            SetCanHit(false);
            if (m_stunFrames > kStunLimit) {
                m_stunFrames = 0;
                m_stateTimer = 0;
                m_state = KedamaWandering;
                SetAnim("normal", false);
            }
            if (m_age % 30 < 15) Draw();  // it blinks while stunned
            break;
        default: Draw(); break;
    }
    ++m_age;
}

void CKedama::OnSweepHit(CGameObject& source, double radius) {
    const double dx = source.m_x - m_x;
    const double dy = source.CentreY() - CentreY();
    // Squared lengths avoid a root, and the edge itself misses: radius 20 with offsets 12 and 16
    // compares 400 > 400.
    if (radius * radius > dx * dx + dy * dy) {
        // A further hit during the stun restarts the full count.
        m_stunFrames = 0;
        m_state = KedamaStunned;
        SetAnim("damage", false);
    }
}

void CKedama::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int fields[] = {m_wanderDir, m_stunFrames};
    sink(fields, sizeof fields);
}
