#pragma once
// The C heap's own memory: how many arenas threads spread over, and handing
// freed pages back to the system.
//
// glibc gives a thread that allocates while another holds the main arena an
// arena of its own, up to eight per core. The window runs some forty threads
// (the rasteriser's, the sound renderers', the network's), and each arena
// keeps what its thread freed for that thread alone: a few hundred kilobytes
// each, for work done once. Long-lived memory freed in the middle of the heap
// (a scene torn down, the shader compiler released) stays resident until
// trimmed. Linux with glibc only; elsewhere these do nothing.
#include <cstddef>

namespace bw {

class Heap {
 public:
  // Caps the arenas threads share. Call first in main, before any thread
  // starts; a MALLOC_ARENA_MAX in the environment is the user's and wins.
  static void LimitArenas(int arenas);
  // Returns the free pages of every arena to the system (malloc_trim); for
  // after a load or a release that freed much. Costs about a millisecond
  // for tens of megabytes, so not for every frame.
  static void Trim();
  // Bytes the heap has handed out and not yet had back (all arenas, the
  // blocks mapped on their own included); 0 where unknown.
  static size_t InUse();
};

}  // namespace bw
