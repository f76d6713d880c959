#include "platform/device/Random.hpp"

#include <mutex>
#include <random>

namespace bw {

namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Generator {
  std::mutex mutex;
  uint64_t s[4] = {};

  Generator() {
    std::random_device rd;
    Reseed((static_cast<uint64_t>(rd()) << 32) ^ rd());
  }

  void Reseed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state.
    for (auto& w : s) w = SplitMix(seed);
  }

  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& Gen() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* gen = new Generator;
  return *gen;
}

constexpr uint64_t kFloatSteps = (1ULL << 24) - 1;  // 24 bits: every step is exact in a float

}  // namespace

void Random::Seed(uint64_t seed) {
  Generator& g = Gen();
  std::lock_guard lock(g.mutex);
  g.Reseed(seed);
}

uint64_t Random::Next() {
  Generator& g = Gen();
  std::lock_guard lock(g.mutex);
  return g.Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely for any span.
  // Outputs at or above the last whole multiple of `span` below 2^64 are drawn again.
  const uint64_t rem = (UINT64_MAX % span + 1) % span;  // 2^64 mod span
  const uint64_t limit = 0 - rem;                        // 2^64 - rem; unused when rem == 0
  uint64_t r = Next();
  while (rem != 0 && r >= limit) r = Next();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // Steps of 1/(2^24-1) so that both 0 and 1 are reachable.
  const uint64_t r = Next() >> 40;
  return static_cast<float>(static_cast<double>(r) / static_cast<double>(kFloatSteps));
}

float Random::Range(float min, float max) {
  const double v = static_cast<double>(Value());
  double r = static_cast<double>(min) + (static_cast<double>(max) - min) * v;
  // Rounding to float must not step outside the bounds.
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  float f = static_cast<float>(r);
  if (f < lo) f = lo;
  if (f > hi) f = hi;
  return f;
}

}  // namespace bw
