#pragma once
// On the rider figure: its trigger touching the finish completes the level;
// touching anything else but a checkpoint gate is a crash.
#include "platform/core/Component.hpp"

class BodyTrigger : public bw::Component {
  BW_CLASS(BodyTrigger)
 public:
  static bool finish;
  static bw::Ref<BodyTrigger> instance;

  void OnStart() override;
  void OnTriggerEnter(bw::Collider& other) override;
};
