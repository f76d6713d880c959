#pragma once
// Sound requests of the riding classes: through the audio settings' live
// instance, silent in scenes without one. Names come from sound_names.
#include <string>

#include "frontend/Settings.hpp"
#include "frontend/SoundNames.hpp"

namespace ride_sounds {

inline void Button(const std::string& name) {
  if (Settings* s = Settings::instance.get()) s->ButtonPlay(name);
}

inline void Music(const std::string& name) {
  if (Settings* s = Settings::instance.get()) s->MusicPlay(name);
}

}  // namespace ride_sounds
