/*
 * Makes the underflow check a no-op that never evaluates its argument.
 */
#pragma once
#define math_check_force_underflow(x) ((void)0)
