#pragma once
// Lets a scene decoration animate on half of the starts: when created, an
// animator on the same object is switched on with a chance of one in two;
// otherwise it keeps the state the scene gave it.
#include "platform/core/Component.hpp"

class JRandomAnimator : public bw::Component {
  BW_CLASS(JRandomAnimator)
 public:
  void OnCreate() override;
};
