#pragma once
// A checkpoint gate: the first pass records it as the respawn point, pays
// 100 and turns the gate's marker to `activatedColor`.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/ShapeVisual.hpp"

class Checkpoint : public bw::Component {
  BW_CLASS(Checkpoint)
 public:
  // Shared by all gates; a gate's handle reads as absent once its scene is gone.
  static bw::Ref<bw::Transform> lastPoint;
  static bw::Ref<bw::GameObject> moto;
  static int scoreAtLastPoint;

  bw::Ref<bw::GameObject> motorcyclePrefab;
  std::string tagToCheck = "Player";
  bw::Color activatedColor{0, 1, 0, 1};
  bw::Ref<bw::ShapeVisual> objectToChangeColor;
  bw::Ref<bw::Component> audioSource;  // the gate's own sound source, when it has one

  void OnStart() override;
  void OnTriggerEnter(bw::Collider& other) override;
  void Reset();
};
