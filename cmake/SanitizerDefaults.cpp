// Compiled into every program of a sanitised build only: what the leak
// check should know about the libraries we do not build.

// The GL driver that SDL loads at run time keeps some memory for its whole
// life. Unloaded before the leak check runs, that memory reads as leaked
// from "<unknown module>", where no suppression can name it. Never
// unloading a library keeps such memory reachable, so the check reports
// our own leaks and names the module of anyone else's.
extern "C" int dlclose(void*) { return 0; }

// Leaks inside system libraries, each seen on this machine.
extern "C" const char* __lsan_default_suppressions() {
  return
      // SDL's session-bus connection under X11: one buffer that libdbus never frees.
      "leak:libdbus-1.so\n";
}

// GCC 12's leak check misreads the dynamic TLS blocks of libraries loaded at
// run time on this glibc (ranges like 0x124c-0x18000234e) and its tracer
// then crashes at exit now and then; not following __tls_get_addr avoids it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// Races the thread checker sees inside libraries built without it, between
// their own threads (Mesa's rasteriser workers, the test HTTP server's
// workers, OpenAL Soft's mixer taking source changes through its own
// lock-free queue), whose synchronisation it cannot follow.
extern "C" const char* __tsan_default_suppressions() {
  return "race:swrast_dri.so\n"
         "race:libcpp-httplib.so\n"
         "race:libopenal.so\n";
}

// A race stops the program at its first report, so a race inside a game that
// a test starts fails that test rather than only its exit status.
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }
