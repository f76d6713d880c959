/*
 * Turns collider components into shapes in the physics world. The Add helpers fill in a
 * component's fields. Rebuild reads those fields and the hierarchy, scales the shape, finds the
 * body that carries it, creates the world collider and registers with the service. Enabling runs
 * Rebuild, and disabling removes the world collider through the same service.
 */
#include "platform/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/RigidBody.hpp"

namespace bw {

BW_REFLECT(Collider) {
  r.Field<&Collider::isTrigger>("isTrigger").Field<&Collider::friction>("friction");
}

namespace {
Collider& AddWith(GameObject& o, ShapeDesc s, Vec3 center) {
  Collider& c = o.AddComponent<Collider>();
  c.shape = std::move(s);
  c.center = center;
  return c;
}

// Takes the shape by value, so the component's unscaled shape survives for the next Rebuild. Signs
// are dropped because a mirrored scale must not give negative sizes. A capsule on y with radius
// 0.5 and height 2 under scale (2, 3, 1) gets along 3 and across 2, so radius 1 and height 6.
ShapeDesc Scaled(ShapeDesc s, Vec3 k) {
  k = {std::fabs(k.x), std::fabs(k.y), std::fabs(k.z)};
  float along = s.axis == 0 ? k.x : s.axis == 2 ? k.z : k.y;
  float across = s.axis == 0 ? std::max(k.y, k.z) : s.axis == 2 ? std::max(k.x, k.y) : std::max(k.x, k.z);
  switch (s.kind) {
    case ShapeKind::Box: s.halfExtents = s.halfExtents.Scaled(k); break;
    case ShapeKind::Sphere: s.radius *= std::max({k.x, k.y, k.z}); break;
    case ShapeKind::Capsule:
    case ShapeKind::Cylinder: s.radius *= across; s.height *= along; break;
    case ShapeKind::ConvexHull:
    case ShapeKind::TriangleMesh:
      for (Vec3& p : s.points) p = p.Scaled(k);
      break;
  }
  return s;
}
}  // namespace

Collider& Collider::AddBox(GameObject& o, Vec3 size, Vec3 center) { return AddWith(o, ShapeDesc::Box(size * 0.5f), center); }
Collider& Collider::AddSphere(GameObject& o, float r, Vec3 center) { return AddWith(o, ShapeDesc::Sphere(r), center); }
Collider& Collider::AddCapsule(GameObject& o, float r, float h, int axis, Vec3 center) {
  return AddWith(o, ShapeDesc::Capsule(r, h, axis), center);
}
Collider& Collider::AddCylinder(GameObject& o, float r, float h, int axis, Vec3 center) {
  return AddWith(o, ShapeDesc::Cylinder(r, h, axis), center);
}
Collider& Collider::AddMesh(GameObject& o, std::vector<Vec3> v, std::vector<uint32_t> i) {
  return AddWith(o, ShapeDesc::Mesh(std::move(v), std::move(i)), {});
}

void Collider::OnEnable() { Rebuild(); }

void Collider::OnDisable() {
  if (auto* s = gameObject().engine().FindService<PhysicsService>()) s->Remove(*this);
}

RigidBody* Collider::attachedRigidBody() const { return id_ ? attached_ : nullptr; }

void Collider::Rebuild() {
  PhysicsService& s = gameObject().engine().Service<PhysicsService>();
  // Removal comes before the active check, so calling this on an inactive collider leaves it out
  // of the world. Without an id it does nothing.
  s.Remove(*this);
  if (!IsActiveAndEnabled()) return;
  // The nearest live body at or above this object carries the collider.
  attached_ = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<RigidBody>(); rb && rb->id()) {
      attached_ = rb;
      break;
    }
  ColliderDef d;
  d.shape = Scaled(shape, transform().lossyScale());
  d.isTrigger = isTrigger;
  d.friction = friction;
  d.restitution = restitution;
  d.layer = layer_ = gameObject().layer();
  d.user = this;
  Vec3 worldCenter = transform().TransformPoint(center);
  Quat worldRotation = transform().rotation() * localRotation;
  if (attached_) {
    Transform& bt = attached_->transform();
    d.body = attached_->id();
    // The offset is turned into the body's frame but not divided by its scale, so it stays in
    // world metres.
    d.localPosition = bt.rotation().Inverse() * (worldCenter - bt.position());
    d.localRotation = bt.rotation().Inverse() * worldRotation;
  } else {
    // Remembering the pose handed over keeps the next PushTransforms from taking it for a move.
    d.position = lastPosition_ = worldCenter;
    d.rotation = lastRotation_ = worldRotation;
  }
  id_ = s.world().CreateCollider(d);
  s.Add(*this);
}

}  // namespace bw
