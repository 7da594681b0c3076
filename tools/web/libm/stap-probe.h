// No tracing probes.
#pragma once
#define LIBC_PROBE(...)
