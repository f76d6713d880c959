#pragma once
// The 2D chase camera: copies the target's x and y, keeps its own depth.
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

class CameraFollow2D : public bw::Component {
  BW_CLASS(CameraFollow2D)
 public:
  bw::Ref<bw::Transform> target;
  bw::Ref<bw::Transform> cam;  // the moved transform: its own, from the first frame

  void OnStart() override;
  void OnUpdate() override;
};
