#pragma once
// The audio player of a scene object: a component that owns one AudioPlayer.
// It stops when its object is deactivated, the component disabled or
// destroyed, as a player on a removed object must.
#include "platform/audio/AudioPlayer.hpp"
#include "platform/core/Component.hpp"

namespace bw {

class SoundPlayer : public Component {
  BW_CLASS(SoundPlayer)
 public:
  void OnDisable() override;
  void OnDestroy() override;

  void SetClip(ClipPtr clip) { player_.SetClip(std::move(clip)); }
  const ClipPtr& GetClip() const { return player_.GetClip(); }
  // 0..1
  void SetVolume(float volume) { player_.SetVolume(volume); }
  float GetVolume() const { return player_.GetVolume(); }
  // Speed factor, 1 as recorded.
  void SetPitch(float pitch) { player_.SetPitch(pitch); }
  float GetPitch() const { return player_.GetPitch(); }
  void SetLoop(bool loop) { player_.SetLoop(loop); }
  bool GetLoop() const { return player_.GetLoop(); }

  // From the beginning, also when already playing.
  void Play() { player_.Play(); }
  void Stop() { player_.Stop(); }
  bool IsPlaying() const { return player_.IsPlaying(); }
  // Seconds into the clip of what is heard now.
  float GetTime() const { return player_.GetTime(); }
  // The clip's name, "" without one (for inspection).
  std::string ClipName() const { return player_.GetClip() ? player_.GetClip()->GetName() : std::string(); }

 private:
  AudioPlayer player_;
};

}  // namespace bw
