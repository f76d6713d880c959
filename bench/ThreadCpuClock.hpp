#pragma once
// The calling thread's CPU time as a std::chrono clock. On a shared machine
// a wall clock also counts the time the thread waited for a core; two pieces
// of work compared side by side (ours against raw Bullet, 1k objects against
// 20k) are compared by the work alone.
#include <time.h>

#include <chrono>

struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};
