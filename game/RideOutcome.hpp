#pragma once
// What the crash detectors share: the crash sounds and the outcome call.
#include "game/Checkpoint.hpp"
#include "game/GameManager.hpp"
#include "game/RideSounds.hpp"
#include "platform/device/Random.hpp"

namespace ride_outcome {

inline void PlayCrashSounds() {
  ride_sounds::Button(sound_names::kBodyFall);
  ride_sounds::Button(sound_names::kHeadChop);
  ride_sounds::Button(sound_names::GhostDeath(bw::Random::Range(1, sound_names::kGhostDeaths + 1)));
}

// A gate passed in this scene offers the save-me; otherwise the run failed.
inline void ReportCrash() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (Checkpoint::lastPoint) gm->ShowSaveMeByTime();
  else gm->LevelFailedByTime();
}

}  // namespace ride_outcome
