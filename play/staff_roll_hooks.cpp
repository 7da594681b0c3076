#include "play/staff_roll_hooks.h"

// Until the staff roll exists, its stage never ends by itself (losing every
// life still ends it).
bool StaffRollEnded() { return false; }
