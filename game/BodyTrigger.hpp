#pragma once
// On the rider figure: its trigger touching the finish completes the level;
// touching anything else but a checkpoint gate is a crash. It reports into
// the run of the bike it rides.
#include "game/RunState.hpp"
#include "platform/core/Component.hpp"

class Motorcycle_Controller;

class BodyTrigger : public bw::Component {
  BW_CLASS(BodyTrigger)
 public:
  static bw::Ref<BodyTrigger> instance;

  void OnStart() override;
  void OnTriggerEnter(bw::Collider& other) override;

  // The run's finish flag, under the name the rider has always shown it by.
  bool finish() const { return run().finish; }

 private:
  RunState& run();
  const RunState& run() const;

  bw::Ref<Motorcycle_Controller> bike_;  // the bike at the root of the rider's hierarchy
  RunState own_;                         // a figure on no bike rides alone
};
