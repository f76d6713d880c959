#pragma once
// The player's two audio switches, music and sound effects: stored in the
// preference store, shown on the settings page, and the one way the rest of
// the game asks for sound. Every other class calls MusicPlay, MusicStop or
// ButtonPlay through `Settings::instance`; the switches decide whether the
// request reaches the sound manager.
//
// Stored integers: "OneTimeCheck" (1 once the switches were set up), and
// "Audio" followed by "music" or "sound" (1 on, 0 off; unset reads off).
#include <functional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"

class Settings : public bw::Component {
  BW_CLASS(Settings)
 public:
  // Sprite names of the two switch states.
  std::string onImage;
  std::string offImage;
  // The switch buttons' images, each with a text label on it or below it.
  bw::Ref<bw::Image> musicImg;
  bw::Ref<bw::Image> soundImg;
  static bw::Ref<Settings> instance;

  // The level run's current music number (1 to 4), set by the level run
  // while its scene is loaded; unset or 0 when there is none.
  static std::function<int()> levelMusicIndex;
  // Whether the level's engine note should be heard now (a bike riding):
  // the sound switch turned on in a level starts it only then.
  static std::function<bool()> engineRunning;

  void OnCreate() override;

  // Plays the named sound only while the music switch is on.
  void MusicPlay(const std::string& music_name);
  // Stops the named sound whatever the switches say.
  void MusicStop(const std::string& music_name);
  // Plays the named sound only while the sound switch is on.
  void ButtonPlay(const std::string& sound_name);

  static void SetAudio(const std::string& val, int _01);
  static bool GetAudio(const std::string& val);

  // The settings page's switch buttons: `from` is "music" or "sound".
  void OnBtnClick(const std::string& from);
  // Shows the stored value of one switch on its image and label.
  void SwitchCheck(const std::string& from);
  // On the first run, both switches on.
  void FirstTimeSwitchCheck();
};
