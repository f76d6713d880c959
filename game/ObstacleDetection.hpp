#pragma once
// On a part of the bike: a solid hit on an obstacle or the final plane is a crash.
#include "platform/core/Component.hpp"

class ObstacleDetection : public bw::Component {
  BW_CLASS(ObstacleDetection)
 public:
  void OnCollisionEnter(const bw::Collision& collision) override;
};
