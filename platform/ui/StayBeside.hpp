#pragma once
// Keeps a panel clear of another element that may come up over it (a
// house-ad page shown with a game page): while `other` is on screen, the
// panel slides sideways to the middle of the screen left of it; once
// `other` goes, the panel returns to its own place. Only the anchored x
// changes, so a tween that moves or scales the panel's page still works.
// The layout is worked out again only when `other` comes or goes or the
// screen changes size.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace bw {


class StayBeside : public Component {
  BW_CLASS(StayBeside)
 public:
  Ref<GameObject> other;

  // True while `other` is active under an enabled canvas.
  static bool OnScreen(const GameObject& o);

  void OnStart() override;
  void OnAfterUpdate() override;

 private:
  float homeX_ = 0;  // the anchored x the panel was built with
  bool beside_ = false;
  int screenW_ = 0, screenH_ = 0;
};

}  // namespace bw
