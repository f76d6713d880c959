#pragma once
// The camera move behind the menu animator's float "Cam": views 0 (the
// meadow behind the main and level pages), 0.5 (the bike on its stand) and
// 1 (close on the rider). While the animator is enabled the camera glides
// to the view "Cam" asks for, easing in and out; values between two views
// blend them. Still once it has arrived, so an idle menu draws nothing new.
#include <array>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Animator.hpp"

class MenuCamera : public bw::Component {
  BW_CLASS(MenuCamera)
 public:
  struct View {
    bw::Vec3 position;  // metres
    bw::Vec3 lookAt;
  };
  bw::Ref<bw::Animator> camAnim;
  std::array<View, 3> views{};  // at "Cam" 0, 0.5 and 1
  float moveSeconds = 0.8f;     // game time from one view to the next

  void OnStart() override;
  void OnUpdate() override;

  // Where the camera is between the views (0..1).
  float current() const { return current_; }

 private:
  void Place(float view);
  float current_ = 0;
  float from_ = 0, to_ = 0, elapsed_ = 0;
};
