#pragma once
// The riding buttons out of the way while keys or a gamepad ride: the group
// they are in fades out, and back in at the first touch. Faded, they still
// take touches, so a finger on one rides at once.
#include "platform/core/Component.hpp"

class TouchControlsFade : public bw::Component {
  BW_CLASS(TouchControlsFade)
 public:
  float fadeSeconds = 0.25f;  // real seconds either way

  void OnUpdate() override;
};
