#pragma once
// A sound's data: mono 16-bit PCM at a sample rate, with a name for logs.
// Immutable once made; players share it through std::shared_ptr, so the
// clip outlives every player that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class AudioClip {
 public:
  // `sampleRate` in samples per second (positive).
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& GetName() const { return name_; }
  int GetSampleRate() const { return sampleRate_; }
  const std::vector<int16_t>& GetSamples() const { return samples_; }
  // Seconds of sound at pitch 1.
  float GetLength() const;

  // The driver's buffer holding these samples, made on first use; 0 when no
  // output is open. Platform use only.
  unsigned GetBufferId() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
  mutable unsigned buffer_ = 0;
  mutable unsigned generation_ = 0;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bw
