#pragma once
// The shadow of the level's best run: a see-through copy of the bike and
// rider that rides the stored best run (ShadowRun replays it when the level
// starts) in step with the run clock, so the player races their best.
// Drawn only: it has no bodies and touches nothing. No shadow when the level
// has no best run yet, or when its level file or bike templates changed
// since (the replay would no longer ride as the run did).
#include "game/ShadowRun.hpp"
#include "platform/core/Component.hpp"

class RunClock;

class ShadowBike : public bw::Component {
  BW_CLASS(ShadowBike)
 public:
  bw::Ref<RunClock> clock;
  bw::Color tint{0.8f, 0.92f, 1.f, 0.35f};  // the parts' colours are blended toward it; alpha is its own
  float lingerSeconds = 1.5f;  // how long it stays at the finish

  void OnStart() override;
  void OnAfterUpdate() override;

  bool shown() const { return !parts_.empty(); }
  const ShadowRun& replay() const { return replay_; }

 private:
  ShadowRun replay_;
  std::vector<bw::Transform*> parts_;
  bool visible_ = true;
};
