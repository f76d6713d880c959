#pragma once
// Shows and hides one UI page: sits on the page's root object and runs its
// list of steps, all started in the same frame and staggered only by their
// own delays. Every controller shows a page with TweenPage() and hides it
// with DeTweenPage().
#include <vector>

#include "frontend/TweenComponentDetail.hpp"
#include "platform/core/Component.hpp"

class PageTween : public bw::Component {
  BW_CLASS(PageTween)
 public:
  std::vector<TweenComponentDetail> tweeContents;

  // Activates the page root (once per step: an empty page stays as it is),
  // starts every show motion, and activates each enableOnTween element when
  // its inDelay has run out.
  void TweenPage();
  // Starts every hide motion and deactivates each enableOnTween element
  // `time` + 0.5 s later, whatever its outDelay (so an element with an
  // outDelay above 0.5 s goes before its motion is over). The root stays
  // active; a caller that wants it hidden does that itself.
  void DeTweenPage();

  // Waits `inDelay` seconds of game time, then sets the element's active
  // flag to `visibility`. Ends without acting if the page root is
  // deactivated first.
  bw::Sequence EnableTweenObj(bw::Ref<bw::GameObject> tweenObj, float inDelay, bool visibility);
};
