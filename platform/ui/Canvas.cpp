/*
 * Works out how reference units map to screen pixels, and finds the canvas enclosing this one.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"

namespace bw {

float Canvas::ScaleFactor() const {
  float sw = static_cast<float>(Device::ScreenWidth()), sh = static_cast<float>(Device::ScreenHeight());
  // An unusable size gives 1, so SizeInUnits never divides by zero here.
  if (sw <= 0 || sh <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1;
  // Logarithms make the blend geometric: 2560x720 against 1280x720 gives 1 and 0, so a match of
  // 0.5 scales by 2^0.5, about 1.41, and `expand` by 1.
  float lw = std::log2(sw / referenceWidth), lh = std::log2(sh / referenceHeight);
  if (expand) return std::exp2(std::min(lw, lh));
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::SizeInUnits() const {
  float s = ScaleFactor();
  return {static_cast<float>(Device::ScreenWidth()) / s, static_cast<float>(Device::ScreenHeight()) / s};
}

Canvas* Canvas::ParentCanvas() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

BW_REFLECT(Canvas) {
  r.Field<&Canvas::sortOrder>("sortOrder").Field<&Canvas::referenceWidth>("referenceWidth")
      .Field<&Canvas::referenceHeight>("referenceHeight");
}

}  // namespace bw
