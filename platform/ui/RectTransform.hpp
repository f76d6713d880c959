#pragma once
// The layout of a UI element inside its parent's rectangle, in the canvas's
// reference units (y up). The anchored position is the object's Transform
// local position (x, y) and the element's scale is its Transform local scale,
// so anything that moves or scales the transform moves or scales the element.
//
// Anchors pick a point or a stretch of the parent's rectangle (0..1 each way);
// the element's size is the anchors' span plus `sizeDelta`; the pivot (0..1)
// is the point of the element that sits at the anchored position and about
// which it scales. An object under a canvas without a RectTransform lays out
// as one that stretches over its whole parent.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

// An axis-aligned rectangle. For screen rectangles: pixels, origin top-left,
// y down, as the renderer draws.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool Empty() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
  BW_CLASS(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};  // reference units

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // Anchored at one point of the parent (0..1) with a fixed size.
  void SetAnchor(Vec2 anchor, Vec2 size);
  // Stretched over the parent, inset by `inset` reference units on every side.
  void Stretch(float inset = 0);

  // This element's rectangle in its own local space (origin at the pivot),
  // given its parent's rectangle size.
  UiRect LocalRect(Vec2 parentSize) const;
  // Where the pivot sits in the parent's local space, given the parent's
  // local rectangle (the anchored position included).
  Vec2 PivotInParent(const UiRect& parentRect) const;
};

}  // namespace bw
