/*
 * Each frame moves the CanvasGroup's alpha toward 1 while touch is in use and toward 0 otherwise,
 * without overshooting.
 */
#include "scenes/TouchControlsFade.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/UiInput.hpp"

void TouchControlsFade::OnUpdate() {
  auto* group = GetComponent<bw::CanvasGroup>();
  if (!group) return;
  bw::Engine& e = gameObject().engine();
  const float target = e.Service<bw::UiInput>().touchInUse() ? 1.f : 0.f;
  if (group->alpha == target) return;
  // With 0.25 s and a 0.05 s frame, alpha moves 0.2; a zero or negative duration gives a full
  // step.
  const float step = fadeSeconds > 0 ? e.unscaledDeltaTime() / fadeSeconds : 1.f;
  group->alpha = target > group->alpha ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}

BW_REFLECT(TouchControlsFade) { r.Field<&TouchControlsFade::fadeSeconds>("fadeSeconds"); }
