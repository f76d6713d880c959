// The few internals of glibc's libm that its single-precision acosf, asinf,
// atanf, atan2f and tanf use, so that those sources (from Debian's glibc
// source package, fetched by scripts/test-aarch64.sh) compile on their own.
// Exceptions flags and errno are left out: only the values matter here.
#pragma once
#include <math.h>
#include <stdint.h>
#include <string.h>
#define GET_FLOAT_WORD(i, d) do { float f_ = (d); uint32_t u_; memcpy(&u_, &f_, 4); (i) = u_; } while (0)
#define SET_FLOAT_WORD(d, i) do { uint32_t u_ = (i); float f_; memcpy(&f_, &u_, 4); (d) = f_; } while (0)
#define __ieee754_sqrtf(x) __builtin_sqrtf(x)
#define math_force_eval(x) do { volatile __typeof(x) v_ = (x); (void)v_; } while (0)
#define math_opt_barrier(x) ({ __typeof(x) v_ = (x); __asm__("" : "+m"(v_)); v_; })
#define __set_errno(e) ((void)0)
#define attribute_hidden
float __kernel_tanf(float, float, int);
float __atanf(float);
float __ieee754_atan2f(float, float);
float __ieee754_acosf(float);
float __ieee754_asinf(float);
