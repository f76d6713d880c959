#pragma once
// A component: behaviour attached to a game object.
//
// Callbacks in the order of a frame (see Engine.hpp for the whole loop):
//   OnCreate   once, when created on an active object, or when its object
//              first becomes active
//   OnEnable / OnDisable   whenever it becomes enabled-and-active or stops being so
//   OnStart    once, before its first OnUpdate (only while enabled)
//   OnPhysicsStep   every fixed step (0.02 s of game time)
//   OnTriggerEnter / OnCollisionEnter   after each physics step, in a stable order
//   OnUpdate, then due timed sequences and delayed calls, then OnAfterUpdate
//   OnDestroy  once, at the end of the frame in which it was destroyed
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Reflect.hpp"
#include "platform/core/Sequence.hpp"

namespace bw {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  virtual const ClassInfo& Info() const;
  const std::string& ClassName() const { return Info().name(); }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The base versions of the three per-step callbacks mark themselves as not
  // overridden, so the frame loop stops calling them; overrides never call them.
  virtual void OnPhysicsStep() { idle_ |= kIdlePhysicsStep; }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnUpdate() { idle_ |= kIdleUpdate; }
  virtual void OnAfterUpdate() { idle_ |= kIdleAfterUpdate; }
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnDestroy() {}

  // Delayed calls by operation name (from the class's name table), in game time.
  void Invoke(std::string_view method, float seconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopAllSequences();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and not yet undone by OnDisable
  enum : uint8_t { kIdlePhysicsStep = 1, kIdleUpdate = 2, kIdleAfterUpdate = 4 };
  uint8_t idle_ = 0;  // per-step callbacks found not overridden
  bool tornDown_ = false;  // its object's teardown reached it: Compact drops it
  // A teardown's chain of this component's running sequences: the first
  // position in the engine's list, valid only for the teardown numbered
  // teardownId_ (so a survivor's stale chain needs no clearing).
  uint32_t teardownId_ = 0;
  int32_t firstSequence_ = -1;
};

}  // namespace bw
