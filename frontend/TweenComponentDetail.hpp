#pragma once
// One step of a page's show / hide animation: which element, how it moves,
// and when. A plain record filled by the scene; the page's PageTween owns it.
// Distances are local units of the element's parent; times are seconds of
// game time (a time scale of 0 holds every motion).
#include <cstdint>

#include "frontend/TweenDirection.hpp"
#include "frontend/TweenType.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Ease.hpp"

class TweenFade;

struct TweenComponentDetail {
  bw::Ref<bw::GameObject> tweenObj;  // the element this step animates
  TweenType tweenType = TweenType::moveTo;
  bw::Ease easeType = bw::Ease::Linear;  // curve of the move and scale kinds
  TweenDirection tweenDirection = TweenDirection::left;
  bw::Ref<TweenFade> fadeImage;  // driven by a FadeTo step
  // Also activate the element when shown, and deactivate it after hiding.
  bool enableOnTween = false;
  float inDelay = 0;   // seconds before the show motion starts
  float outDelay = 0;  // seconds before the hide motion starts
  float time = 0.5f;   // seconds the motion (or the fade) takes
  bool useCustomDirection = false;
  float customDirection = 2048;  // off-screen distance when useCustomDirection
  int32_t defaultDirection = 3048;  // standard off-screen distance

  // Starts this step's show motion.
  void OnTween();
  // Starts this step's hide motion.
  void OnDeTween();
  // The local position a hidden moveTo element rests at.
  bw::Vec3 GetDirection() const;
};
