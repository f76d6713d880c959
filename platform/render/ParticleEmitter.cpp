/*
 * Simulates particles on the CPU in parallel arrays where one index is one particle, so adding or
 * removing one must touch every array. An update first ages, moves and removes the living, then
 * spawns those owed, which therefore rest at their birth position until the next update. Bursts
 * and steady emission share one spawn path, which caps the living count.
 */
#include "platform/render/ParticleEmitter.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"

namespace bw {

BW_REFLECT(ParticleEmitter) {
  r.Method<&ParticleEmitter::Play>("Play")
      .Method<&ParticleEmitter::Stop>("Stop")
      .Method<&ParticleEmitter::Emit>("Emit")
      .Method<&ParticleEmitter::IsPlaying>("IsPlaying")
      .Method<&ParticleEmitter::emittedTotal>("emittedTotal")
      .Field<&ParticleEmitter::rate>("rate");
}

void ParticleEmitter::OnStart() {
  positions.reserve(maxParticles);
  velocities.reserve(maxParticles);
  colors.reserve(maxParticles);
  sizes.reserve(maxParticles);
  ages.reserve(maxParticles);
  if (playOnStart) Play();
}

void ParticleEmitter::Play() { playing_ = true; }
void ParticleEmitter::Stop() {
  playing_ = false;
  // Drops the fraction owed, so a later Play starts from zero.
  carry_ = 0;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

float ParticleEmitter::Random01() {
  // A small generator of its own: emitters must not disturb the game's seeded random stream.
  seed_ = seed_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return (seed_ >> 8) * (1.f / 16777216.f);
}

void ParticleEmitter::Spawn() {
  // Counts particles refused at the cap too.
  ++emittedTotal_;
  if (Count() >= maxParticles) return;
  Vec3 d = direction.Normalized();
  // Near vertical, the cross product with y would shrink towards zero, so x is used instead.
  Vec3 side = std::fabs(d.y) < 0.9f ? d.Cross({0, 1, 0}).Normalized() : d.Cross({1, 0, 0}).Normalized();
  float tilt = (Random01() * 2 - 1) * spread * kDeg2Rad, roll = Random01() * 360.f;
  Vec3 v = Quat::AngleAxis(roll, d) * (Quat::AngleAxis(tilt * kRad2Deg, side) * d);
  positions.push_back(transform().position());
  velocities.push_back(v * startSpeed * (0.7f + 0.3f * Random01()));
  colors.push_back(startColor);
  sizes.push_back(startSize);
  ages.push_back(0.f);
}

void ParticleEmitter::OnUpdate() {
  float dt = gameObject().engine().deltaTime();
  for (size_t i = 0; i < positions.size();) {
    ages[i] += dt;
    if (ages[i] >= lifetime) {
      // Swap-remove keeps the arrays dense without moving the rest.
      size_t last = positions.size() - 1;
      positions[i] = positions[last]; velocities[i] = velocities[last];
      colors[i] = colors[last]; sizes[i] = sizes[last]; ages[i] = ages[last];
      positions.pop_back(); velocities.pop_back(); colors.pop_back(); sizes.pop_back(); ages.pop_back();
      continue;
    }
    velocities[i] += gravity * dt;
    positions[i] += velocities[i] * dt;
    // Below 1, and never a division by zero: a lifetime of 0 was removed above.
    float t = ages[i] / lifetime;
    colors[i] = {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                 startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
    sizes[i] = startSize + (endSize - startSize) * t;
    ++i;
  }
  if (playing_) {
    // With rate 20 and dt 0.08, 1.6 are owed: one spawns and 0.6 carries over, making 2.2 next
    // time.
    carry_ += rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= n;
    Emit(n);
  }
}

}  // namespace bw
