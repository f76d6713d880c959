#pragma once
// A checkpoint gate: the first pass records it as the respawn point, pays
// 100 and turns the gate's marker to `activatedColor`. It writes into the
// run of the bike that passes it; the level run hands its run to the gates
// it builds, so they show the run's last gate before any is passed.
#include <string>

#include "game/RunState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/ShapeVisual.hpp"

class Checkpoint : public bw::Component {
  BW_CLASS(Checkpoint)
 public:
  bw::Ref<bw::GameObject> motorcyclePrefab;
  std::string tagToCheck = "Player";
  bw::Color activatedColor{0, 1, 0, 1};
  bw::Ref<bw::ShapeVisual> objectToChangeColor;
  bw::Ref<bw::Component> audioSource;  // the gate's own sound source, when it has one

  void OnStart() override;
  void OnTriggerEnter(bw::Collider& other) override;
  void Reset();

  bw::Ref<RunState> run;  // the run this gate belongs to
  // The run's last gate and its score there, under the gates' names for them.
  bw::Transform* lastPoint() const { return run ? run->lastPoint.get() : nullptr; }
  int scoreAtLastPoint() const { return run ? run->scoreAtLastPoint : 0; }
};
