#include "platform/audio/AudioClip.hpp"

#include <AL/al.h>

#include "platform/audio/AudioDevice.hpp"

namespace bw {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 1), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
  if (buffer_ && AudioDevice::IsOpen() && generation_ == AudioDevice::GetGeneration()) {
    ALuint id = buffer_;
    alDeleteBuffers(1, &id);
  }
}

float AudioClip::GetLength() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

unsigned AudioClip::GetBufferId() const {
  if (samples_.empty() || !AudioDevice::Open()) return 0;
  if (buffer_ && generation_ == AudioDevice::GetGeneration()) return buffer_;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(id, AL_FORMAT_MONO16, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(int16_t)),
               sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffer_ = id;
  generation_ = AudioDevice::GetGeneration();
  return buffer_;
}

}  // namespace bw
