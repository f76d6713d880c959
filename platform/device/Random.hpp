#pragma once
// Uniform random numbers for the whole process. The generator and the mapping
// to ranges are our own (xoshiro256**), so a seed gives the same sequence on
// every standard library and device. Thread-safe.
#include <cstdint>

namespace bw {

class Random {
 public:
  // A fixed seed gives a repeatable sequence; without one the process starts
  // from the system's entropy.
  static void Seed(uint64_t seed);

  // An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [min, max], both bounds reachable.
  static float Range(float min, float max);
  // A float in [0, 1], both bounds reachable.
  static float Value();

  // The raw 64-bit output; for callers that build their own mappings.
  static uint64_t Next();
};

}  // namespace bw
