#pragma once
// A template: a recipe that builds a hierarchy, instantiable any number of
// times. Because every copy is built afresh, references inside a copy point
// into that copy. Callbacks (OnCreate, OnEnable) run once the whole copy is
// built and placed.
#include <functional>
#include <string>

#include "platform/core/Engine.hpp"

namespace bw {

class Prefab {
 public:
  using Recipe = std::function<GameObject&(Engine&)>;
  Prefab() = default;
  Prefab(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

  const std::string& name() const { return name_; }
  bool valid() const { return static_cast<bool>(recipe_); }

  GameObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const {
    Engine& e = Engine::Current();
    if (!recipe_) return nullptr;
    Engine::ConstructionScope scope(e);
    GameObject& root = recipe_(e);
    if (parent) root.transform().SetParent(parent, false);
    root.transform().SetPositionAndRotation(position, rotation);
    return &root;
  }
  GameObject* Instantiate() const { return Instantiate({}, {}); }

 private:
  std::string name_;
  Recipe recipe_;
};

}  // namespace bw
