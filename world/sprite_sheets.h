// The settings of the 34 sprite-sheet slots.
#pragma once

namespace sheets {
// Configures every slot (sheets not deferred are read at once).
void configureAll();
// False for the boss sheets that are read when first used.
bool loadsAtStart(int index);
}  // namespace sheets
