/*
 * Computes world poses on demand by walking up the parent chain; only local position, rotation and
 * scale are stored, and world values being set are first converted to local ones. Setters stamp
 * just the transform they change, not its descendants, so a reader caching a world pose has to
 * check the stamps of the whole chain. SetParent keeps both sides of the parent and child links in
 * step.
 */
#include "platform/core/Transform.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"

namespace bw {

// The table lists nothing, but the macro also defines StaticInfo(), which Info() returns, and
// registers the class.
BW_REFLECT(Transform) {}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale_);
  return s;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation_ * local.Scaled(localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, ancestors first. For an unrotated root at x = 5 with scale 2,
// world x 7 gives (7 - 5) / 2 = 1. An axis scaled to about zero yields 0 instead of a division by
// zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.f / s : 0.f; };
  return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A parent from this transform's own subtree would close a loop, and the walks up parent_ would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before relinking, because all three are derived through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& ch = parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale 6 under a parent scaled 2 becomes local 3.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  gameObject().UpdateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
  std::string_view head = path, rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* c : children_) {
    if (c->gameObject().name() != head) continue;
    if (rest.empty()) return c;
    // When the rest of the path fails here, a later sibling of the same name is still tried.
    if (Transform* t = c->Find(rest)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace bw
