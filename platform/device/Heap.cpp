#include "platform/device/Heap.hpp"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bw {

#if defined(__GLIBC__)

void Heap::LimitArenas(int arenas) {
  const char* env = std::getenv("MALLOC_ARENA_MAX");
  if ((env && *env) || arenas <= 0) return;
  mallopt(M_ARENA_MAX, arenas);
}

void Heap::Trim() { malloc_trim(0); }

size_t Heap::InUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

#else

void Heap::LimitArenas(int) {}
void Heap::Trim() {}
size_t Heap::InUse() { return 0; }

#endif

}  // namespace bw
