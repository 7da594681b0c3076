// The hit-area marker: an optional small mark on the point of Tomeri where
// bullets hit her, drawn over the bullets. It is off unless the player turns
// it on in the options. Drawing it only reads where she stands: the world
// never sees whether it is shown.
#pragma once

bool hitMarkerShown();
void setHitMarkerShown(bool shown);

// Draws the mark centred on the player's hit point when it is shown. Called by
// the side panel's drawing right after the frame's sprites, so it lies above them.
void drawHitMarker();
