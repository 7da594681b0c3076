// The first enemy of a given class in the enemy table: how a test finds the boss a stage placed.
#pragma once
#include "objects/object_tables.h"

namespace testsupport {

template <class Enemy>
Enemy* findEnemy() {
    for (auto& slot : enemyTable)
        if (auto* found = dynamic_cast<Enemy*>(slot.get())) return found;
    return nullptr;
}

}  // namespace testsupport
