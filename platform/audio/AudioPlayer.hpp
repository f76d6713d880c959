#pragma once
// Plays one clip with a volume, a pitch and a loop flag: a driver source.
// The source is made on the first Play, which also opens the output. With
// no output the player keeps its state as if it played (IsPlaying runs out
// with the clip's length) but makes no sound.
//
// Main thread only. Not copyable; owners keep it by value or unique_ptr.
#include <chrono>

#include "platform/audio/AudioClip.hpp"

namespace bw {

class AudioPlayer {
 public:
  AudioPlayer() = default;
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Replaces the clip; a playing sound stops first.
  void SetClip(ClipPtr clip);
  const ClipPtr& GetClip() const { return clip_; }

  // Gain from 0 (silent) to 1 (as recorded); clamped into that range.
  void SetVolume(float volume);
  float GetVolume() const { return volume_; }
  // Playback speed factor, 1 as recorded, 2 an octave up; takes effect at
  // once, also while playing. Values at or below 0 hold the sound still.
  void SetPitch(float pitch);
  float GetPitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool GetLoop() const { return loop_; }

  // Starts the clip from its beginning, also when it is already playing.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip of what is heard now; 0 when stopped.
  float GetTime() const;

 private:
  // The driver source for the current output, made when needed; 0 if none.
  unsigned Source();
  void Release();
  double SilentElapsed() const;

  ClipPtr clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;

  unsigned source_ = 0;
  unsigned generation_ = 0;
  // Stand-in state when there is no output.
  bool silentPlaying_ = false;
  std::chrono::steady_clock::time_point silentStart_{};
};

}  // namespace bw
