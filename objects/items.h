// Score items: what a swept bullet leaves behind. An item pops up, hovers,
// then homes in on the player; collecting it pays by its level: 0 ("suka",
// the sweep cleaned nothing) a gauge point, 1-6 (the chain level) point items
// toward extra lives, 7 ("1up", the hidden spot) an extra life.
#pragma once

class CTama;

enum ItemLevel : int {
    ItemEmpty = 0,   // "suka"
    ItemChainMax = 6,
    ItemExtraLife = 7,  // "1up"
};

// Creates and registers a score item centred at (x, y).
void SpawnScoreItem(double x, double y, int level);
// The behaviour every score item flies by (also how items are recognised).
void ItemBehavior(CTama& item);
// Gives the item's reward and kills it.
void CollectItem(CTama& item);
// Stage clear and the staff roll: every item still flying is collected now.
void CollectAllItems();
