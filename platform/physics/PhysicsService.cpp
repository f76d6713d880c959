#include "platform/physics/PhysicsService.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/RigidBody.hpp"

namespace bw {

namespace {
// Transforms written back and read again differ by rounding; a teleport is more.
bool Moved(Vec3 a, Vec3 b, Quat qa, Quat qb) {
  // The limits are 0.1 mm of travel (1e-4 squared is 1e-8) and about 0.16 degrees of turn. The dot
  // product is taken absolute because q and -q are the same rotation.
  return (a - b).SqrLength() > 1e-8f || std::fabs(qa.Dot(qb)) < 1.f - 1e-6f;
}

// Static colliders never move unless game code moves them: an unchanged
// chain has the world pose the world already knows, so it is not recomputed.
bool ChainChangedSince(const Transform& t, uint64_t count) {
  for (const Transform* p = &t; p; p = p->parent())
    if (p->changeStamp() > count) return true;
  return false;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

PhysicsService::PhysicsService(Engine& engine) : engine_(engine) {}
PhysicsService::~PhysicsService() = default;

void PhysicsService::SetLayersCollide(int a, int b, bool collide) { world_.SetLayerCollision(a, b, collide); }
void PhysicsService::SetLayersCollide(std::string_view a, std::string_view b, bool collide) {
  world_.SetLayerCollision(Layers::Get(a), Layers::Get(b), collide);
}

void PhysicsService::IgnoreCollision(Collider& a, Collider& b, bool ignore) { world_.IgnoreCollision(a.id(), b.id(), ignore); }

bool PhysicsService::CastRay(Vec3 origin, Vec3 direction, float maxDistance, RayResult* hit, uint32_t mask) const {
  RayHit h;
  if (!world_.CastRay(origin, direction, maxDistance, mask, &h)) return false;
  if (hit) {
    auto* c = static_cast<Collider*>(h.user);
    hit->collider = c;
    // A collider without a live body gives a null body, which callers must expect for static
    // geometry.
    hit->body = c ? c->attachedRigidBody() : nullptr;
    hit->point = h.point;
    hit->normal = h.normal;
    hit->distance = h.distance;
  }
  return true;
}

void PhysicsService::Add(RigidBody& b) {
  // Depth is measured on registration: a root gets 0, its child 1. Inserting after equal depths
  // keeps the list sorted, so adding depth 1 to 0, 1, 1, 2 puts it fourth.
  b.depth_ = Depth(b.transform());
  auto at = std::upper_bound(bodies_.begin(), bodies_.end(), b.depth_, [](int d, RigidBody* x) { return d < x->depth_; });
  bodies_.insert(at, &b);
  // Joints waiting for this body can be built now.
  for (size_t i = 0; i < pendingJoints_.size();)
    if (pendingJoints_[i]->TryBuild()) pendingJoints_.erase(pendingJoints_.begin() + i);
    else ++i;
}

void PhysicsService::Remove(RigidBody& b) { std::erase(bodies_, &b); }

void PhysicsService::Add(Collider& c) {
  colliders_.push_back(&c);
  if (!c.attached_) staticColliders_.push_back(&c);
}

void PhysicsService::Remove(Collider& c) {
  if (!c.id_) return;
  world_.DestroyCollider(c.id_);
  c.id_ = {};
  c.attached_ = nullptr;
  std::erase(colliders_, &c);
  std::erase(staticColliders_, &c);
}

void PhysicsService::AddPendingJoint(Joint& j) {
  // A joint may ask to wait more than once; a single entry keeps it from being built twice.
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end()) pendingJoints_.push_back(&j);
}
void PhysicsService::RemovePendingJoint(Joint& j) { std::erase(pendingJoints_, &j); }

void PhysicsService::PushTransforms() {
  // Layers change at spawn time, not every step: without a change anywhere
  // only the static colliders' poses need a look.
  const uint64_t layerChanges = GameObject::LayerChangeCount();
  const bool layersChanged = layerChanges != layersAt_;
  layersAt_ = layerChanges;
  for (RigidBody* b : bodies_) {
    if (layersChanged && b->gameObject().layer() != b->layer_)
      world_.SetBodyLayer(b->id_, b->layer_ = b->gameObject().layer());
    // Untouched since the world's pose was written back: nothing to compare.
    if (!b->kinematic && !ChainChangedSince(b->transform(), b->syncedAt_)) continue;
    Vec3 p = b->transform().position();
    Quat q = b->transform().rotation();
    if (b->kinematic || Moved(p, b->lastPosition_, q, b->lastRotation_)) {
      world_.SetPose(b->id_, p, q);
      b->lastPosition_ = p;
      b->lastRotation_ = q;
    }
    b->syncedAt_ = Transform::ChangeCount();
  }
  for (Collider* c : layersChanged ? colliders_ : staticColliders_) {
    if (layersChanged && c->gameObject().layer() != c->layer_)
      world_.SetColliderLayer(c->id_, c->layer_ = c->gameObject().layer());
    if (c->attached_ || !ChainChangedSince(c->transform(), pushedAt_)) continue;
    Vec3 p = c->transform().TransformPoint(c->center);
    Quat q = c->transform().rotation() * c->localRotation;
    if (Moved(p, c->lastPosition_, q, c->lastRotation_)) {
      world_.SetColliderPose(c->id_, p, q);
      c->lastPosition_ = p;
      c->lastRotation_ = q;
    }
  }
  pushedAt_ = Transform::ChangeCount();
}

void PhysicsService::PullTransforms() {
  // The rider's bones share one holder: its world rotation is worked out once
  // a step, not twice a bone. The sums are Transform's own, in its order, so
  // the transforms get the same bits as SetPositionAndRotation gives them.
  const Transform* holder = nullptr;
  Quat holderRotation;
  uint64_t holderAt = 0;
  for (RigidBody* b : bodies_) {
    if (b->kinematic) continue;
    Vec3 p = world_.GetPosition(b->id_);
    Quat q = world_.GetRotation(b->id_);
    Transform& t = b->transform();
    if (const Transform* parent = t.parent()) {
      if (parent != holder || ChainChangedSince(*parent, holderAt)) {
        holder = parent;
        holderRotation = parent->rotation();
        holderAt = Transform::ChangeCount();
      }
      t.SetLocalPosition(parent->InverseTransformPoint(p));
      t.SetLocalRotation(holderRotation.Inverse() * q);  // normalises, as SetRotation does
      b->lastPosition_ = parent->TransformPoint(t.localPosition());
      b->lastRotation_ = (holderRotation * t.localRotation()).Normalized();
    } else {
      t.SetLocalPosition(p);
      t.SetLocalRotation(q);
      b->lastPosition_ = t.localPosition();
      b->lastRotation_ = t.localRotation();
    }
    b->syncedAt_ = Transform::ChangeCount();
  }
}

void PhysicsService::OnPhysicsStep(float dt) {
  for (size_t i = 0; i < pendingJoints_.size();)
    if (pendingJoints_[i]->TryBuild()) pendingJoints_.erase(pendingJoints_.begin() + i);
    else ++i;
  PushTransforms();
  world_.Step(dt);
  PullTransforms();
  // Callbacks may create or remove colliders: walk a copy.
  std::vector<ContactEvent> events = world_.Events();
  for (const ContactEvent& e : events) Deliver(e);
}

void PhysicsService::Deliver(const ContactEvent& e) {
  Ref<Collider> a = static_cast<Collider*>(e.userA);
  Ref<Collider> b = static_cast<Collider*>(e.userB);
  auto tell = [&](Collider& self, Collider& other, Vec3 normal) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // The body's object is a second target only when it differs from the collider's own, so no
    // component is told twice.
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    Collision info{&other, &other.gameObject(), other.attachedRigidBody(), e.point, normal, e.relativeSpeed};
    for (GameObject* g : targets) {
      if (!g || !g->activeInHierarchy() || g->pendingDestroy()) continue;
      // Index loop: a callback may add components.
      for (size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (e.trigger) c->OnTriggerEnter(other);
        else c->OnCollisionEnter(info);
      }
    }
  };
  if (a && b) tell(*a, *b, e.normal);
  // Both handles are tested again because a callback in the first call may have destroyed either
  // collider. The normal is negated so that it points toward the receiver here too.
  if (a && b) tell(*b, *a, -e.normal);
}

}  // namespace bw
