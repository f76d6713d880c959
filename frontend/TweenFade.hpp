#pragma once
// Fades an image and / or a canvas group on its object in and out, frame by
// frame in real time (a paused game still fades). Faded in, the element is
// opaque and stops touches; faded out, it is transparent and lets them
// through. The target state changes only through the delayed calls EnableIt
// and DisableIt that SetDetail schedules; at rest the end values are held.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

class TweenFade : public bw::Component {
  BW_CLASS(TweenFade)
 public:
  bw::Ref<bw::Image> currentImage;       // on this object; looked up when first enabled
  bw::Ref<bw::CanvasGroup> canvasGroup;  // on this object; looked up when first enabled
  bool fade = false;     // target: true visible and blocking, false transparent
  float speed = 0.5f;    // seconds of real time for a full fade; 0 jumps
  float inDelay = 0;     // seconds of game time before fading in
  float outDelay = 0;    // seconds of game time before fading out
  // r, g, b come from the image; a is the opacity being animated.
  bw::Color expectedColor{0, 0, 0, 0};

  void OnEnable() override;
  void OnUpdate() override;

  // Fades in (`fade` true) after `inDelay` or out after `outDelay`, each a
  // fade of `speed` seconds. Only a pending call of the same direction is
  // cancelled: one of the other direction still fires.
  void SetDetail(bool fade, float speed, float inDelay, float outDelay);
  void EnableIt();
  void DisableIt();

 private:
  bool lookedUp_ = false;
};
