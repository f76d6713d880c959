/*
 * Stops the owned player when the component is disabled or destroyed, and registers methods for
 * playback, settings and inspection by name; SetClip, GetClip and GetTime are left out and can be
 * reached from C++ only.
 */
#include "platform/audio/SoundPlayer.hpp"

namespace bw {

void SoundPlayer::OnDisable() { player_.Stop(); }

void SoundPlayer::OnDestroy() { player_.Stop(); }

BW_REFLECT(SoundPlayer) {
  r.Method<&SoundPlayer::Play>("Play")
      .Method<&SoundPlayer::Stop>("Stop")
      .Method<&SoundPlayer::IsPlaying>("IsPlaying")
      .Method<&SoundPlayer::SetVolume>("SetVolume")
      .Method<&SoundPlayer::SetPitch>("SetPitch")
      .Method<&SoundPlayer::SetLoop>("SetLoop")
      .Method<&SoundPlayer::ClipName>("ClipName")
      .Method<&SoundPlayer::GetVolume>("GetVolume")
      .Method<&SoundPlayer::GetPitch>("GetPitch")
      .Method<&SoundPlayer::GetLoop>("GetLoop");
}

}  // namespace bw
