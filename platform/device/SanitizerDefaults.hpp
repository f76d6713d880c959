#pragma once
// Defaults for a thread-sanitizer build, compiled into each program (the
// game and every test program) by including this header in one of its
// sources: it stops at the first race it reports, so a race in a game
// that a test starts fails that test. Mesa's software rasteriser (and the
// compiler it runs) is not built with the sanitizer; its threads hand frames
// over through atomics of their own that the sanitizer cannot see, so it
// takes the driver's own fences for races: those are left out. Races among
// the game's own accesses are still reported.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\nrace:libLLVM\n"; }
#endif
