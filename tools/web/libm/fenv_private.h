// The rounding-mode switches are no-ops: the game always runs in round-to-nearest.
#pragma once
#include "math_private.h"
#define SET_RESTORE_ROUND_53BIT(r) do {} while (0)
#define SET_RESTORE_ROUND(r) do {} while (0)
