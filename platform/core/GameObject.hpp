#pragma once
// A scene object: name, tag, layer, a transform and components. It is active
// in the hierarchy only when it and all its parents are active.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace bw {

class Engine;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; layerChanges_.fetch_add(1, std::memory_order_relaxed); }
  // Rises with every layer change of any object, so a reader can tell that
  // no layer changed without visiting every object.
  static uint64_t LayerChangeCount() { return layerChanges_.load(std::memory_order_relaxed); }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursive(int l);

  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // The first component that is a T. Each frame asks the same objects for
  // the same kinds (the scene walk, the UI layout, the main camera), so the
  // answer is remembered per kind, a miss too, until a component is added
  // or removed: a cast per component per question costs more than the rest
  // of an idle frame.
  template <class T>
  T* GetComponent() const {
    const void* kind = &typeid(T);
    for (const Found& f : found_)
      if (f.kind == kind) return static_cast<T*>(f.component);
    T* p = nullptr;
    for (auto& c : components_)
      if ((p = dynamic_cast<T*>(c.get()))) break;
    found_.push_back({kind, p});
    return p;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  // Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (Transform* ch : transform_->children())
      if (auto p = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto p = t->gameObject().GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The object survives scene loads (it and its whole hierarchy; the root is moved).
  void KeepAcrossLoads();
  bool keptAcrossLoads() const { return sceneId_ == 0; }
  bool pendingDestroy() const { return pendingDestroy_; }
  int sceneId() const { return sceneId_; }
  // "root/child/leaf".
  std::string Path() const;

  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(Engine& e, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* ch : transform_->children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static std::atomic<uint64_t> layerChanges_{0};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  int sceneId_ = 1;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  struct Found {
    const void* kind;  // the asked type's type_info
    void* component;   // as the T* it was found as; null: none
  };
  mutable std::vector<Found> found_;  // GetComponent's answers for the components_ as they are
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

// Layer names, shared by physics (collision matrix, ray masks) and rendering.
class Layers {
 public:
  // The index of a named layer, defining it on first use (indexes 0..31).
  static int Get(std::string_view name);
  static std::string Name(int layer);
  static int Mask(std::initializer_list<std::string_view> names);
};

}  // namespace bw
