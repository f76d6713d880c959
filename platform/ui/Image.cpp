/*
 * Sets the filled share of an image and publishes its scriptable members.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

namespace bw {

void Image::SetFillAmount(float amount) {
  // NaN compares false with everything, so it is replaced before clamping.
  fillAmount_ = std::isnan(amount) ? 0.f : Clamp01(amount);
}

BW_REFLECT(Image) {
  r.Field<&Image::sprite>("sprite").Field<&Image::raycastTarget>("raycastTarget")
      .Method<&Image::fillAmount>("fillAmount").Method<&Image::SetFillAmount>("SetFillAmount");
}

}  // namespace bw
