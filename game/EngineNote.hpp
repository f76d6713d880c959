#pragma once
// The engine's note while riding: the "EngineSound" loop's pitch follows the
// rear wheel's spin (idle to full at the bike's wheel limit) with a lift while
// the throttle is held, and its volume rises with the throttle and the spin.
// It only shapes the sound the level run plays and stops; the sound switch
// decides whether it is heard, and turned on in a level it starts the note
// again while a bike rides.
#include "platform/core/Component.hpp"

class EngineNote : public bw::Component {
  BW_CLASS(EngineNote)
 public:
  float idlePitch = 0.65f;     // playback speed with the wheel still
  float topPitch = 1.7f;       // with the wheel at the bike's limit
  float throttlePitch = 0.12f;  // added while the throttle is held
  float idleVolume = 0.45f;    // share of the sound's own volume off the throttle with the wheel still
  float throttleVolume = 0.4f;  // added while the throttle is held
  float spinVolume = 0.15f;    // added at the wheel's limit
  float throttleRate = 8.f;    // per second: how fast the throttle share follows the button

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

  float pitch() const { return pitch_; }
  float volume() const { return volume_; }  // share of the sound's own volume

 private:
  float throttle_ = 0;  // 0..1, eased
  float pitch_ = 0, volume_ = 0;
  float baseVolume_ = -1;  // the sound's own volume, read once
};
