#include "game/Checkpoint.hpp"

#include "game/RideCues.hpp"

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RideSounds.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

using namespace bw;

Ref<Transform> Checkpoint::lastPoint;
Ref<GameObject> Checkpoint::moto;
int Checkpoint::scoreAtLastPoint = 0;

BW_REFLECT(Checkpoint) {
  r.Method<&Checkpoint::Reset>("Reset")
      .Field<&Checkpoint::tagToCheck>("tagToCheck")
      .Field<&Checkpoint::lastPoint>("lastPoint")
      .Field<&Checkpoint::scoreAtLastPoint>("scoreAtLastPoint");
}

void Checkpoint::OnStart() {
  // No sound source component exists on gates yet; sounds go through the settings.
  audioSource = nullptr;
  moto = motorcyclePrefab;
}

void Checkpoint::OnTriggerEnter(Collider& other) {
  if (lastPoint == &transform()) return;
  if (other.gameObject().tag() != tagToCheck) return;
  lastPoint = &transform();
  if (ShapeVisual* v = objectToChangeColor.get()) v->SetColor(activatedColor);
  ride_sounds::Button(sound_names::kCheckpoint);
  Motorcycle_Controller::score += 100;
  RideCues::Gate(100);
  scoreAtLastPoint = Motorcycle_Controller::score;
}

void Checkpoint::Reset() {
  if (GameManager* gm = GameManager::instance.get()) gm->ReSpawn();
}
