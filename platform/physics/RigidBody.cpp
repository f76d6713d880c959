/*
 * Mirrors a game object's physics settings into a body in the PhysicsWorld and forwards calls to
 * it by id. Enabling creates the body from the component's fields, registers with the service and
 * rebuilds live colliders; disabling undoes this in the order unregister, destroy, clear the id,
 * rebuild. Setters for mass, freezing and the like also store the value in the field, so a change
 * made without a body is used at the next enable. Without a physics service, setters touch only
 * the fields and getters return defaults or the transform's pose.
 */
#include "platform/physics/RigidBody.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace bw {

BW_REFLECT(RigidBody) {
  r.Field<&RigidBody::mass>("mass")
      .Field<&RigidBody::maxAngularVelocity>("maxAngularVelocity")
      .Field<&RigidBody::kinematic>("kinematic");
}

PhysicsWorld* RigidBody::World() const {
  auto* s = gameObject().engine().FindService<PhysicsService>();
  return s ? &s->world() : nullptr;
}

void RigidBody::OnEnable() {
  PhysicsService& s = gameObject().engine().Service<PhysicsService>();
  BodyDef d;
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.mass = mass;
  // The flag decides, not the vector: a centre of mass set while it is off is ignored in favour of
  // the object's origin.
  d.centerOfMass = useCenterOfMass ? centerOfMass : Vec3{};
  d.drag = drag;
  d.angularDrag = angularDrag;
  d.maxAngularVelocity = maxAngularVelocity;
  d.kinematic = kinematic;
  d.useGravity = useGravity;
  d.freezePosition = freezePosition;
  d.freezeRotation = freezeRotation;
  d.layer = layer_ = gameObject().layer();
  d.user = this;
  id_ = s.world().CreateBody(d);
  // The body starts at the transform's pose, so that pose already counts as the last one written.
  lastPosition_ = d.position;
  lastRotation_ = d.rotation;
  s.Add(*this);
  // Colliders that went live before this body were static: move them onto it.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
    if (c->id()) c->Rebuild();
}

void RigidBody::OnDisable() {
  auto* s = gameObject().engine().FindService<PhysicsService>();
  // Unlike enabling, this tolerates a missing service and does nothing then.
  if (!s || !id_) return;
  s->Remove(*this);
  s->world().DestroyBody(id_);  // its colliders and joints go with it
  // Cleared before the colliders rebuild, so this component no longer presents the destroyed body;
  // position and rotation now come from the transform.
  id_ = {};
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
    if (c->id()) c->Rebuild();
}

// Reads the simulation directly while a body exists, so the result need not wait for the pose to
// be written to the transform.
Vec3 RigidBody::position() const { auto* w = World(); return w && id_ ? w->GetPosition(id_) : transform().position(); }
Quat RigidBody::rotation() const { auto* w = World(); return w && id_ ? w->GetRotation(id_) : transform().rotation(); }
Vec3 RigidBody::velocity() const { auto* w = World(); return w ? w->GetVelocity(id_) : Vec3{}; }
void RigidBody::SetVelocity(Vec3 v) { if (auto* w = World()) w->SetVelocity(id_, v); }
Vec3 RigidBody::angularVelocity() const { auto* w = World(); return w ? w->GetAngularVelocity(id_) : Vec3{}; }
void RigidBody::SetAngularVelocity(Vec3 v) { if (auto* w = World()) w->SetAngularVelocity(id_, v); }
void RigidBody::SetMaxAngularVelocity(float v) {
  maxAngularVelocity = v;
  if (auto* w = World()) w->SetMaxAngularVelocity(id_, v);
}
void RigidBody::SetMass(float kg) {
  mass = kg;
  if (auto* w = World()) w->SetMass(id_, kg);
}
void RigidBody::SetKinematic(bool on) {
  kinematic = on;
  if (auto* w = World()) w->SetKinematic(id_, on);
}
void RigidBody::SetUseGravity(bool on) {
  useGravity = on;
  if (auto* w = World()) w->SetUseGravity(id_, on);
}
// Forces are not stored: without a world they are dropped, not applied on a later enable.
void RigidBody::ApplyForce(Vec3 f, ForceKind k) { if (auto* w = World()) w->ApplyForce(id_, f, k); }
void RigidBody::ApplyTorque(Vec3 t, ForceKind k) { if (auto* w = World()) w->ApplyTorque(id_, t, k); }
void RigidBody::ApplyForceAt(Vec3 f, Vec3 p, ForceKind k) { if (auto* w = World()) w->ApplyForceAt(id_, f, p, k); }
// Replaces both locks at once; to change one, pass the current value of the other.
void RigidBody::SetFreeze(AxisLock p, AxisLock r) {
  freezePosition = p;
  freezeRotation = r;
  if (auto* w = World()) w->SetFreeze(id_, p, r);
}
// Position locks are kept, but single rotation locks are not remembered: with only x frozen,
// switching on and then off leaves all three axes free.
void RigidBody::FreezeRotation(bool on) { SetFreeze(freezePosition, on ? AxisLock{true, true, true} : AxisLock{}); }
void RigidBody::ClearConstraints() { SetFreeze({}, {}); }
bool RigidBody::IsSleeping() const { auto* w = World(); return w && w->IsSleeping(id_); }
void RigidBody::WakeUp() { if (auto* w = World()) w->WakeUp(id_); }

}  // namespace bw
