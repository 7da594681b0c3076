/*
 * Creates score items as bullets driven by ItemBehavior and pays out their reward. The level
 * travels in m_value from spawning to collection, where it selects gauge, point items or a life.
 * An item's age decides its phase: rising, hovering, then homing. Sweeping paints the map first
 * and lets the result choose the level of the item it spawns.
 */
#include "objects/items.h"

#include <cmath>
#include <memory>

#include "app/game.h"
#include "app/sound.h"
#include "objects/bullet.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/stage_map.h"

namespace {

constexpr int kPopFrames = 22;    // rising, slowing to a stop
constexpr int kHomingStart = 44;  // hovering until then

const char* animationFor(int level) {
    static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6"};
    if (level <= ItemEmpty) return "suka";
    if (level > ItemChainMax) return "1up";
    // Levels 1 to 6 reach this line, so the index stays within 0 to 5.
    return kDigits[level - 1];
}

// Would this step reach or pass the player's centre on either axis?
bool reachesPlayer(const CTama& item) {
    const double px = player->m_x, pcy = player->CentreY();
    const double cy = item.CentreY();
    // The product turns zero or negative once the step crosses the player's coordinate. With the
    // player at x 100, the item at 97 and m_vx 5, it is 2 * -3 = -6, which counts as reached.
    return (item.m_x + item.m_vx - px) * (item.m_x - px) <= 0 || (cy + item.m_vy - pcy) * (cy - pcy) <= 0;
}

}  // namespace

void SpawnScoreItem(double x, double y, int level) {
    auto* item = new CTama(x, y, 0, 0, ItemBehavior, TamaSmall);
    item->SetCanHit(false);
    item->m_sweepable = false;
    item->m_value = level;
    // The size stays that of the small bullet, so (x, y) is the item's centre.
    item->m_anim.bind(TamaPoint, level + 2, 0);
    item->SetAnim(animationFor(level), false);
    AddBullet(item);
}

void ItemBehavior(CTama& item) {
    if (item.m_age < kPopFrames) {
        // Integer division makes the rise slow in steps: -22 / 5 gives -4 at age 0, -5 / 5 gives
        // -1 at age 17, and from age 18 it is 0.
        item.m_vy = (item.m_age - kPopFrames) / 5;
        return;
    }
    if (item.m_age < kHomingStart) {
        // An empty item never homes; it pays its gauge point where it hovers, without the pick-up
        // sound.
        if (item.m_value == ItemEmpty) {
            CollectItem(item);
            return;
        }
        item.m_vy = 0;
        item.m_sweepable = false;
        return;
    }
    if (!player) return;
    // The speed grows by one pixel per frame, from 0 at age 44 to 10 at age 54.
    const double speed = item.m_age - kHomingStart;
    const double angle = item.AngleTo(*player);
    item.m_vx = std::cos(angle) * speed;
    item.m_vy = std::sin(angle) * speed;
    if (reachesPlayer(item)) {
        CollectItem(item);
        requestSound(SeItem);
    }
}

void CollectItem(CTama& item) {
    const int level = int(item.m_value);
    if (level > ItemChainMax) {
        game->lives += 1;
        requestSound(SeExtend);
    } else if (level <= ItemEmpty) {
        if (player) player->AddGauge(1);
    } else {
        game->itemsSinceMiss += level;
        game->pointItems += level;
        if (game->pointItems >= game->nextExtend) {
            game->lives += 1;
            requestSound(SeExtend);
            game->updateNextExtend();
        }
    }
    item.m_state = 1;
}

void CollectAllItems() {
    for (auto& slot : bulletTable) {
        // The state test keeps an item already collected, but still in the table, from paying
        // twice.
        if (slot && slot->m_behavior == ItemBehavior && slot->m_state != 1) CollectItem(*slot);
    }
    sweeplist::clear();
}

// The cleaning burst of a swept bullet: nine points around its feet, and an
// item that tells what it did.
bool SweepCleanAt(double x, double y, int level) {
    int combined = 0;
    if (stageMap) {
        // The halved offsets are -8, 0 and 8. Since the results are ORed, a single negative one
        // makes the whole value negative.
        for (int ox = -16; ox <= 16; ox += 16)
            for (int oy = -16; oy <= 16; oy += 16)
                combined |= stageMap->paintCell(x - ox / 2, y - oy / 2, CellClean, false);
    }
    int itemLevel = level;
    if (combined == 0) {
        itemLevel = ItemEmpty;
    } else if (combined < 0) {
        // This needs no null test: without a map combined stays 0 and the branch above is taken.
        stageMap->hiddenSpotsArmed = false;
        itemLevel = ItemExtraLife;
    }
    SpawnScoreItem(x, y, itemLevel);
    return combined != 0;
}
