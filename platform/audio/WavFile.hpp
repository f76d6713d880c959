#pragma once
// Reading and writing RIFF WAVE files: the bank renders clips to files for
// listening and measuring, and tests read back what the WAV-file output
// actually mixed.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace bw {

struct WavData {
  int sampleRate = 0;  // frames per second
  int channels = 0;
  // Interleaved samples scaled to -1..1.
  std::vector<float> samples;

  size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // The channels averaged into one.
  std::vector<float> Mono() const;
};

class WavFile {
 public:
  // Writes the clip as mono 16-bit PCM. False (and one log line) on an I/O error.
  static bool Write(const std::string& path, const AudioClip& clip);
  // Reads 8/16/24/32-bit integer or 32-bit float PCM, plain or extensible
  // header. A file still being written (sizes left at 0) is read to its end.
  // Empty on anything else, with one log line.
  static std::optional<WavData> Read(const std::string& path);
};

}  // namespace bw
