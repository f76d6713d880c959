/*
 * Turns the rider figure's trigger contacts into the end of a ride: the finish leads to completion
 * through the level run, and contacts other than checkpoints lead to a crash report. Both outcomes
 * are written to the RunState that run() picks, so OnStart has to find the bike before a contact
 * can reach its run.
 */
#include "game/BodyTrigger.hpp"

#include "game/RideCues.hpp"

#include "game/Motorcycle_Controller.hpp"
#include "game/RideOutcome.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

Ref<BodyTrigger> BodyTrigger::instance;

BW_REFLECT(BodyTrigger) { r.Field<&BodyTrigger::finish>("finish").Field<&BodyTrigger::instance>("instance"); }

RunState& BodyTrigger::run() { return bike_ ? bike_->run() : own_; }
const RunState& BodyTrigger::run() const { return bike_ ? bike_->run() : own_; }

void BodyTrigger::OnStart() {
  instance = this;
  bike_ = transform().root()->gameObject().GetComponent<Motorcycle_Controller>();
  run().finish = false;
  Collider* own = GetComponent<Collider>();
  Transform* parent = transform().parent();
  Collider* theirs = parent ? parent->gameObject().GetComponent<Collider>() : nullptr;
  // Otherwise touching the parent's collider could count as a crash.
  if (own && theirs) PhysicsService::Of(gameObject().engine()).IgnoreCollision(*own, *theirs);
}

void BodyTrigger::OnTriggerEnter(Collider& other) {
  RunState& state = run();
  // A crash settles the run: later contacts, the finish included, are ignored.
  if (state.crash) return;
  if (other.gameObject().CompareTag("Finish")) {
    Log::Info("Was Crash At Finish");
    state.finish = true;
    RideCues::Finish(state);
    state.isControllable = false;
    if (Motorcycle_Controller* bike = bike_.get())
      if (bike->rearWheel) bike->rearWheel->FreezeRotation(true);
    if (GameManager* gm = state.levelRun.get()) gm->LevelCompleteByTime();
    return;
  }
  if (other.gameObject().CompareTag("Checkpoint")) return;
  state.crash = true;
  Log::Info("Crash Happen");
  ride_outcome::PlayCrashSounds(state);
  // Hitting something after the finish still sounds, but must not report a failure.
  if (state.finish) return;
  ride_outcome::ReportCrash(state);
}
