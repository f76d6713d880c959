/*
 * Shows and sounds the cues of a ride. The static calls take the run that scored: a run without
 * sounds ends there, otherwise the live instance puts up its one label, so a new cue replaces the
 * one still showing. Each frame the update does two separate jobs: it times the bike's flights to
 * sound a landing, and it lifts and fades the label until its time is up.
 */
#include "game/RideCues.hpp"

#include <algorithm>

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "game/RideSounds.hpp"
#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

using namespace bw;

namespace {
constexpr Color kFlipColor{1.00f, 0.80f, 0.22f, 1};
constexpr Color kGateColor{0.55f, 0.85f, 1.00f, 1};
constexpr Color kFinishColor{1, 1, 1, 1};
}  // namespace

Ref<RideCues> RideCues::instance;

BW_REFLECT(RideCues) {
  r.Field<&RideCues::cueText>("cueText")
      .Field<&RideCues::showSeconds>("showSeconds")
      .Field<&RideCues::minAirSeconds>("minAirSeconds")
      .Field<&RideCues::instance>("instance");
}

void RideCues::OnCreate() { instance = this; }

void RideCues::OnDestroy() {
  // A newer instance may already have taken the place and must stay, so only its own entry is
  // cleared.
  if (instance.get() == this) instance.reset();
}

void RideCues::Flip(const RunState& run, bool back, int points) {
  if (!run.sounds) return;
  ride_sounds::Button(run, sound_names::kFlip);
  if (RideCues* c = instance.get())
    c->Show("+" + std::to_string(points) + (back ? " BACKFLIP" : " FRONTFLIP"), kFlipColor);
}

void RideCues::Gate(const RunState& run, int points) {
  if (!run.sounds) return;
  if (RideCues* c = instance.get()) c->Show("+" + std::to_string(points) + " GATE", kGateColor);
}

void RideCues::Finish(const RunState& run) {
  if (!run.sounds) return;
  ride_sounds::Button(run, sound_names::kFinishLine);
  if (RideCues* c = instance.get()) c->Show("FINISH", kFinishColor);
}

void RideCues::Show(const std::string& text, Color color) {
  shown_ = text;
  age_ = 0;
  // Where the bike is on the screen now: the text starts just above it.
  anchor_ = {0.5f, 0.55f};
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  if (Camera* cam = Camera::Main(gameObject().engine()); cam && bike && bike->body) {
    const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    const Vec3 p = cam->WorldToScreenPoint(bike->body->position(), w, h);
    // A point behind the camera keeps the default anchor. The clamps hold the text on the screen:
    // p.x at 95% of the width gives 0.9.
    if (p.z > 0) anchor_ = {std::clamp(p.x / w, 0.1f, 0.9f), std::clamp(1 - p.y / h, 0.15f, 0.75f)};
  }
  if (Text* t = cueText.get()) {
    t->SetText(text);
    t->color = color;
    t->gameObject().SetActive(true);
  }
}

void RideCues::OnUpdate() {
  const float dt = gameObject().engine().deltaTime();
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  if (bike && bike->body && !bike->run().crash) {
    if (bike->inAir) {
      air_ += dt;
    } else {
      // air_ is zero again by the next grounded frame, so one flight sounds once; minAirSeconds
      // must stay above 0, or every grounded frame would pass.
      if (air_ >= minAirSeconds) ride_sounds::Button(bike->run(), sound_names::kLanding);
      air_ = 0;
    }
  } else {
    air_ = 0;
  }

  if (age_ < 0) return;
  age_ += dt;
  Text* t = cueText.get();
  if (!t) return;
  if (age_ >= showSeconds) {
    age_ = -1;
    t->gameObject().SetActive(false);
    return;
  }
  // With showSeconds 1.2, riseUnits 90 and age_ 0.9, k is 0.75: the text sits 70 + 67.5 units up
  // and its alpha is 0.5.
  const float k = age_ / showSeconds;
  if (auto* rect = t->gameObject().GetComponent<RectTransform>()) {
    rect->SetAnchor(anchor_, rect->sizeDelta);
    rect->SetAnchoredPosition({0, 70 + riseUnits * k});
  }
  // Full for the first half, then fading out.
  t->color.a = k < 0.5f ? 1.f : 1.f - (k - 0.5f) * 2.f;
}
