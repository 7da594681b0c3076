// The long-lived objects of the world: the stage map and the player.
#pragma once

// Creates the zero-filled stage map and the player (once, at start-up).
void CreateWorldObjects();
