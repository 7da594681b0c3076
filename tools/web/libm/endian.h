// The word order of a double on WebAssembly (little-endian), as the sources ask it.
#pragma once
#include_next <endian.h>
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
