// Stands in for the C library's internal header of the same name, for its
// sin, cos and atan2 sources (README.md here): access to the words of a
// double, and nothing for the exception and rounding bookkeeping, which the
// game never looks at (it always runs in round-to-nearest).
#pragma once
#include <stdint.h>
#include <string.h>
typedef union { double value; struct { uint32_t lsw; uint32_t msw; } parts; uint64_t word; } ieee_double_shape_type;
#define EXTRACT_WORDS(ix0,ix1,d) do { ieee_double_shape_type u; u.value=(d); (ix0)=u.parts.msw; (ix1)=u.parts.lsw; } while (0)
#define GET_HIGH_WORD(i,d) do { ieee_double_shape_type u; u.value=(d); (i)=u.parts.msw; } while (0)
#define GET_LOW_WORD(i,d) do { ieee_double_shape_type u; u.value=(d); (i)=u.parts.lsw; } while (0)
#define INSERT_WORDS(d,ix0,ix1) do { ieee_double_shape_type u; u.parts.msw=(ix0); u.parts.lsw=(ix1); (d)=u.value; } while (0)
#define SET_HIGH_WORD(d,v) do { ieee_double_shape_type u; u.value=(d); u.parts.msw=(v); (d)=u.value; } while (0)
#define SET_LOW_WORD(d,v) do { ieee_double_shape_type u; u.value=(d); u.parts.lsw=(v); (d)=u.value; } while (0)
#define EXTRACT_WORDS64(i,d) do { ieee_double_shape_type u; u.value=(d); (i)=u.word; } while (0)
#define INSERT_WORDS64(d,i) do { ieee_double_shape_type u; u.word=(i); (d)=u.value; } while (0)
#define __set_errno(e) (errno = (e))
#define math_force_eval(x) do { volatile double _v = (x); (void)_v; } while (0)
#define math_opt_barrier(x) (x)
#define math_check_force_underflow(x) do {} while (0)
#define math_check_force_underflow_nonneg(x) do {} while (0)
#define attribute_hidden
#ifndef __always_inline
#define __always_inline inline __attribute__((always_inline))
#endif
