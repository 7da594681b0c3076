/*
 * Owns the stage's enemies and bullets in two fixed arrays, where an empty pointer marks a free
 * slot. Adding takes the lowest free slot, and the update and draw passes walk the slots in order.
 * Bullets die in two steps: something sets m_state to 1, and the next update pass over the table
 * frees the slot.
 */
#include "objects/object_tables.h"

#include <algorithm>

#include "app/game.h"
#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/hansya.h"
#include "objects/player.h"
#include "world/draw_queue.h"

std::array<std::unique_ptr<CEnemy>, kEnemySlots> enemyTable;
std::array<std::unique_ptr<CTama>, kBulletSlots> bulletTable;

bool AddEnemy(CEnemy* enemy, int x, int y, const std::string& extra) {
    // Ownership is taken before any test, so a full table destroys the enemy on return.
    std::unique_ptr<CEnemy> owned(enemy);
    if (!owned) return false;
    for (auto& slot : enemyTable) {
        if (slot) continue;
        slot = std::move(owned);
        slot->Place(x, y, extra);
        return true;
    }
    return false;
}

int AddBullet(CTama* bullet) {
    std::unique_ptr<CTama> owned(bullet);
    if (!owned) return -1;
    for (int index = 0; index < kBulletSlots; ++index) {
        if (bulletTable[index]) continue;
        // The slot number is written before the move, because owned is empty afterwards.
        owned->m_slot = index;
        bulletTable[index] = std::move(owned);
        // The mark is one past the highest slot used: slot 6 raises it to at least 7. Bullets that
        // die do not lower it.
        if (game) game->bulletHighWater = std::max(game->bulletHighWater, index + 1);
        return index;
    }
    return -1;
}

void ClearObjectTables() {
    if (player) player->Reset();
    if (game) {
        game->cleanableCells = 0;
        game->bossEntering = nullptr;
        game->bulletHighWater = 0;
    }
    // Queued sprites point into the objects about to go.
    drawQueue.discard();
    sweeplist::clear();
    // Reflecting bullets must never see a boss of the stage that is going.
    ClearReflectorList();
    for (auto& slot : enemyTable) slot.reset();
    for (auto& slot : bulletTable) slot.reset();
}

void UpdateBulletTable() {
    // An Update may add bullets during this walk. One that lands in a later slot is reached in
    // this same pass, one in an earlier slot waits for the next.
    for (auto& slot : bulletTable) {
        if (!slot) continue;
        if (slot->m_state == 1) slot.reset();
        else if (slot->m_state == 0) slot->Update();
    }
}

void UpdateEnemyTable() {
    for (auto& slot : enemyTable)
        if (slot) slot->Update();
}

void DrawObjectTables() {
    for (auto& slot : enemyTable)
        if (slot) slot->Draw();
    for (auto& slot : bulletTable)
        if (slot && slot->m_state != 1) slot->Draw();
}

int LiveBulletCount() {
    return int(std::count_if(bulletTable.begin(), bulletTable.end(),
                             [](const auto& slot) { return slot && slot->m_state == 0; }));
}

int EnemyCount() {
    return int(std::count_if(enemyTable.begin(), enemyTable.end(), [](const auto& slot) { return bool(slot); }));
}
