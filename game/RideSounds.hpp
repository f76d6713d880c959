#pragma once
// Sound requests of the riding classes, routed to the audio settings when
// they are part of the build, silent otherwise.
#include <string>

#if __has_include("frontend/Settings.hpp")
#include "frontend/Settings.hpp"
#define BW_RIDE_HAS_SETTINGS 1
#endif

namespace ride_sounds {

inline void Button(const std::string& name) {
#ifdef BW_RIDE_HAS_SETTINGS
  if (auto* s = Settings::instance.get()) s->ButtonPlay(name);
#else
  (void)name;
#endif
}

inline void Music(const std::string& name) {
#ifdef BW_RIDE_HAS_SETTINGS
  if (auto* s = Settings::instance.get()) s->MusicPlay(name);
#else
  (void)name;
#endif
}

}  // namespace ride_sounds
