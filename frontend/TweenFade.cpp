/*
 * Moves one opacity value toward its target each frame and writes it to the image, the canvas
 * group or both. SetDetail stores the timing and schedules EnableIt or DisableIt, which flip the
 * target that OnUpdate follows.
 */
#include "frontend/TweenFade.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.hpp"

void TweenFade::OnEnable() {
  // Later enables keep the opacity reached so far instead of reading the image's colour again.
  if (lookedUp_) return;
  lookedUp_ = true;
  currentImage = GetComponent<bw::Image>();
  canvasGroup = GetComponent<bw::CanvasGroup>();
  if (bw::Image* img = currentImage.get()) expectedColor = img->color;
}

void TweenFade::OnUpdate() {
  // A speed of 0 (or less) jumps to the end value; also keeps 0/0 out of the opacity.
  float s = speed > 0 ? gameObject().engine().unscaledDeltaTime() / speed : std::numeric_limits<float>::infinity();
  // With a speed of 0.5 a frame of 0.02 s changes the opacity by 0.04, so a full fade takes about
  // 25 frames.
  float& a = expectedColor.a;
  bw::CanvasGroup* group = canvasGroup.get();
  if (fade) {
    a += s;
    if (a > 1) {
      a = 1;
      if (group) group->blocksRaycasts = true;
    }
  } else {
    // Touches pass from the first frame of a fade-out, yet are blocked only once a fade-in is
    // complete.
    if (group) group->blocksRaycasts = false;
    a = std::max(0.f, a - s);
  }
  if (bw::Image* img = currentImage.get()) img->color = {expectedColor.r, expectedColor.g, expectedColor.b, a};
  if (group) group->alpha = a;
}

void TweenFade::SetDetail(bool fadeIn, float fadeSpeed, float delayIn, float delayOut) {
  // Takes effect before the delay is over, so a fade still running changes pace at once.
  speed = fadeSpeed;
  inDelay = delayIn;
  outDelay = delayOut;
  if (fadeIn) {
    CancelInvoke("EnableIt");
    Invoke("EnableIt", inDelay);
  } else {
    CancelInvoke("DisableIt");
    Invoke("DisableIt", outDelay);
  }
}

void TweenFade::EnableIt() { fade = true; }

void TweenFade::DisableIt() { fade = false; }

BW_REFLECT(TweenFade) {
  r.Method<&TweenFade::SetDetail>("SetDetail")
      .Method<&TweenFade::EnableIt>("EnableIt")
      .Method<&TweenFade::DisableIt>("DisableIt")
      .Field<&TweenFade::fade>("fade")
      .Field<&TweenFade::speed>("speed")
      .Field<&TweenFade::inDelay>("inDelay")
      .Field<&TweenFade::outDelay>("outDelay")
      .Field<&TweenFade::currentImage>("currentImage")
      .Field<&TweenFade::canvasGroup>("canvasGroup");
}
