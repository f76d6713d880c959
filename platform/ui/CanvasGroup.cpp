/*
 * Combines the settings of the canvas groups that apply to an object by walking from it up to the
 * root on every query. The three static queries share that walk and differ only in how they fold
 * the values.
 */
#include "platform/ui/CanvasGroup.hpp"

#include "platform/core/GameObject.hpp"

namespace bw {

namespace {
template <class F>
void ForEachGroup(const GameObject& o, F f) {
  // Several groups on one object all count, and a disabled one is skipped without ending the walk.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled()) f(*g);
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& o) {
  float a = 1;
  // Each alpha is clamped before multiplying, so a group set to 2 cannot brighten a parent's 0.5.
  ForEachGroup(o, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& o) {
  // Starting from true means an object with no groups above it can be touched.
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

bool CanvasGroup::InteractableAt(const GameObject& o) {
  bool on = true;
  ForEachGroup(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

BW_REFLECT(CanvasGroup) {
  r.Field<&CanvasGroup::alpha>("alpha").Field<&CanvasGroup::blocksRaycasts>("blocksRaycasts")
      .Field<&CanvasGroup::interactable>("interactable");
}

}  // namespace bw
