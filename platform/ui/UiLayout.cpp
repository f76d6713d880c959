/*
 * Computes screen rectangles by passing a Frame, an origin and scale plus a local rectangle, from
 * the outermost canvas down to its descendants. Build does this for all visible elements and
 * collects them as nodes; ScreenRectOf follows a single chain of parents and ignores whether
 * objects are active. Both use RootFrame, ChildFrame and ToScreen, so what is drawn and what is
 * touched agree. Build refills one shared list, so an earlier result changes with the next call.
 */
#include "platform/ui/UiLayout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"

namespace bw {

namespace {
template <class T>
T* Enabled(const GameObject& g) {
  T* c = g.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}
}  // namespace

// Puts the canvas origin at the screen's centre. On a 1080 by 1920 screen with scale 2 and a size
// of 540 by 960 units, the origin is (540, 960) and the left edge is 540 + 2 * -270 = 0.
UiLayout::Frame UiLayout::RootFrame(const Canvas& c) {
  Frame f;
  float s = c.ScaleFactor();
  Vec2 size = c.SizeInUnits();
  f.ox = static_cast<float>(Device::ScreenWidth()) / 2;
  f.oy = static_cast<float>(Device::ScreenHeight()) / 2;
  f.kx = f.ky = s;
  f.local = {-size.x / 2, -size.y / 2, size.x, size.y};
  return f;
}

UiLayout::Frame UiLayout::ChildFrame(const Frame& parent, const GameObject& child) {
  Vec2 pivotPos;
  UiRect local;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    pivotPos = rt->PivotInParent(parent.local);
    local = rt->LocalRect({parent.local.w, parent.local.h});
  } else {
    // A plain object stretches over its parent, positioned by its transform.
    Vec3 p = child.transform().localPosition();
    pivotPos = {parent.local.x + parent.local.w / 2 + p.x, parent.local.y + parent.local.h / 2 + p.y};
    local = {-parent.local.w / 2, -parent.local.h / 2, parent.local.w, parent.local.h};
  }
  Vec3 scale = child.transform().localScale();
  Frame f;
  // The pivot is placed with the parent's scale alone; the child's own scale affects only what
  // lies inside it, so it grows or shrinks around its pivot. With the parent at (540, 960) and
  // scale 2, a pivot at (10, 50) lands at (560, 860), as local y points up.
  f.ox = parent.ox + parent.kx * pivotPos.x;
  f.oy = parent.oy - parent.ky * pivotPos.y;
  f.kx = parent.kx * scale.x;
  f.ky = parent.ky * scale.y;
  f.local = local;
  return f;
}

UiRect UiLayout::ToScreen(const Frame& f) {
  float x0 = f.ox + f.kx * f.local.x, x1 = f.ox + f.kx * (f.local.x + f.local.w);
  float y0 = f.oy - f.ky * (f.local.y + f.local.h), y1 = f.oy - f.ky * f.local.y;
  // A negative scale mirrors the element and swaps its edges; sorting them keeps width and height
  // from going negative.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The walk goes on to the top, so the last canvas found is the outermost. Disabled canvases count
// too.
Canvas* UiLayout::RootCanvasOf(const GameObject& o) {
  Canvas* root = nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

bool UiLayout::ScreenRectOf(const GameObject& o, UiRect& out) {
  out = {};
  std::vector<const GameObject*> chain;  // from `o` up to the root canvas
  const GameObject* rootObj = nullptr;
  // A canvas may sit inside another, so the climb does not stop at the first one. Objects above
  // the outermost canvas have no part in the layout and are cut off afterwards.
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    if (t->gameObject().GetComponent<Canvas>()) rootObj = &t->gameObject();
  }
  if (!rootObj) return false;
  while (chain.back() != rootObj) chain.pop_back();
  Frame f = RootFrame(*rootObj->GetComponent<Canvas>());
  // The last entry is the root canvas, already covered by RootFrame, so the loop starts one below
  // it and ends at `o`. For the root canvas itself it does not run.
  for (size_t i = chain.size() - 1; i-- > 0;) f = ChildFrame(f, *chain[i]);
  out = ToScreen(f);
  return true;
}

const std::vector<UiNode>& UiLayout::Build(const Engine& engine) {
  nodes_.clear();
  for (const auto& up : engine.objects()) {
    GameObject& g = *up;
    if (g.pendingDestroy() || !g.activeInHierarchy()) continue;
    Canvas* c = Enabled<Canvas>(g);
    // Nested canvases are reached by Walk from their root; starting from them as well would list
    // their elements twice.
    if (!c || c->ParentCanvas()) continue;
    Walk(g, RootFrame(*c), c->sortOrder, 1.f, true, true);
  }
  std::stable_sort(nodes_.begin(), nodes_.end(),
                   [](const UiNode& a, const UiNode& b) { return a.sortOrder < b.sortOrder; });
  return nodes_;
}

// The group state is passed by value, so a group affects its own object and descendants but not
// its siblings.
void UiLayout::Walk(GameObject& g, const Frame& f, int sortOrder, float alpha, bool blocks, bool interactable) {
  if (Canvas* c = g.GetComponent<Canvas>()) {
    // Drops the whole subtree, whereas a disabled widget only leaves its pointer in the node null.
    if (!c->enabled()) return;
    if (c->overrideSorting && c->ParentCanvas()) sortOrder = c->sortOrder;
  }
  // Every group on the object counts; most objects have none, which the
  // object remembers, and walking them builds no list.
  if (g.GetComponent<CanvasGroup>())
    for (const auto& c : g.components()) {
      auto* grp = dynamic_cast<CanvasGroup*>(c.get());
      if (!grp || !grp->enabled()) continue;
      // Opacities multiply on the way down: a group at 0.5 inside another at 0.5 gives 0.25.
      alpha *= Clamp01(grp->alpha);
      blocks = blocks && grp->blocksRaycasts;
      interactable = interactable && grp->interactable;
    }
  // Filled completely before the children are walked, because their emplace_back may move the
  // vector's storage and leave this reference dangling. Adding the parent first also puts it
  // behind its children.
  UiNode& n = nodes_.emplace_back();
  n.object = &g;
  n.screen = ToScreen(f);
  n.pixelsPerUnit = std::fabs(f.ky);
  n.alpha = alpha;
  n.sortOrder = sortOrder;
  n.blocksRaycasts = blocks;
  n.interactable = interactable;
  n.image = Enabled<Image>(g);
  n.rawImage = Enabled<RawImage>(g);
  n.text = Enabled<Text>(g);
  n.button = Enabled<Button>(g);
  for (Transform* ch : g.transform().children()) {
    GameObject& cg = ch->gameObject();
    if (!cg.activeInHierarchy() || cg.pendingDestroy()) continue;
    Walk(cg, ChildFrame(f, cg), sortOrder, alpha, blocks, interactable);
  }
}

}  // namespace bw
