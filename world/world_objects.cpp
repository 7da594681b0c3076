#include "world/world_objects.h"

// The stage map and the player are created here once they exist.
void CreateWorldObjects() {}
