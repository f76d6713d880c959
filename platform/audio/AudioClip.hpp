#pragma once
// A sound's data: mono 16-bit PCM at a sample rate, with a name for logs.
// Immutable once made; players share it through std::shared_ptr, so the
// clip outlives every player that plays it.
//
// A clip may also be made from a renderer that produces its samples when
// they are first needed, so a bank of synthesized sounds can be handed out
// before it is rendered. Its length is known from the start. Once such a
// clip's samples are in the output's buffer they are dropped here (the
// driver keeps its own copy): a sound that plays is held once, not twice.
// Reading them again renders them again, the same samples.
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
  // Renders first if needed; waits while another thread renders it. After
  // the samples went to the output (GetBufferId) the main thread renders
  // them again here; other threads read them only before.
  const std::vector<int16_t>& GetSamples() const;
  // Bytes of samples this clip holds in memory now (the driver's buffer not
  // counted): 0 before rendering and once handed to the output.
  size_t GetResidentBytes() const;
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
  // Runs `render`, the result cut or padded to the promised length.
  std::vector<int16_t> RenderWith(const Renderer& render) const;

  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<int16_t> samples_;
  // Set until the samples exist; cleared (under mutex_) once they do.
  mutable Renderer render_;
  // The renderer once it ran, to render again what went to the output.
  mutable Renderer again_;
  // The samples live in the driver's buffer only (under mutex_).
  mutable std::atomic<bool> handedOver_{false};
  mutable bool rendering_ = false;
  mutable std::atomic<bool> ready_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable rendered_;
  mutable unsigned buffer_ = 0;
  mutable unsigned generation_ = 0;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bw
