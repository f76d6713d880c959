#pragma once
// A particle emitter: while playing it emits `rate` particles per second at
// its object's position; Emit(n) adds n at once. Particles live `lifetime`
// seconds of game time, move with their velocity under `gravity`, and fade
// from `startColor` to `endColor`. The arrays are what a renderer draws.
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

class ParticleEmitter : public Component {
  BW_CLASS(ParticleEmitter)
 public:
  float rate = 20.f;            // particles per second while playing
  float lifetime = 1.f;         // seconds
  float startSpeed = 2.f;       // m/s
  float spread = 30.f;          // degrees around `direction`
  Vec3 direction{0, 1, 0};      // world
  float startSize = 0.2f;       // metres
  float endSize = 0.4f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  Vec3 gravity{0, -2.f, 0};     // m/s^2
  int maxParticles = 200;
  bool playOnStart = false;

  // Particle data, index-aligned.
  std::vector<Vec3> positions;
  std::vector<Vec3> velocities;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<float> ages;      // seconds

  void OnStart() override;
  void OnUpdate() override;

  void Play();
  void Stop();  // stops emitting; living particles run out
  bool IsPlaying() const { return playing_; }
  void Emit(int count);
  int Count() const { return static_cast<int>(positions.size()); }
  int emittedTotal() const { return emittedTotal_; }

 private:
  void Spawn();
  float Random01();
  bool playing_ = false;
  float carry_ = 0.f;  // fractional particles owed
  uint32_t seed_ = 12345u;
  int emittedTotal_ = 0;
};

}  // namespace bw
