/*
 * Gives outside code three views of the running world: a few figures, the boxes where sprites are
 * drawn, and a byte stream for hashing. All three read the shared player, map and object tables. A
 * missing player leaves its figures at zero, and a missing player or map adds nothing to the
 * stream.
 */
#include "world/state_probe.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/stage_map.h"

WorldProbe ProbeWorld() {
    WorldProbe probe;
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

namespace {
// The demangler returns a buffer from malloc, hence the deleter calling free. If it fails, the
// mangled name is returned instead.
std::string className(const CGameObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                            &std::free);
    return status == 0 && plain ? plain.get() : mangled;
}
}  // namespace

SpriteBox DrawnCell(const CGameObject& object) {
    SpriteBox box;
    box.className = className(object);
    const AnimPlayer& anim = object.GetAnim();
    const AnimSet* set = anim.set();
    int w = anim.sourceW(), h = anim.sourceH();
    // With no source height the size comes from the sheet's cell; without a sheet the box stays
    // without height.
    if (h == 0 && set) {
        w = set->frameWidth();
        h = set->frameHeight();
    }
    // As AnimSet::drawFrame places it.
    const int x = int(object.m_x), y = int(object.m_y - anim.lift());
    // A 32 x 32 cell with its feet at (100, 200) gives left 84, top 168, right 116, bottom 200.
    if (anim.angle() == 0 && anim.scale() == 1) {
        box.left = x - w / 2;
        box.top = y - h;
    } else {
        // The same cell at scale 2 grows about its middle (100, 184) to left 68, top 152, right
        // 132, bottom 216. The absolute value keeps the size positive for a negative scale, and
        // the angle does not enter the box.
        const double sw = w * std::fabs(anim.scale()), sh = h * std::fabs(anim.scale());
        box.left = int(std::floor(x - sw / 2));
        box.top = int(std::floor(y - h / 2 - sh / 2));
        w = int(std::ceil(sw));
        h = int(std::ceil(sh));
    }
    box.right = box.left + w;
    box.bottom = box.top + h;
    return box;
}

std::vector<SpriteBox> ProbeEnemyBoxes() {
    std::vector<SpriteBox> boxes;
    for (const auto& enemy : enemyTable)
        if (enemy) boxes.push_back(DrawnCell(*enemy));
    return boxes;
}

void HashWorldState(const std::function<void(const void*, std::size_t)>& sink) {
    if (stageMap) {
        sink(stageMap->cells.data(), stageMap->cells.size());
        sink(stageMap->hiddenSpots.data(), stageMap->hiddenSpots.size());
        // Copied into a byte so that the flag goes in with a fixed size and value.
        const std::uint8_t armed = stageMap->hiddenSpotsArmed;
        sink(&armed, 1);
    }
    if (player) player->HashState(sink);
    // Slot numbers go in too, so the same objects in other slots hash differently.
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        if (!enemyTable[slot]) continue;
        sink(&slot, sizeof slot);
        enemyTable[slot]->HashState(sink);
    }
    // Bullets follow the enemies; an order-dependent hash changes if these loops are swapped.
    for (int slot = 0; slot < kBulletSlots; ++slot) {
        if (!bulletTable[slot]) continue;
        sink(&slot, sizeof slot);
        bulletTable[slot]->HashState(sink);
    }
}
