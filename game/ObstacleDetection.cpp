/*
 * Flags the crash for Motorcycle_Controller, whose next OnUpdate releases the rider.
 */
#include "game/ObstacleDetection.hpp"

#include "game/BodyTrigger.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RideOutcome.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

BW_REFLECT(ObstacleDetection) {}

void ObstacleDetection::OnCollisionEnter(const Collision& collision) {
  GameObject* o = collision.gameObject;
  // Testing crash first lets one hit through when several parts strike.
  if (Motorcycle_Controller::crash || !o || !(o->CompareTag("Obstacles") || o->CompareTag("FinalPlane"))) return;
  Motorcycle_Controller::crash = true;
  Motorcycle_Controller::isControllable = false;
  Log::Info("Hello Debug");
  ride_outcome::PlayCrashSounds();
  // The lock holds because the controller's physics step returns early once isControllable is
  // false.
  if (auto* bike = transform().root()->gameObject().GetComponent<Motorcycle_Controller>())
    if (bike->rearWheel) bike->rearWheel->FreezeRotation(true);
  // After the finish, a crash still sounds but isn't reported.
  if (BodyTrigger::finish) return;
  ride_outcome::ReportCrash();
}
