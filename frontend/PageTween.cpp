/*
 * Starts a page's steps in list order without waiting for their motions, leaving each delayed
 * activation or deactivation to its own sequence.
 */
#include "frontend/PageTween.hpp"

#include "platform/core/GameObject.hpp"

void PageTween::TweenPage() {
  for (TweenComponentDetail& step : tweeContents) {
    gameObject().SetActive(true);
    step.OnTween();
    if (step.enableOnTween) StartSequence(EnableTweenObj(step.tweenObj, step.inDelay, true));
  }
}

void PageTween::DeTweenPage() {
  for (TweenComponentDetail& step : tweeContents) {
    step.OnDeTween();
    if (step.enableOnTween) StartSequence(EnableTweenObj(step.tweenObj, step.time + 0.5f, false));
  }
}

// The element is looked up only after the wait, so one that no longer exists by then is simply
// skipped.
bw::Sequence PageTween::EnableTweenObj(bw::Ref<bw::GameObject> tweenObj, float inDelay, bool visibility) {
  co_await bw::WaitSeconds(inDelay);
  if (bw::GameObject* o = tweenObj.get()) o->SetActive(visibility);
}

BW_REFLECT(PageTween) {
  r.Method<&PageTween::TweenPage>("TweenPage")
      .Method<&PageTween::DeTweenPage>("DeTweenPage")
      .Field<&PageTween::tweeContents>("tweeContents");
}
