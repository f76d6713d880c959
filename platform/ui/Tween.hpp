#pragma once
// Motions of an object's local position and local scale: to a target, over a
// duration, after a delay, along an easing curve, in game time (held while
// the time scale is 0) or in real time.
//
//   bw::Tween::MoveLocal(panel, {0, 0, 0}, {.duration = 0.4f, .delay = 0.1f, .ease = bw::Ease::BackOut});
//
// The start value is read when the delay has run out, so a motion continues
// from wherever the object is by then. A new motion replaces, from the moment
// it is asked for, every motion of the same object that drives any of the same
// axes of the same property (a new scale-x motion takes x away from a running
// full scale motion; y and z go on). Motions run whether or not their object
// is active; a destroyed object's motions are dropped.
//
// The engine drives this service after the frame's late update (OnRender).
// Advance() is idempotent within a frame, so a renderer that draws before this
// service's turn may call it first to draw this frame's positions.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/ui/Ease.hpp"

namespace bw {

enum class TweenClock { Game, Real };

struct TweenOptions {
  float duration = 0;  // seconds; 0 jumps to the target once the delay is over
  float delay = 0;     // seconds before the motion starts
  Ease ease = Ease::Linear;
  TweenClock clock = TweenClock::Game;
};

using TweenId = uint64_t;  // 0: none

class Tween : public EngineService {
 public:
  explicit Tween(Engine& engine) : engine_(engine) {}

  // Shorthands that reach the service of the object's engine.
  static TweenId MoveLocal(GameObject& o, Vec3 target, const TweenOptions& options);
  static TweenId ScaleLocal(GameObject& o, Vec3 target, const TweenOptions& options);
  static TweenId ScaleLocalX(GameObject& o, float x, const TweenOptions& options);
  static TweenId ScaleLocalY(GameObject& o, float y, const TweenOptions& options);

  enum class Property : uint8_t { Position, Scale };
  enum Axis : uint8_t { X = 1, Y = 2, Z = 4, All = 7 };
  // Starts a motion of the `axes` of `property` towards `target` (other axes of
  // `target` are ignored).
  TweenId Start(GameObject& o, Property property, uint8_t axes, Vec3 target, const TweenOptions& options);

  void Stop(TweenId id);
  void StopAll(const GameObject& o);
  bool IsRunning(TweenId id) const;
  // Any motion (waiting or moving) of this object.
  bool HasMotion(const GameObject& o) const;
  size_t count() const { return motions_.size(); }

  // Moves every motion to the engine's current time; once per frame.
  void Advance();
  void OnRender() override { Advance(); }

 private:
  struct Motion {
    TweenId id;
    Ref<GameObject> target;
    Property property;
    uint8_t axes;
    Vec3 from, to;
    TweenOptions options;
    double startedAt;  // engine time (game or real) at which it was asked for
    bool begun = false;
  };
  static Vec3 Read(const GameObject& o, Property p);
  static void Write(GameObject& o, Property p, uint8_t axes, Vec3 v);
  // Returns true when the motion is over.
  bool Apply(Motion& m);

  Engine& engine_;
  std::vector<Motion> motions_;
  TweenId nextId_ = 1;
  uint64_t advancedFrame_ = UINT64_MAX;
};

}  // namespace bw
