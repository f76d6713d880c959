/*
 * Creates a joint as soon as its bodies have world ids, and otherwise queues it with the physics
 * service, which retries when a body is added and before each step.
 */
#include "platform/physics/Joint.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsService.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace bw {

void Joint::OnEnable() {
  if (!TryBuild()) gameObject().engine().Service<PhysicsService>().AddPendingJoint(*this);
}

void Joint::OnDisable() { Release(); }

RigidBody* Joint::body() const { return gameObject().GetComponent<RigidBody>(); }

bool Joint::IsBuilt() const {
  auto* s = gameObject().engine().FindService<PhysicsService>();
  return s && s->world().IsValid(id_);
}

// Returning false leaves an existing joint untouched. A null connectedBody counts as ready, since
// the joint then holds to the world.
bool Joint::TryBuild() {
  RigidBody* self = body();
  RigidBody* other = connectedBody.get();
  if (!self || !self->id() || (other && !other->id())) return false;
  PhysicsService& s = gameObject().engine().Service<PhysicsService>();
  s.world().DestroyJoint(id_);
  id_ = Build(s.world(), self->id(), other ? other->id() : BodyId{});
  return true;
}

void Joint::Release() {
  auto* s = gameObject().engine().FindService<PhysicsService>();
  if (!s) return;
  // The service keeps raw pointers, so a waiting joint must leave the queue before it goes away.
  s->RemovePendingJoint(*this);
  s->world().DestroyJoint(id_);
  id_ = {};
}

void Joint::SetConnectedBody(RigidBody* b) {
  connectedBody = b;
  auto* s = gameObject().engine().FindService<PhysicsService>();
  // A built joint is re-pointed in place if the new body is live; otherwise it is built afresh or
  // queued.
  if (s && s->world().IsValid(id_) && (!b || b->id())) {
    s->world().SetConnectedBody(id_, b ? b->id() : BodyId{});
  } else if (IsActiveAndEnabled() && !TryBuild()) {
    gameObject().engine().Service<PhysicsService>().AddPendingJoint(*this);
  }
}

}  // namespace bw
