/*
 * Writes a run's time and distance into two labels whenever the component is enabled. The two are
 * independent: without a clock the time label keeps its old text and the distance can still be
 * written.
 */
#include "scenes/RunFigures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RunClock.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/RigidBody.hpp"

void RunFigures::OnEnable() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (bw::Text* t = timeText.get())
    if (RunClock* clock = gm->runClock.get()) t->SetText(RunClock::Format(clock->seconds()));
  bw::Text* d = distanceText.get();
  const Motorcycle_Controller* bike = gm->playercontroller.get();
  const bw::GameObject* start = gm->spawnPointForMotorCycle.get();
  if (!d || !bike || !start) return;
  const bw::RigidBody* body = bike->body.get();
  const float x = body ? body->gameObject().transform().position().x : bike->gameObject().transform().position().x;
  // Clamped so a bike behind the start reads 0 m; from a start at 2.0, x = 37.6 gives 35.6, shown
  // as 36 m.
  const long metres = std::lround(std::max(0.f, x - start->transform().position().x));
  d->SetText(std::to_string(metres) + " m");
}

BW_REFLECT(RunFigures) {
  r.Field<&RunFigures::timeText>("timeText").Field<&RunFigures::distanceText>("distanceText");
}
