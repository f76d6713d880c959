#pragma once
// s_atanf.c and s_tanf.c name their functions __atanf and __tanf.
#define libm_alias_float(from, to) extern __typeof(from##f) to##f __attribute__((alias(#from "f")));
