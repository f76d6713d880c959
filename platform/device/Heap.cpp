/*
 * Wraps glibc's malloc controls as calls that act on the whole process; built without glibc, they
 * do nothing and usage reads as zero.
 */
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
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return 0;  // the sanitizer's allocator, which glibc's counts do not see
#else
  struct mallinfo2 m = mallinfo2();
  // Blocks mapped on their own are missing from uordblks, so hblkhd adds them.
  return m.uordblks + m.hblkhd;
#endif
}

#else

void Heap::LimitArenas(int) {}
void Heap::Trim() {}
size_t Heap::InUse() { return 0; }

#endif

}  // namespace bw
