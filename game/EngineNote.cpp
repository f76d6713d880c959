/*
 * Shapes the looping engine sound each frame from the bike's throttle button and rear wheel spin,
 * and lends Settings a function that tells whether a bike is being ridden. That function looks the
 * bike up on every call, so it follows respawns; OnDestroy takes it back.
 */
#include "game/EngineNote.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/SoundManager.hpp"
#include "frontend/SoundNames.hpp"
#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/Engine.hpp"

#include "frontend/Settings.hpp"

namespace {
bool BikeRiding() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->playercontroller && gm->playercontroller->run().isControllable && !gm->playercontroller->run().crash;
}
}  // namespace

void EngineNote::OnCreate() { Settings::engineRunning = BikeRiding; }

void EngineNote::OnDestroy() { Settings::engineRunning = nullptr; }

void EngineNote::OnUpdate() {
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  if (!bike || !bike->rearWheel || bike->speed <= 0 || !bike->run().isControllable) return;
  const float dt = gameObject().engine().deltaTime();
  const float held = bike->accelerate() ? 1.f : 0.f;
  // At 0.02 s a frame and rate 8 the gap closes by 0.16; the clamp stops long frames overshooting.
  throttle_ += (held - throttle_) * std::clamp(throttleRate * dt, 0.f, 1.f);
  const float spin = std::clamp(std::fabs(bike->rearWheel->angularVelocity().z) / bike->speed, 0.f, 1.f);
  // Half spin at full throttle gives 0.65 + 0.525 + 0.12 = 1.295.
  pitch_ = idlePitch + (topPitch - idlePitch) * spin + throttlePitch * throttle_;
  volume_ = std::min(1.f, idleVolume + throttleVolume * throttle_ + spinVolume * spin);

  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) return;
  for (Sound& s : sounds->sounds)
    if (s.name == sound_names::kEngineSound && s.source) {
      // Negative means not read yet.
      if (baseVolume_ < 0) baseVolume_ = s.volume;
      s.source->SetPitch(pitch_);
      s.source->SetVolume(baseVolume_ * volume_);
      break;
    }
}

BW_REFLECT(EngineNote) {
  r.Field<&EngineNote::idlePitch>("idlePitch")
      .Field<&EngineNote::topPitch>("topPitch")
      .Field<&EngineNote::idleVolume>("idleVolume");
}
