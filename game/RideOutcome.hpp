#pragma once
// What the crash detectors share: the crash sounds and the outcome call.
#include "game/GameManager.hpp"
#include "game/RideSounds.hpp"
#include "game/RunState.hpp"
#include "platform/device/Random.hpp"

namespace ride_outcome {

inline void PlayCrashSounds(const RunState& run) {
  ride_sounds::Button(run, sound_names::kBodyFall);
  ride_sounds::Button(run, sound_names::kHeadChop);
  ride_sounds::Button(run, sound_names::GhostDeath(bw::Random::Range(1, sound_names::kGhostDeaths + 1)));
}

// A gate passed in this scene offers the save-me; otherwise the run failed.
inline void ReportCrash(const RunState& run) {
  GameManager* gm = run.levelRun.get();
  if (!gm) return;
  if (run.lastPoint) gm->ShowSaveMeByTime();
  else gm->LevelFailedByTime();
}

}  // namespace ride_outcome
