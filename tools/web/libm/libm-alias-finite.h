// No symbol aliases: atan2 is compiled under its own name.
#pragma once
#define libm_alias_finite(from, to)
