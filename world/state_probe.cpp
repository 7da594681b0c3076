/*
 * Gives two views of the same globals: a small summary returned by value, and a stream of raw
 * bytes handed to the caller's sink in a fixed order of map, player, enemies, bullets.
 */
#include "world/state_probe.h"

#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/stage_map.h"

WorldProbe ProbeWorld() {
    WorldProbe probe;
    // Without a player these fields keep their zero defaults, while the counts below are still
    // filled in.
    if (player) {
        probe.playerAge = player->m_age;
        probe.playerX = player->m_x;
        probe.playerY = player->m_y;
        probe.gauge = player->m_gauge;
    }
    probe.bullets = LiveBulletCount();
    probe.enemies = EnemyCount();
    return probe;
}

void HashWorldState(const std::function<void(const void*, std::size_t)>& sink) {
    if (stageMap) {
        sink(stageMap->cells.data(), stageMap->cells.size());
        sink(stageMap->hiddenSpots.data(), stageMap->hiddenSpots.size());
        const std::uint8_t armed = stageMap->hiddenSpotsArmed;
        sink(&armed, 1);
    }
    if (player) player->HashState(sink);
    // Slot numbers go in too, so the same objects in other slots hash differently.
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        if (!enemyTable[slot]) continue;
        // Sent as a raw int, so the bytes follow the machine's int size and byte order.
        sink(&slot, sizeof slot);
        enemyTable[slot]->HashState(sink);
    }
    for (int slot = 0; slot < kBulletSlots; ++slot) {
        if (!bulletTable[slot]) continue;
        sink(&slot, sizeof slot);
        bulletTable[slot]->HashState(sink);
    }
}
