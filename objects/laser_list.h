// The frame's laser list: every live laser appends itself when it is drawn,
// and the draw-queue flush draws the whole list at once between the
// characters and the bullets, or throws it away on frames that are not drawn.
#pragma once

class CLaser;

constexpr int kLaserListCapacity = 128;  // beams drawn per frame; later ones are not drawn

// Appends a laser; false (and nothing kept) when the list is full.
bool QueueLaser(CLaser* laser);
// Lasers queued so far this frame.
int QueuedLaserCount();
// Draws (draw = 1) every listed beam in order, then leaves the blend mode off
// and the draw brightness at full white; in every case empties the list.
void DrawLasers(int draw);
