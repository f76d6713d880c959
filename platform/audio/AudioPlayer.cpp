/*
 * Drives one OpenAL source per player and falls back to a clock when no source or buffer can be
 * had. Volume, pitch, loop flag and clip live in the object, and Play writes them all to the
 * source, so values set before the source existed still count. A source id is valid only while the
 * device is open and its generation equals the one stored with it, so methods test both before
 * they touch the driver.
 */
#include "platform/audio/AudioPlayer.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.hpp"

namespace bw {

namespace {

// The driver needs a positive pitch; the tiniest one is as good as holding still.
float DriverPitch(float pitch) { return std::max(pitch, 1e-4f); }

}  // namespace

AudioPlayer::~AudioPlayer() { Release(); }

// An id from an older generation went away with its context, so it is only forgotten here;
// deleting it could hit a newer source with the same number.
void AudioPlayer::Release() {
  if (source_ && AudioDevice::IsOpen() && generation_ == AudioDevice::GetGeneration()) {
    ALuint id = source_;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
  }
  source_ = 0;
}

unsigned AudioPlayer::Source() {
  if (source_ && AudioDevice::IsOpen() && generation_ == AudioDevice::GetGeneration()) return source_;
  source_ = 0;
  if (!AudioDevice::Open()) return 0;
  ALuint id = 0;
  // Clears any older error, so the check below speaks for alGenSources alone.
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Heard as is, wherever the listener is.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0.f);
  source_ = id;
  generation_ = AudioDevice::GetGeneration();
  return source_;
}

void AudioPlayer::SetClip(ClipPtr clip) {
  if (clip == clip_) return;
  // Must come before the buffer is detached: OpenAL refuses to change the buffer of a playing
  // source.
  Stop();
  if (source_ && AudioDevice::IsOpen() && generation_ == AudioDevice::GetGeneration()) alSourcei(source_, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen())
    alSourcef(source_, AL_GAIN, volume_);
}

void AudioPlayer::SetPitch(float pitch) {
  pitch_ = pitch;
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen())
    alSourcef(source_, AL_PITCH, DriverPitch(pitch_));
}

void AudioPlayer::SetLoop(bool loop) {
  loop_ = loop;
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen())
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioPlayer::Play() {
  if (!clip_) return;
  unsigned id = Source();
  unsigned buffer = id ? clip_->GetBufferId() : 0;
  if (!id || !buffer) {
    silentPlaying_ = true;
    silentStart_ = std::chrono::steady_clock::now();
    return;
  }
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(id, AL_GAIN, volume_);
  alSourcef(id, AL_PITCH, DriverPitch(pitch_));
  alSourcei(id, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourceRewind(id);
  alSourcePlay(id);
}

void AudioPlayer::Stop() {
  silentPlaying_ = false;
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen()) alSourceStop(source_);
}

bool AudioPlayer::IsPlaying() const {
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen()) {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (!silentPlaying_ || !clip_) return false;
  if (loop_) return true;
  if (pitch_ <= 0.f) return true;
  // With pitch 2 a clip of 3 seconds runs out after 1.5 seconds of real time.
  return SilentElapsed() * pitch_ < clip_->GetLength();
}

double AudioPlayer::SilentElapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - silentStart_).count();
}

float AudioPlayer::GetTime() const {
  if (!IsPlaying()) return 0.f;
  if (source_ && generation_ == AudioDevice::GetGeneration() && AudioDevice::IsOpen()) {
    ALfloat offset = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &offset);
    return offset;
  }
  double t = SilentElapsed() * std::max(pitch_, 0.f);
  double length = clip_->GetLength();
  // A loop wraps: 5 seconds into a clip of 2 seconds reads as 1.
  return static_cast<float>(loop_ && length > 0 ? std::fmod(t, length) : t);
}

}  // namespace bw
