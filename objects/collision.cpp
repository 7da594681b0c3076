/*
 * Spreads sweeping from swept bullets and the barrier to live bullets and enemies, all through the
 * frame's sweep list. The order of the steps matters: the chain goes before the barrier, so a
 * bullet within reach of both takes its chain level, and finishFrame comes last because it empties
 * the list.
 */
#include "objects/collision.h"

#include <algorithm>

#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"

namespace {

// Lowest level first, so a bullet touched by several swept bullets takes the
// lowest of their levels (plus one).
void sortSweptByLevel() {
    CTama** swept = sweeplist::data();
    std::stable_sort(swept, swept + sweeplist::frontCount(),
                     [](const CTama* a, const CTama* b) { return a->m_sweepLevel < b->m_sweepLevel; });
}

void chainSweep() {
    const int sweptCount = sweeplist::frontCount();
    if (sweptCount == 0) return;
    sortSweptByLevel();
    for (int i = sweeplist::kCapacity - 1; i > sweeplist::backIndex(); --i) {
        CTama* target = sweeplist::at(i);
        // Sources come in rising level order, so the first touch gives the lowest result: with
        // sources of level 2 and 4 in reach, the target becomes 3.
        for (int s = 0; s < sweptCount; ++s) {
            CTama* source = sweeplist::at(s);
            if (target->SweepTest(*source, kChainRadius, source->m_sweepLevel)) break;
        }
    }
}

void barrierSweep() {
    if (!player || !player->m_barrierActive) return;
    for (int i = sweeplist::kCapacity - 1; i > sweeplist::backIndex(); --i)
        sweeplist::at(i)->SweepTest(*player, kBarrierRadius, 0);
    for (auto& enemy : enemyTable)
        if (enemy) enemy->OnSweepHit(*player, kBarrierRadius);
}

void sweptBulletsStunEnemies() {
    const int sweptCount = sweeplist::frontCount();
    for (auto& enemy : enemyTable) {
        if (!enemy) continue;
        // There is no early exit: the enemy is offered each swept bullet, and no distance is
        // tested on this side.
        for (int s = 0; s < sweptCount; ++s) enemy->OnSweepHit(*sweeplist::at(s), kChainRadius);
    }
}

}  // namespace

void RunCollisionPass() {
    chainSweep();
    barrierSweep();
    sweptBulletsStunEnemies();
    sweeplist::finishFrame();
}

bool AnySweptThisFrame() { return sweeplist::frontCount() > 0; }
bool AnySweptLastFrame() { return sweeplist::previousSweptCount() > 0; }
// Slots fill from 1023 down, so a back index of 1020 means 1023 - 1020 = 3 bullets.
int SweepableCount() { return sweeplist::kCapacity - 1 - sweeplist::backIndex(); }
