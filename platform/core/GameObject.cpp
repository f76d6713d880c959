/*
 * Keeps a scene object's component list and active state, and tells the engine when either changes
 * so that it can run the matching callbacks. A change of an object's own flag starts a walk down
 * the transform tree that ends at objects whose effective state stays the same. Layer names live
 * apart from the objects, in one process-wide table of 32 slots that fills on demand.
 */
#include "platform/core/GameObject.hpp"

#include <array>

#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"

namespace bw {

GameObject::GameObject(Engine& e, std::string name) : engine_(&e), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Remembered answers, misses included, must go before Register: a callback started from there
  // may already ask for the new component.
  found_.clear();
  engine_->Register(*raw);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Transform* p = transform_->parent();
  UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // A child switched off by its own flag stays off whatever its parent does, so its subtree needs
  // no visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexed because a callback may add a component, and growth of the vector would invalidate
  // iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      engine_->Activate(*c);
    } else {
      engine_->Deactivate(*c);
      engine_->StopSequencesOf(*c);
    }
  }
  for (size_t i = 0; i < transform_->children().size(); ++i)
    transform_->children()[i]->gameObject().UpdateActiveInHierarchy(now);
}

void GameObject::SetLayerRecursive(int l) {
  SetLayer(l);
  for (Transform* c : transform_->children()) c->gameObject().SetLayerRecursive(l);
}

void GameObject::KeepAcrossLoads() {
  if (sceneId_ == -1) return;  // torn down already (asked from a teardown's callback): it goes
  if (transform_->parent()) transform_->SetParent(nullptr, true);
  sceneId_ = 0;
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

std::string ObjectPath(const Object* o) {
  if (auto g = dynamic_cast<const GameObject*>(o)) return g->Path();
  if (auto c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
  return "";
}

namespace {
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[2] = "IgnoreRaycast";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int Layers::Get(std::string_view name) {
  auto& n = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (n[i] == name) return i;
  // New names take slots 8 to 31, so 24 fit; after that the caller gets 0, the "Default" layer.
  for (int i = 8; i < 32; ++i)
    if (n[i].empty()) {
      n[i] = std::string(name);
      return i;
    }
  Log::Error("no free layer for " + std::string(name));
  return 0;
}

std::string Layers::Name(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string(); }

int Layers::Mask(std::initializer_list<std::string_view> names) {
  int m = 0;
  // "Default" and "UI" give 1 | 32 = 33; an unknown name is defined on the way.
  for (auto n : names) m |= 1 << Get(n);
  return m;
}

}  // namespace bw
