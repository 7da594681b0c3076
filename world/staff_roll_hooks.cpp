#include "world/staff_roll_hooks.h"

// The credit words join the bullet table once the staff roll is written.
void SetUpStaffRoll() {}
