/*
 * Converts anchors, pivot and size into rectangles. LocalRect gives the element's extent around
 * its pivot and PivotInParent places that pivot in the parent, so a layout needs both.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/core/Transform.hpp"

namespace bw {

Vec2 RectTransform::anchoredPosition() const {
  Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 cur = transform().localPosition();
  // Keeps z, which the 2D position does not carry.
  transform().SetLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::SetAnchor(Vec2 anchor, Vec2 size) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // The inset counts twice because sizeDelta covers both sides: 10 in a parent 200 wide leaves
  // 180. It is even on all sides while the pivot is centred and the anchored position is zero;
  // neither is changed here.
  sizeDelta = {-2 * inset, -2 * inset};
}

UiRect RectTransform::LocalRect(Vec2 parentSize) const {
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vec2 RectTransform::PivotInParent(const UiRect& parent) const {
  float x0 = parent.x + parent.w * anchorMin.x, x1 = parent.x + parent.w * anchorMax.x;
  float y0 = parent.y + parent.h * anchorMin.y, y1 = parent.y + parent.h * anchorMax.y;
  Vec2 a = anchoredPosition();
  // With stretched anchors the pivot's share of the stretch sets where it sits.
  return {x0 + (x1 - x0) * pivot.x + a.x, y0 + (y1 - y0) * pivot.y + a.y};
}

BW_REFLECT(RectTransform) {}

}  // namespace bw
