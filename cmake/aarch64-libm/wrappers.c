// The public names of the three functions whose glibc sources define only
// their __ieee754_ forms (glibc's wrappers add errno, which the game never
// reads).
float __ieee754_acosf(float), __ieee754_asinf(float), __ieee754_atan2f(float, float);
float acosf(float x) { return __ieee754_acosf(x); }
float asinf(float x) { return __ieee754_asinf(x); }
float atan2f(float y, float x) { return __ieee754_atan2f(y, x); }
