/*
 * Makes both rounding-mode switches empty statements, with the same text as fenv_private.h.
 */
#pragma once
#include "math_private.h"
#define SET_RESTORE_ROUND_53BIT(r) do {} while (0)
#define SET_RESTORE_ROUND(r) do {} while (0)
