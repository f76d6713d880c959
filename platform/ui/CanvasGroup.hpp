#pragma once
// Settings for a whole branch of a UI: its opacity, whether it stops touches,
// and whether its buttons can be used. Each setting combines with the groups
// above it (opacities multiply; any group that does not block or is not
// interactable switches that off for everything below it).
#include "platform/core/Component.hpp"

namespace bw {

class GameObject;

class CanvasGroup : public Component {
  BW_CLASS(CanvasGroup)
 public:
  float alpha = 1;  // 0..1
  // False: touches pass through this branch to whatever lies below it, and
  // its own buttons cannot be touched.
  bool blocksRaycasts = true;
  bool interactable = true;

  // The combined settings at `o` (its own groups and those above it; groups
  // whose component is disabled do not count).
  static float AlphaAt(const GameObject& o);
  static bool BlocksRaycastsAt(const GameObject& o);
  static bool InteractableAt(const GameObject& o);
};

}  // namespace bw
