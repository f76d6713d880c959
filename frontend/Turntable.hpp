#pragma once
// Turns a stand of display models slowly about the vertical axis, in real
// time, while one of its models is shown.
#include "platform/core/Component.hpp"

class Turntable : public bw::Component {
  BW_CLASS(Turntable)
 public:
  float degreesPerSecond = 24;
  // Turns at most this often: a turn of a degree or so at a time looks as
  // smooth and halves what the window must draw.
  float stepsPerSecond = 30;

  void OnUpdate() override;

 private:
  float pending_ = 0;  // seconds not yet turned
};
