/*
 * Turns a solid hit on a tagged object into a crash of the run the struck bike rides in: control
 * is taken away, the crash is heard and the level run is told.
 */
#include "game/ObstacleDetection.hpp"

#include "game/Motorcycle_Controller.hpp"
#include "game/RideOutcome.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

BW_REFLECT(ObstacleDetection) {}

void ObstacleDetection::OnCollisionEnter(const Collision& collision) {
  // The run is that of the bike this part belongs to.
  auto* bike = transform().root()->gameObject().GetComponent<Motorcycle_Controller>();
  if (!bike) return;
  RunState& state = bike->run();
  GameObject* o = collision.gameObject;
  if (state.crash || !o || !(o->CompareTag("Obstacles") || o->CompareTag("FinalPlane"))) return;
  state.crash = true;
  state.isControllable = false;
  Log::Info("Hello Debug");
  ride_outcome::PlayCrashSounds(state);
  if (bike->rearWheel) bike->rearWheel->FreezeRotation(true);
  // Past the finish a crash still sounds but is not reported.
  if (state.finish) return;
  ride_outcome::ReportCrash(state);
}
