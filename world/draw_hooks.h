// Steps of the draw-queue flush that belong to other parts of the game.
#pragma once

// Draws (draw = 1) or discards (draw = 0) the frame's laser list; drawing
// leaves the blend mode off and the draw brightness at full white.
void DrawLasers(int draw);
