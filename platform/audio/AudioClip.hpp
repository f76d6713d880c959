#pragma once
// A sound's data: mono 16-bit PCM at a sample rate, with a name for logs.
// Immutable once made; players share it through std::shared_ptr, so the
// clip outlives every player that plays it.
//
// A clip may also be made from a renderer that produces its samples when
// they are first needed, so a bank of synthesized sounds can be handed out
// before it is rendered. Its length is known from the start.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bw {

class AudioClip {
 public:
  using Renderer = std::function<std::vector<int16_t>()>;

  // `sampleRate` in samples per second (positive).
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  // `count` samples made by `render` on first use (GetSamples, Prepare, or
  // the first play). `render` may run on any thread, exactly once.
  AudioClip(std::string name, int sampleRate, size_t count, Renderer render);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& GetName() const { return name_; }
  int GetSampleRate() const { return sampleRate_; }
  // Renders first if needed; waits while another thread renders it.
  const std::vector<int16_t>& GetSamples() const;
  size_t GetSampleCount() const { return count_; }
  // Seconds of sound at pitch 1.
  float GetLength() const;

  // True once the samples exist (always for a clip made from samples).
  bool IsReady() const { return ready_.load(std::memory_order_acquire); }
  // Renders now unless already done; a thread arriving while another
  // renders waits for it. Thread-safe, unlike the rest of the audio layer.
  void Prepare() const;

  // The driver's buffer holding these samples, made on first use; 0 when no
  // output is open. Platform use only.
  unsigned GetBufferId() const;

 private:
  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<int16_t> samples_;
  // Set until the samples exist; cleared (under mutex_) once they do.
  mutable Renderer render_;
  mutable bool rendering_ = false;
  mutable std::atomic<bool> ready_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable rendered_;
  mutable unsigned buffer_ = 0;
  mutable unsigned generation_ = 0;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bw
