/*
 * Each update compares the other element's visibility and the screen size with the last ones seen,
 * and moves the panel only when one of them changed. The x recorded in OnStart is the base for
 * each move.
 */
#include "platform/ui/StayBeside.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace bw {

bool StayBeside::OnScreen(const GameObject& o) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
  return UiLayout::RootCanvasOf(o) != nullptr;
}

void StayBeside::OnStart() {
  if (const RectTransform* rt = GetComponent<RectTransform>()) homeX_ = rt->anchoredPosition().x;
}

void StayBeside::OnAfterUpdate() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const GameObject* o = other.get();
  const bool beside = o && OnScreen(*o);
  const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
  if (beside == beside_ && w == screenW_ && h == screenH_) return;
  beside_ = beside;
  screenW_ = w;
  screenH_ = h;
  // Going home first means the rectangle measured below is the unshifted one, so shifts don't add
  // up.
  Vec2 at = rt->anchoredPosition();
  at.x = homeX_;
  rt->SetAnchoredPosition(at);
  if (!beside) return;
  UiRect mine, theirs;
  if (!UiLayout::ScreenRectOf(gameObject(), mine) || !UiLayout::ScreenRectOf(*o, theirs) || mine.w <= 0) return;
  // Screen pixels per local unit across, from the panel's own width.
  const float k = mine.w / rt->LocalRect({0, 0}).w;
  if (!(k > 0)) return;
  // With the other's left edge at 800 px, the panel's centre at 640 and k = 2, x changes by (400 -
  // 640) / 2 = -120 units.
  at.x += (theirs.x / 2 - mine.Center().x) / k;
  rt->SetAnchoredPosition(at);
}

BW_REFLECT(StayBeside) { r.Field<&StayBeside::other>("other"); }

}  // namespace bw
