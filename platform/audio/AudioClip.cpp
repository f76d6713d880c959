/*
 * Holds a sound's samples and uploads them to an OpenAL buffer on first use. Prepare renders a
 * deferred clip once, GetSamples gives access to the result, and GetBufferId uploads it and drops
 * a copy that can be rendered again. The device generation tells whether the buffer still exists.
 */
#include "platform/audio/AudioClip.hpp"

#include <AL/al.h>

#include "platform/audio/AudioDevice.hpp"

namespace bw {

// count_ is declared before samples_, so the size is read before the vector is moved. A rate below
// 1 becomes 1, which keeps GetLength from dividing by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      count_(samples.size()),
      samples_(std::move(samples)),
      ready_(true) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t count, Renderer render)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 1), count_(count), render_(std::move(render)) {
  if (!render_) {  // nothing to render: a clip of no length
    count_ = 0;
    ready_ = true;
  }
}

AudioClip::~AudioClip() {
  // A buffer of an earlier generation went with its context; its id may now belong to another
  // clip.
  if (buffer_ && AudioDevice::IsOpen() && generation_ == AudioDevice::GetGeneration()) {
    ALuint id = buffer_;
    alDeleteBuffers(1, &id);
  }
}

void AudioClip::Prepare() const {
  if (IsReady()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (rendering_) {
    rendered_.wait(lock, [this] { return IsReady(); });
    return;
  }
  // Another thread may have finished between the first check and taking the lock.
  if (IsReady()) return;
  rendering_ = true;
  Renderer render = std::move(render_);
  // Rendering runs unlocked; rendering_ makes later arrivals wait instead of starting their own.
  lock.unlock();
  std::vector<int16_t> samples = RenderWith(render);
  lock.lock();
  samples_ = std::move(samples);
  again_ = std::move(render);
  rendering_ = false;
  // Stored after samples_, so a thread that sees ready without locking also sees the samples.
  ready_.store(true, std::memory_order_release);
  rendered_.notify_all();
}

std::vector<int16_t> AudioClip::RenderWith(const Renderer& render) const {
  std::vector<int16_t> samples;
  try {
    samples = render();
  } catch (...) {
    samples.clear();  // out of memory: silence, rather than waiters left hanging
  }
  // The length was promised up front (players time silent plays by it).
  samples.resize(count_, 0);
  return samples;
}

const std::vector<int16_t>& AudioClip::GetSamples() const {
  Prepare();
  if (handedOver_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handedOver_) {
      samples_ = RenderWith(again_);
      handedOver_ = false;
    }
  }
  // The reference is to the member itself, so a later GetBufferId can empty what the caller holds.
  return samples_;
}

size_t AudioClip::GetResidentBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return samples_.capacity() * sizeof(int16_t);
}

float AudioClip::GetLength() const { return static_cast<float>(count_) / static_cast<float>(sampleRate_); }

unsigned AudioClip::GetBufferId() const {
  if (count_ == 0 || !AudioDevice::Open()) return 0;
  if (buffer_ && generation_ == AudioDevice::GetGeneration()) return buffer_;
  const std::vector<int16_t>& samples = GetSamples();
  ALuint id = 0;
  // Clears any older error, so the next check concerns only alGenBuffers.
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffer_ = id;
  generation_ = AudioDevice::GetGeneration();
  // The driver copied them; a clip that can render them again lets go.
  std::lock_guard<std::mutex> lock(mutex_);
  if (again_) {
    // Swapping frees the memory, where clear() would keep the capacity: 44100 samples release
    // 88200 bytes.
    std::vector<int16_t>().swap(samples_);
    handedOver_ = true;
  }
  return buffer_;
}

}  // namespace bw
