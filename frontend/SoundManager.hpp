#pragma once
// The persistent table of named sounds: plays, stops and re-pitches them by
// name. The first manager created lives for the whole run; a copy in a scene
// loaded later destroys its whole object at once.
#include <string>
#include <vector>

#include "frontend/Sound.hpp"
#include "platform/core/Component.hpp"

class SoundManager : public bw::Component {
  BW_CLASS(SoundManager)
 public:
  // Table order; the first row with a name is the one used.
  std::vector<Sound> sounds;
  static bw::Ref<SoundManager> instance;

  void OnCreate() override;

  void Play(const std::string& name);
  void Stop(const std::string& name);
  void Pitch(const std::string& name, float pitch);

  // Rows of a sound bank file (assets/sounds/bank.json), for a scene builder
  // to give the manager before it starts. Clips are rendered once per process.
  static std::vector<Sound> LoadBank(const std::string& path);
  // The bank shipped with the game, or the file of the "soundBank" setting.
  static std::vector<Sound> LoadDefaultBank();

 private:
  Sound* Find(const std::string& name);
};
