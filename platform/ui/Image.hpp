#pragma once
// A picture or a plain coloured rectangle filling the element's rectangle,
// optionally filled only in part (progress bars, countdown rings).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Sprite.hpp"

namespace bw {

class Image : public Component {
  BW_CLASS(Image)
 public:
  enum class Fill : uint8_t {
    None,        // the whole rectangle
    Horizontal,  // grows from the left edge
    Radial,      // sweeps clockwise from the top
  };

  std::string sprite;       // picture name; empty: a plain rectangle
  uint32_t spriteId = 0;    // the renderer's texture for `sprite`; 0: none yet
  // A sprite made by code (a downloaded picture); drawn instead of `sprite`
  // while it is set.
  std::shared_ptr<const Sprite> picture;
  Color color;              // multiplies the picture; alpha 0 is invisible
  Fill fillMethod = Fill::None;
  bool raycastTarget = true;  // stops touches reaching what lies below it
  float cornerRadius = 0;     // reference units, for plain rectangles

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace bw
