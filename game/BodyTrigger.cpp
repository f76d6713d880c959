#include "game/BodyTrigger.hpp"

#include "game/RideCues.hpp"

#include "game/Motorcycle_Controller.hpp"
#include "game/RideOutcome.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Log.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

bool BodyTrigger::finish = false;
Ref<BodyTrigger> BodyTrigger::instance;

BW_REFLECT(BodyTrigger) { r.Field<&BodyTrigger::finish>("finish").Field<&BodyTrigger::instance>("instance"); }

void BodyTrigger::OnStart() {
  instance = this;
  finish = false;
  Collider* own = GetComponent<Collider>();
  Transform* parent = transform().parent();
  Collider* theirs = parent ? parent->gameObject().GetComponent<Collider>() : nullptr;
  if (own && theirs) PhysicsService::Of(gameObject().engine()).IgnoreCollision(*own, *theirs);
}

void BodyTrigger::OnTriggerEnter(Collider& other) {
  if (Motorcycle_Controller::crash) return;
  if (other.gameObject().CompareTag("Finish")) {
    Log::Info("Was Crash At Finish");
    finish = true;
    RideCues::Finish();
    Motorcycle_Controller::isControllable = false;
    if (auto* bike = transform().root()->gameObject().GetComponent<Motorcycle_Controller>())
      if (bike->rearWheel) bike->rearWheel->FreezeRotation(true);
    if (GameManager* gm = GameManager::instance.get()) gm->LevelCompleteByTime();
    return;
  }
  if (other.gameObject().CompareTag("Checkpoint")) return;
  Motorcycle_Controller::crash = true;
  Log::Info("Crash Happen");
  ride_outcome::PlayCrashSounds();
  if (finish) return;
  ride_outcome::ReportCrash();
}
