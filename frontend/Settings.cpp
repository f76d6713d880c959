/*
 * Keeps the player's music and sound switches and lets a named sound start only while its switch
 * is on. The switch values live in GameData; this component reads them for each request, draws
 * them on the two switch images, and passes permitted sounds on to SoundManager. A click on a
 * switch stores the new value first, then redraws the switch, then starts or stops what belongs to
 * the active scene.
 */
#include "frontend/Settings.hpp"

#include <vector>

#include "frontend/SoundManager.hpp"
#include "frontend/SoundNames.hpp"
#include "platform/core/Engine.hpp"
#include "progress/GameData.hpp"
#include "platform/ui/Text.hpp"

bw::Ref<Settings> Settings::instance;
// Both hooks may be left empty: without `levelMusicIndex` no level track is touched, and without
// `engineRunning` the engine counts as running.
std::function<int()> Settings::levelMusicIndex;
std::function<bool()> Settings::engineRunning;

namespace {

const bw::Color kOnColor = bw::Color::FromBytes(25, 94, 8, 255);
const bw::Color kOffColor = bw::Color::FromBytes(255, 255, 255, 255);

}  // namespace

void Settings::OnCreate() {
  instance = this;
  // Comes before the two SwitchCheck calls so that the switches are drawn from values already
  // stored.
  FirstTimeSwitchCheck();
  SwitchCheck("music");
  SwitchCheck("sound");
}

void Settings::MusicPlay(const std::string& music_name) {
  if (GetAudio("music") && SoundManager::instance) SoundManager::instance->Play(music_name);
}

// Does not ask the switch: OnBtnClick calls this after storing "off", and a check like the one in
// MusicPlay would leave the track running.
void Settings::MusicStop(const std::string& music_name) {
  if (SoundManager::instance) SoundManager::instance->Stop(music_name);
}

void Settings::ButtonPlay(const std::string& sound_name) {
  if (GetAudio("sound") && SoundManager::instance) SoundManager::instance->Play(sound_name);
}

void Settings::SetAudio(const std::string& val, int _01) { GameData::SetAudio(val, _01); }

bool Settings::GetAudio(const std::string& val) { return GameData::GetAudio(val); }

void Settings::FirstTimeSwitchCheck() {
  // Both switches start as on, once; later starts keep what the player chose.
  if (GameData::IsOneTimeCheck()) return;
  SetAudio("music", 1);
  SetAudio("sound", 1);
  GameData::SetOneTimeCheck();
}

void Settings::SwitchCheck(const std::string& from) {
  bw::Image* image = nullptr;
  if (from == "music")
    image = musicImg.get();
  else if (from == "sound")
    image = soundImg.get();
  else
    return;
  if (!image) return;
  const bool on = GetAudio(from);
  const std::string& sprite = on ? onImage : offImage;
  if (image->sprite != sprite) {
    image->sprite = sprite;
    image->spriteId = 0;  // the renderer looks the new picture up
  }
  // The label may sit on a hidden page: search inactive children too.
  if (auto* label = image->gameObject().GetComponentInChildren<bw::Text>(true)) {
    label->SetText(on ? "ON" : "OFF");
    label->color = on ? kOnColor : kOffColor;
  }
}

void Settings::OnBtnClick(const std::string& from) {
  if (from != "music" && from != "sound") return;
  const bool nowOn = !GetAudio(from);
  // Must come before the loop below, since MusicPlay and ButtonPlay read the stored value. Music
  // on in the menu, for example: `nowOn` is false, 0 is stored, and the menu track is stopped.
  SetAudio(from, nowOn ? 1 : 0);
  SwitchCheck(from);
  // Effects already playing are left alone, but for the engine's loop in a
  // level; music follows the switch at once.
  const std::string& scene = gameObject().engine().ActiveSceneName();
  std::vector<std::string> names;
  if (from == "sound") {
    if (scene == "InGame" && (!engineRunning || engineRunning())) names.push_back(sound_names::kEngineSound);
  } else if (scene == "Menu") {
    names = {sound_names::kMenuBG};
  } else if (scene == "InGame") {
    // An index of 0 or less means no level track, so `names` stays empty and only the stored
    // switch and its picture change.
    if (int n = levelMusicIndex ? levelMusicIndex() : 0; n > 0) names.push_back(sound_names::InGame(n));
  }
  // MusicStop also ends the engine loop, because it stops by name whatever kind of sound it is;
  // starting needs the method that checks the matching switch.
  for (const std::string& name : names) {
    if (!nowOn)
      MusicStop(name);
    else if (from == "sound")
      ButtonPlay(name);
    else
      MusicPlay(name);
  }
}

BW_REFLECT(Settings) {
  r.Method<&Settings::MusicPlay>("MusicPlay")
      .Method<&Settings::MusicStop>("MusicStop")
      .Method<&Settings::ButtonPlay>("ButtonPlay")
      .Method<&Settings::SetAudio>("SetAudio")
      .Method<&Settings::GetAudio>("GetAudio")
      .Method<&Settings::OnBtnClick>("OnBtnClick")
      .Method<&Settings::SwitchCheck>("SwitchCheck")
      .Method<&Settings::FirstTimeSwitchCheck>("FirstTimeSwitchCheck")
      .Field<&Settings::onImage>("onImage")
      .Field<&Settings::offImage>("offImage")
      .Field<&Settings::musicImg>("musicImg")
      .Field<&Settings::soundImg>("soundImg")
      .Field<&Settings::instance>("instance");
}
