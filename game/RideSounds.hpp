#pragma once
// Sound requests of the riding classes: through the audio settings' live
// instance, silent in scenes without one and in runs that are not heard (a
// replay). Names come from sound_names.
#include <string>

#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"
#include "game/RunState.hpp"

namespace ride_sounds {

inline void Button(const RunState& run, const std::string& name) {
  if (!run.sounds) return;
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(name);
}

inline void Music(const RunState& run, const std::string& name) {
  if (!run.sounds) return;
  if (Settings* s = Settings::instance.get()) s->MusicPlay(name);
}

}  // namespace ride_sounds
