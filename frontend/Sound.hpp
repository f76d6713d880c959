#pragma once
// One row of the sound manager's table of named sounds.
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Reflect.hpp"

struct Sound {
  std::string name;  // compared exactly, case-sensitive
  bw::ClipPtr clip;
  float volume = 1.f;  // 0..1
  float pitch = 1.f;   // playback speed factor
  bool loop = false;
  // Made by the manager when it starts, one per row.
  bw::Ref<bw::SoundPlayer> source;
};

// How the name registry shows a row (inspecting the manager's table): its name.
inline bw::Value ToValue(const Sound& s) { return s.name; }
