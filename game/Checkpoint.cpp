/*
 * Saves a passing bike's progress in its RunState: the gate's transform as lastPoint and the score
 * as scoreAtLastPoint, the two values GameManager::ReSpawn goes back to.
 */
#include "game/Checkpoint.hpp"

#include "game/RideCues.hpp"

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RideSounds.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

BW_REFLECT(Checkpoint) {
  r.Method<&Checkpoint::Reset>("Reset")
      .Field<&Checkpoint::tagToCheck>("tagToCheck")
      .Field<&Checkpoint::lastPoint>("lastPoint")
      .Field<&Checkpoint::scoreAtLastPoint>("scoreAtLastPoint");
}

void Checkpoint::OnStart() {
  // No sound source component exists on gates yet; sounds go through the settings.
  audioSource = nullptr;
  if (run) run->moto = motorcyclePrefab;
}

void Checkpoint::OnTriggerEnter(Collider& other) {
  // The bike that passes carries the run it rides in.
  if (auto* bike = other.transform().root()->gameObject().GetComponent<Motorcycle_Controller>()) run = &bike->run();
  RunState* state = run.get();
  if (!state) return;
  // The bonus is paid once however many of the bike's colliders enter, as long as this is the
  // run's latest gate.
  if (state->lastPoint == &transform()) return;
  if (other.gameObject().tag() != tagToCheck) return;
  state->moto = motorcyclePrefab;
  state->lastPoint = &transform();
  if (ShapeVisual* v = objectToChangeColor.get()) v->SetColor(activatedColor);
  ride_sounds::Button(*state, sound_names::kCheckpoint);
  state->score += 100;
  RideCues::Gate(*state, 100);
  // Taken after the bonus, so a respawn keeps it: arriving with 250 raises the score to 350, and
  // 350 is saved.
  state->scoreAtLastPoint = state->score;
}

void Checkpoint::Reset() {
  if (GameManager* gm = GameManager::instance.get()) gm->ReSpawn();
}
