#pragma once
// Turns a stand of display models slowly about the vertical axis, in real
// time, while one of its models is shown.
#include "platform/core/Component.hpp"

class Turntable : public bw::Component {
  BW_CLASS(Turntable)
 public:
  float degreesPerSecond = 24;

  void OnUpdate() override;
};
