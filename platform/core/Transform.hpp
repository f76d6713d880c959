#pragma once
// Position, rotation and scale of a game object relative to its parent.
// Every game object has exactly one, created with it. Distances in metres
// (or reference-resolution units for UI), angles in degrees.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

class Transform : public Component {
  BW_CLASS(Transform)
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Touch(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); Touch(); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Mat4 LocalToWorld() const;

  // Turns the object so that its forward points at `target`.
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 delta) { localPosition_ += delta; Touch(); }

  Transform* parent() const { return parent_; }
  // Keeps the world pose when `worldPositionStays`.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  Transform* Find(std::string_view pathOrName) const;
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  // Rises past ChangeCount() with every change of this transform's local
  // pose, scale or parent: a reader that noted ChangeCount() knows that a
  // chain with no stamp above it has not moved, without recomputing.
  uint64_t changeStamp() const { return stamp_; }
  static uint64_t ChangeCount() { return changes_.load(std::memory_order_relaxed); }

 private:
  friend class GameObject;
  friend class Engine;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = 0;
  // Shared by every engine, so a stamp compares across threads too.
  inline static std::atomic<uint64_t> changes_{0};
  void Touch() { stamp_ = changes_.fetch_add(1, std::memory_order_relaxed) + 1; }
};

}  // namespace bw
