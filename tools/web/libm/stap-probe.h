#pragma once
#define LIBC_PROBE(...)
