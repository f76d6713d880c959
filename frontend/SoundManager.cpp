/*
 * Plays named sounds from a table in which each row gets a player component of its own. The table
 * must be filled before OnCreate runs, because the players are made there; LoadBank builds such
 * rows from a file and leaves their players empty. Play, Stop and Pitch look a row up through Find
 * and pass over one that has no player.
 */
#include "frontend/SoundManager.hpp"

#include "platform/audio/SoundBank.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Log.hpp"
#include "platform/device/Setting.hpp"

bw::Ref<SoundManager> SoundManager::instance;

namespace {
const bw::Setting<std::string> soundBank("frontend", {.name = "soundBank",
                                                      .value = bw::SoundBank::DefaultPath(BW_ASSET_DIR),
                                                      .about = "the sound bank the sound manager plays from",
                                                      .valueNote = "the bank in `assets/`"});
}  // namespace

void SoundManager::OnCreate() {
  // Returns before `instance` is touched, so the first manager and its players carry on.
  if (instance) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject().KeepAcrossLoads();
  for (Sound& s : sounds) {
    auto& player = gameObject().AddComponent<bw::SoundPlayer>();
    player.SetClip(s.clip);
    player.SetVolume(s.volume);
    player.SetPitch(s.pitch);
    player.SetLoop(s.loop);
    s.source = &player;
  }
}

// The pointer leads into `sounds` and goes stale once the table grows or is replaced.
Sound* SoundManager::Find(const std::string& name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void SoundManager::Play(const std::string& name) {
  Sound* s = Find(name);
  if (!s) {
    bw::Log::Warning("No Sound Found With" + name);
    return;
  }
  if (s->source) s->source->Play();
}

// Unlike Play, an unknown name is ignored without a log line.
void SoundManager::Stop(const std::string& name) {
  if (Sound* s = Find(name); s && s->source) s->source->Stop();
}

// Changes the player only: the row's own `pitch` keeps its bank value.
void SoundManager::Pitch(const std::string& name, float pitch) {
  if (Sound* s = Find(name); s && s->source) s->source->SetPitch(pitch);
}

std::vector<Sound> SoundManager::LoadBank(const std::string& path) {
  std::vector<Sound> rows;
  for (const bw::SoundBankRow& r : bw::SoundBank::Load(path))
    rows.push_back(Sound{r.name, r.clip, r.volume, r.pitch, r.loop, {}});
  return rows;
}

std::vector<Sound> SoundManager::LoadDefaultBank() {
  return LoadBank(soundBank.Get());
}

BW_REFLECT(SoundManager) {
  r.Method<&SoundManager::Play>("Play")
      .Method<&SoundManager::Stop>("Stop")
      .Method<&SoundManager::Pitch>("Pitch")
      .Field<&SoundManager::sounds>("sounds")
      .Field<&SoundManager::instance>("instance");
}
