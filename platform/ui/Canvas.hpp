#pragma once
// The root of a UI: laid out in a reference resolution and scaled to the
// screen (Device::ScreenWidth/Height). A canvas with no canvas above it covers
// the whole screen whatever its transform; one inside another lays out like
// any element of it. Disabling the component hides the whole canvas and stops
// its touches.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace bw {

class Canvas : public Component {
  BW_CLASS(Canvas)
 public:
  float referenceWidth = 1280;  // reference units across
  float referenceHeight = 720;
  // 0: the width sets the scale, 1: the height does, between: a blend
  // (geometric), so a wider or taller screen neither crops nor shrinks much.
  float matchWidthOrHeight = 0.5f;
  // Instead of the blend: the smaller of the two ratios sets the scale, so
  // the whole reference rectangle is on every screen (4:3 gets more units
  // top to bottom, 21:9 more across) and nothing laid out in it is cut off.
  bool expand = false;
  // Higher sort orders are drawn later and get touches first.
  int sortOrder = 0;
  // Only for a canvas inside another: use this sortOrder rather than the
  // parent canvas's.
  bool overrideSorting = false;

  // Screen pixels per reference unit on the current screen.
  float ScaleFactor() const;
  // The screen's size in reference units.
  Vec2 SizeInUnits() const;
  // The nearest canvas above this one, or null for a root canvas.
  Canvas* ParentCanvas() const;
};

}  // namespace bw
