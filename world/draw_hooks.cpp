#include "world/draw_hooks.h"

// The lasers keep their own list of the frame; their module fills this in.
void DrawLasers(int draw) {}
