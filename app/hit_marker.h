// The hit-area marker: an optional small mark on the point of Tomeri where
// bullets hit her, drawn over the bullets. It is off unless the player turns
// it on in the options (kept in settings.ini as `hit_area_marker`). Drawing it
// only reads where she stands: the world never sees whether it is shown.
#pragma once

// Draws the mark centred on the player's hit point when the setting is on. Called by
// the side panel's drawing right after the frame's sprites, so it lies above them.
void drawHitMarker();
